#pragma once

#include <string>
#include <vector>

#include "platform/engine/ScreenFit.h"
#include "platform/engine/World.h"

namespace decant::app {

// What a player would see as broken in the interface as it stands this frame:
// - a control whose press area is smaller than a thumb (engine::kThumbTarget square), and two controls that
//   take presses at the same moment with less than engine::kThumbGap between their press areas (a control
//   inside another one, and what a full-screen cover hides under it, do not count);
// - a bottle whose press area is narrower than kBottlePressWidth where its row leaves that room, and a
//   bottle's press area that meets another's or comes within the gap of a control's (a press meant for the
//   board would land on the interface);
// - a picture or a text drawn over a control it is no part of, and a text more than a fifth over a
//   picture of another branch (a count over an icon);
// - anything shown outside the safe area (the top and bottom 4% of the screen or the device's insets, and
//   the cut-outs), or under the banner strip (what lies wholly in the room beside the game on a window held
//   sideways is not on the game's screen).
struct LayoutFault {
    std::string what;  // one line naming the objects and their rectangles
};

struct LayoutRules {
    engine::SafeArea safe;
    float bannerHeight = 112;  // design pixels at the bottom edge kept for the banner
    static LayoutRules For(engine::Vector2 screen, engine::SafeInsets insets = {});
    static LayoutRules For(engine::World& world) { return For(world.screenSize(), world.safeInsets()); }
};

// The narrowest press area a bottle may have where its row has room for it, design pixels (44 CSS pixels on
// a 360-pixel-wide phone).
inline constexpr float kBottlePressWidth = 88;

std::vector<LayoutFault> CheckLayout(engine::World& world, const LayoutRules& rules);

// Every shown text above the topmost cover whose backdrop is known (plain colours, laid over each other by
// their alpha down to an opaque one) and reads below `minimum` contrast (the accessibility guidelines'
// ratio of relative luminances, Color::Contrast). Texts over pictures are left to the picture's own check.
std::vector<LayoutFault> CheckContrast(engine::World& world, float minimum = 4.5f);

}  // namespace decant::app
