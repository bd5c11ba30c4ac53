/*
 * Checks how CameraConstantWidth adapts a camera to the screen's shape, measured against a
 * designed shape of 720 by 1280. Fit sets the screen, builds the camera and runs one frame, in
 * which the adjustment happens.
 */
#include "services/small/CameraConstantWidth.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"

namespace decant::services::small {
namespace {

class CameraConstantWidthTest : public testing::ServiceWorldTest {
  protected:
    // The same number goes into both the orthographic size and the field of view, and the tests
    // read back the one that fits the projection. The screen has to be set before the frame, as
    // later changes are not followed.
    engine::Camera* Fit(engine::Vector2 screen, bool orthographic, float sizeOrFov, float widthOrHeight) {
        world.setScreenSize(screen);
        engine::GameObject* object = world.CreateObject("Main Camera");
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = sizeOrFov;
        camera->fieldOfView = sizeOrFov;
        object->AddComponent<CameraConstantWidth>()->WidthOrHeight = widthOrHeight;
        Frames(1);
        return camera;
    }
};

TEST_F(CameraConstantWidthTest, OrthographicSizeKeepsTheDesignedWidthOrHeight) {
    struct Case {
        engine::Vector2 screen;
        float widthOrHeight;
        float expected;
    };
    const float designed = 720.0f / 1280.0f;
    // With 0 the width is kept: the designed ratio is 0.5625 and the screen's is 0.45, so 5 *
    // 0.5625 / 0.45 gives 6.25. With 1 the height is kept and the size stays 5; 0.5 lands halfway,
    // at 5.625.
    for (Case c : {Case{{720, 1600}, 0, 5 * designed / (720.0f / 1600.0f)},  // narrower: 6.25
                   Case{{720, 1600}, 1, 5}, Case{{720, 1600}, 0.5f, (6.25f + 5) / 2},
                   Case{{720, 1600}, 7, 5},  // clamped to 1
                   Case{{720, 1280}, 0, 5}, Case{{1280, 720}, 0, 5 * designed / (1280.0f / 720.0f)}}) {
        SCOPED_TRACE(c.screen.y);
        SCOPED_TRACE(c.widthOrHeight);
        EXPECT_FLOAT_EQ(Fit(c.screen, true, 5, c.widthOrHeight)->orthographicSize, c.expected);
    }
}

TEST_F(CameraConstantWidthTest, PerspectiveOnTheDesignedShapeKeepsItsFieldOfView) {
    EXPECT_NEAR(Fit({720, 1280}, false, 60, 0)->fieldOfView, 60.0f, 1e-4f);
}

TEST_F(CameraConstantWidthTest, PerspectiveOnANarrowerScreenKeepsTheHorizontalAngle) {
    float fov = Fit({720, 1600}, false, 60, 0)->fieldOfView;
    // Passing height over width turns a vertical angle into the horizontal one, so both screens
    // can be compared by what they show across.
    float designedHorizontal = CameraConstantWidth::CalcVerticalFov(60, 1280.0f / 720.0f);
    EXPECT_GT(fov, 60.0f);
    EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(fov, 1600.0f / 720.0f), designedHorizontal, 1e-3f);
}

TEST_F(CameraConstantWidthTest, ALaterScreenChangeIsNotFollowed) {
    engine::Camera* camera = Fit({720, 1280}, true, 5, 0);
    world.setScreenSize({720, 1600});
    Frames(10);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
}

}  // namespace
}  // namespace decant::services::small
