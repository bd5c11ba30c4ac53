#pragma once

#include <string>
#include <vector>

#include "platform/engine/ScreenFit.h"
#include "platform/engine/World.h"

namespace decant::app {

// What a player would see as broken in the interface as it stands this frame:
// - two controls that take presses at the same moment and overlap (a control inside another one, and what
//   a full-screen cover hides under it, do not count);
// - a picture or a text drawn over a control it is no part of, and a text more than a fifth over a
//   picture of another branch (a count over an icon);
// - anything shown outside the safe area (the top and bottom 4% of the screen and the cut-outs), or under
//   the banner strip.
struct LayoutFault {
    std::string what;  // one line naming the objects and their rectangles
};

struct LayoutRules {
    engine::SafeArea safe;
    float bannerHeight = 112;  // design pixels at the bottom edge kept for the banner
    static LayoutRules For(engine::Vector2 screen);
};

std::vector<LayoutFault> CheckLayout(engine::World& world, const LayoutRules& rules);

// Every shown text above the topmost cover whose backdrop is known (plain colours, laid over each other by
// their alpha down to an opaque one) and reads below `minimum` contrast (the accessibility guidelines'
// ratio of relative luminances, Color::Contrast). Texts over pictures are left to the picture's own check.
std::vector<LayoutFault> CheckContrast(engine::World& world, float minimum = 4.5f);

}  // namespace decant::app
