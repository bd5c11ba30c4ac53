#pragma once

#include <string>

#include "platform/sdl/Raster.h"

namespace decant::sdl {

// Draws the picture a sprite name stands for ("kind:name", see below) at a pixel size. Pictures are
// drawn white-neutral where the game tints them (the sprite's colour multiplies the picture).
//   bottle:<style>  glass of a bottle style (its shape matches the liquid's, see BottleShape)
//   cork:<name>     stopper           background:<name>  full-screen backdrop
//   halo:<style>    a glow round a bottle of the style (the bottle inset by 3/16 of the width)
//   coin, gift, wheel, star, hand, check, cross, question, circle, icon:<name> (back, mix, restart, extra,
//   settings, shop, close, lock, ad, effects, music, vibration, symbols, warning; "_off" strikes one
//   through), slot:bonus|used (a bonus button's tile), pointer (the wheel's), button:<name>, frame,
//   rrect:<corner radius in pixels>, symbol:<1..16> (a colour's symbol)
// Any other name: a rounded tile coloured from the name, so nothing is ever invisible.
Raster DrawPicture(const std::string& name, int width, int height);
// The same picture painted into a raster of its size, or into one band of it (see Raster).
void PaintPicture(Raster& raster, const std::string& name);

// The colour a cork, background or unknown name is drawn in (derived from known words or the name).
Rgba NamedColour(const std::string& name);

}  // namespace decant::sdl
