#pragma once

#include <string>
#include <vector>

#include "platform/engine/ScreenFit.h"
#include "platform/engine/World.h"

namespace decant::app {

// What a player would see as broken in the interface as it stands this frame:
// - two controls that take presses at the same moment and overlap (a control inside another one, and what
//   a full-screen cover hides under it, do not count);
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

}  // namespace decant::app
