/*
 * Sets the camera's size and position so that the bottles fill the free band. Start records the
 * designed camera and backdrop sizes, and Fit derives each zoom from those, so repeated fits do
 * not build on one another. LateUpdate compares the current slots with the last fitted ones and
 * refits on a difference. Fit measures the board in world units, the band in pixels, and takes the
 * tightest of the width, height and maxZoom limits.
 */
#include "app/BoardFit.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace decant::app {

void BoardFit::Start() {
    camera_ = gameObject()->GetComponent<engine::Camera>();
    if (!camera_) {
        engine::Log::Warning("board fit: no camera on " + gameObject()->name() +
                             "; the board keeps its size");
        return;
    }
    baseHalfHeight_ = camera_->orthographicSize;
    if (backdrop) baseBackdrop_ = backdrop->size;
    Fit();
}

void BoardFit::LateUpdate() {
    if (!camera_ || !slots) return;
    if (slots() != fitted_) Fit();
}

float BoardFit::Fit() {
    if (!camera_ || !(baseHalfHeight_ > 0)) return zoom_;
    fitted_ = slots ? slots() : std::vector<engine::Vector3>{};
    const engine::Vector2 screen = world().screenSize();
    if (fitted_.empty() || !(screen.x > 0) || !(screen.y > 0)) return zoom_;
    // The bounds start inside out, so the first slot replaces all four.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const engine::Vector3& s : fitted_) {
        x0 = std::min(x0, s.x - bottleWidth / 2);
        x1 = std::max(x1, s.x + bottleWidth / 2);
        y0 = std::min(y0, s.y - bottleBelow);
        y1 = std::max(y1, s.y + bottleAbove);
    }
    const engine::SafeArea safe = engine::SafeArea::For(screen, world().safeInsets());
    const float extra = std::max(0.0f, screen.y - 1280);
    const float bandTop = bandTopFromTop + safe.topPush;
    const float bandBottom = 1280 + extra - bandBottomFromBottom - safe.bottomPush;
    const float margin = 24;  // design pixels kept beside the outer bottles
    const float left = safe.left + margin, right = safe.right - margin;
    // orthographicSize is half the view's height, hence the doubling: 1280 pixels over a half
    // height of 6.4 gives 100 pixels per unit. A board 5.6 units wide is then 560 pixels, and a
    // 672 pixel band allows a zoom of 1.2.
    const float pixelsPerUnit = screen.y / (2 * baseHalfHeight_);
    const float wide = (x1 - x0) * pixelsPerUnit, high = (y1 - y0) * pixelsPerUnit;
    float zoom = maxZoom;
    if (wide > 0) zoom = std::min(zoom, (right - left) / wide);
    if (high > 0 && bandBottom > bandTop) zoom = std::min(zoom, (bandBottom - bandTop) / high);
    zoom_ = std::max(zoom, 0.25f);  // a band squeezed to nothing by the insets still shows a board
    const float halfH = baseHalfHeight_ / zoom_, halfW = halfH * screen.x / screen.y;
    camera_->orthographicSize = halfH;
    // The board's middle goes to the band's middle.
    const float midX = (left + right) / 2, midY = (bandTop + bandBottom) / 2;
    // The camera moves opposite to the band's offset from the screen's middle. With a band from
    // 366 to 1006 on a 1280 screen, midY is 686, so at half height 6.4 the camera sits 0.46 units
    // above the board's middle and the board appears lower.
    const float camX = (x0 + x1) / 2 - (2 * midX / screen.x - 1) * halfW;
    const float camY = (y0 + y1) / 2 - (1 - 2 * midY / screen.y) * halfH;
    camera_->transform().setPosition({camX, camY, camera_->transform().position().z});
    if (backdrop) {
        backdrop->transform().setPosition({camX, camY, backdrop->transform().position().z});
        // A zoom of 1.5 shows 1/1.5 of the designed view, so the backdrop shrinks by the same
        // factor and keeps its size on screen.
        backdrop->size = {baseBackdrop_.x / zoom_, baseBackdrop_.y / zoom_};
    }
    return zoom_;
}

}  // namespace decant::app
