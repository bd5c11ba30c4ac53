/*
 * Start records the camera's designed size and angles, and Set derives the fitted view from them
 * and the current aspect ratio.
 */
#include "services/small/CameraConstantWidth.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace decant::services::small {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

// Half angles are used because the tangent relates half the view's extent to its distance. A 60
// degree angle with ratio 1 / 0.5625 gives about 36 degrees.
float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    float hFovInRads = hFovInDeg * kDegToRad;
    float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads * 0.5f) / aspectRatio);
    return vFovInRads * kRadToDeg;
}

void CameraConstantWidth::Start() {
    componentCamera = gameObject()->GetComponent<engine::Camera>();
    if (!componentCamera) {
        engine::Log::Warning("CameraConstantWidth: no camera on " + gameObject()->name() +
                             "; nothing fitted");
        return;
    }
    // Written as a negated test so that NaN is rejected along with zero and negative sizes, before
    // the division below.
    if (!(DefaultResolution.x > 0) || !(DefaultResolution.y > 0)) {
        engine::Log::Warning("CameraConstantWidth: designed resolution " +
                             std::to_string(DefaultResolution.x) + " x " +
                             std::to_string(DefaultResolution.y) + " is not usable; 720 x 1280 used");
        DefaultResolution = {720, 1280};
    }
    initialSize = componentCamera->orthographicSize;
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    initialFov = componentCamera->fieldOfView;
    horizontalFov = CalcVerticalFov(initialFov, 1 / targetAspect);
    Set();
}

// Works from the recorded starting values, so repeated calls do not add up.
void CameraConstantWidth::Set() {
    if (!componentCamera) return;
    float blend = engine::Clamp(WidthOrHeight, 0.0f, 1.0f);
    float aspect = componentCamera->aspect();
    if (componentCamera->orthographic) {
        // With size 5, target 0.5625 and aspect 0.5 this is 5.625; a blend of 0.5 then gives
        // 5.3125.
        float constantWidthSize = initialSize * (targetAspect / aspect);
        componentCamera->orthographicSize = constantWidthSize + blend * (initialSize - constantWidthSize);
    } else {
        float constantWidthFov = CalcVerticalFov(horizontalFov, aspect);
        componentCamera->fieldOfView = constantWidthFov + blend * (initialFov - constantWidthFov);
    }
}

}  // namespace decant::services::small
