#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace decant::engine {

// How a window of any shape shows the 720-wide portrait design. The design keeps its width: a window taller
// than 9:16 gets a taller design space (720 x 1600 on a 20:9 phone) that the board and the background fill,
// with the interface anchored to the top and bottom edges; a wider window (landscape, tablets) shows the
// 720 x 1280 design centred at full height over the background, never stretched.
// output pixel = design pixel * scale + offset.
struct ScreenFit {
    Vector2 design{720, 1280};  // the design space the game lays out in (World::screenSize)
    float scale = 1;            // output pixels per design pixel
    float offsetX = 0, offsetY = 0;
    int outputW = 720, outputH = 1280;
    Vector2 ToDesign(float outX, float outY) const {
        return {(outX - offsetX) / scale, (outY - offsetY) / scale};
    }
};

// The fit for a window (or canvas) of outputW x outputH pixels. The browser entry and the SDL front end both
// call it; a window of no size is treated as the design shape.
ScreenFit FitScreen(int outputW, int outputH);

// What the device covers at each edge (a cut-out, rounded corners, the home indicator), design pixels.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

// Where nothing important may sit: the top and bottom 4% of the design height or the device's insets where
// they reach further, and whatever the platform reports as cut-outs (design pixels, origin top left). The
// banner strip is reported by the ad layer.
struct SafeArea {
    float top = 0, bottom = 1280;  // the usable band
    float left = 0, right = 720;
    struct Rect {
        float x, y, w, h;
    };
    std::vector<Rect> cutouts;
    static SafeArea For(Vector2 design, SafeInsets insets = {});
    // How far the interface anchored to the top edge moves down, and the one anchored to the bottom edge
    // moves up, to clear insets deeper than the margin the design already keeps.
    float topPush = 0, bottomPush = 0;
};

}  // namespace decant::engine
