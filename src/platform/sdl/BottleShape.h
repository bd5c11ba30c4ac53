#pragma once

#include <string>
#include <vector>

#include "platform/sdl/Raster.h"

namespace decant::sdl {

// The geometry of one bottle style, shared by its glass picture and the liquid drawn inside it.
// Coordinates are in the sprite's own rectangle: origin at the centre, x right, y up, in the units
// of the width and height passed in (world units for the liquid, pixels for the picture).
struct BottleShape {
    enum class Kind { Tube, Slim, Round, Flask, Tall, Potion };
    Kind kind = Kind::Tube;
    // The inside of the glass as stacked convex pieces that do not overlap (the liquid fills them).
    std::vector<std::vector<Pt>> interior;
    float wall = 0;          // glass thickness
    float lipHalfWidth = 0;  // the rim at the mouth
    float lipHeight = 0;
    float mouthY = 0;    // top of the glass
    Rgba tint;           // the glass's own colour
    float hueShift = 0;  // 0..1, for rims and highlights
};

// The style named by a sprite such as "bottle:classic" or "bottle:tube_slim": known styles by keyword,
// any other name gets a shape and tint derived from the name.
BottleShape MakeBottleShape(const std::string& styleName, float width, float height);
// "bottle:tube_classic" -> "tube_classic"; a name without a kind is kept whole.
std::string StyleOf(const std::string& spriteName);
// A stable hash of a name, for variations of unknown names.
unsigned NameHash(const std::string& name);

}  // namespace decant::sdl
