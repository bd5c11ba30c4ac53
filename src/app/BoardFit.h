#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

namespace decant::app {

// Fits the board's camera to the band the interface leaves free: the bottles of the current layout grow (or
// shrink) to fill the space between the top rows and the bonus row, never beyond `maxZoom` (past it the
// drawn bottles turn coarse and the board looks like a close-up), and the camera moves so they sit in the
// band's middle. Taps follow, since every press is turned into the board's units through the same camera.
// Fits when it starts and again whenever the layout changes (the extra bottle's slot).
class BoardFit : public engine::Component {
  public:
    std::function<std::vector<engine::Vector3>()> slots;  // the slots of the layout in play, world units
    engine::SpriteRenderer* backdrop = nullptr;           // follows the view, so it covers it at any zoom
    // The free band in design pixels of a 720 x 1280 layout: the top edge's distance from the top of the
    // screen and the bottom edge's from its bottom (both move with the safe area like the interface does).
    float bandTopFromTop = 366;
    float bandBottomFromBottom = 274;
    float maxZoom = 1.5f;
    // The room a bottle takes about its slot, world units: its press area and the lift of a chosen bottle.
    float bottleWidth = 1.4f, bottleAbove = 1.9f, bottleBelow = 1.45f;

    void Start() override;
    void LateUpdate() override;
    // Fits to the slots as they are now. Answers the zoom used (1 is the designed size).
    float Fit();
    float zoom() const { return zoom_; }

  private:
    engine::Camera* camera_ = nullptr;
    float baseHalfHeight_ = 0;  // the camera's size before any fit (the constant-width fit's)
    engine::Vector2 baseBackdrop_{};
    std::vector<engine::Vector3> fitted_;
    float zoom_ = 1;
};

}  // namespace decant::app
