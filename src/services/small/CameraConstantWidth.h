#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace decant::services::small {

// Fits the camera once, when it starts, so the designed width (or height, or a blend) stays visible on any
// screen shape. All arithmetic is single precision.
class CameraConstantWidth : public engine::Component {
  public:
    engine::Vector2 DefaultResolution{720, 1280};  // the designed screen, width x height
    float WidthOrHeight = 0;                       // 0 keeps the designed width, 1 the height; between blends

    // The vertical angle, in degrees, of a view `hFovInDeg` wide at that width-to-height ratio (also the
    // other way round with the inverse ratio).
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    void Start() override;
    void Set();

  private:
    engine::Camera* componentCamera = nullptr;
    float initialSize = 0;
    float targetAspect = 0;
    float initialFov = 0;
    float horizontalFov = 120;
};

}  // namespace decant::services::small
