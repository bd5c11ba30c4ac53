/*
 * Fits the portrait design into a window and finds the band that device insets leave usable.
 * FitScreen lets the tighter axis set one uniform scale and centres what is left over.
 * SafeArea::For works purely in design pixels, so its insets must already be converted.
 */
#include "platform/engine/ScreenFit.h"

#include <algorithm>

namespace decant::engine {

namespace {
constexpr float kDesignW = 720, kDesignH = 1280;
constexpr float kSafeMargin = 0.04f;  // of the height, top and bottom
}  // namespace

ScreenFit FitScreen(int outputW, int outputH) {
    ScreenFit f;
    if (outputW <= 0 || outputH <= 0) {
        outputW = static_cast<int>(kDesignW);
        outputH = static_cast<int>(kDesignH);
    }
    f.outputW = outputW;
    f.outputH = outputH;
    const float w = static_cast<float>(outputW), h = static_cast<float>(outputH);
    if (w * kDesignH <= h * kDesignW) {
        // As tall as the design or taller: keep the width, show more height.
        f.scale = w / kDesignW;
        // 1080 x 2400 gives scale 1.5 and a 720 x 1600 design; max() absorbs rounding at exactly
        // 9:16.
        f.design = {kDesignW, std::max(kDesignH, h / f.scale)};
        f.offsetY = (h - f.design.y * f.scale) * 0.5f;
    } else {
        f.scale = h / kDesignH;
        f.design = {kDesignW, kDesignH};
        f.offsetX = (w - kDesignW * f.scale) * 0.5f;
    }
    return f;
}

SafeArea SafeArea::For(Vector2 design, SafeInsets insets) {
    SafeArea s;
    const float margin = design.y * kSafeMargin;
    // At height 1600 the margin is 64: a top inset of 100 pushes 36 further, one of 50 pushes
    // nothing.
    s.topPush = std::max(0.0f, insets.top - margin);
    s.bottomPush = std::max(0.0f, insets.bottom - margin);
    s.top = margin + s.topPush;
    s.bottom = design.y - margin - s.bottomPush;
    s.left = std::max(0.0f, insets.left);
    s.right = design.x - std::max(0.0f, insets.right);
    return s;
}

}  // namespace decant::engine
