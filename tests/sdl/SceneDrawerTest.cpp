#ifdef DECANT_HAVE_SDL

#include "platform/sdl/SceneDrawer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "SdlTestScene.h"

namespace decant::sdl {
namespace {

using namespace testing;

TEST(Viewport, FitsTheDesignSpaceLetterBoxed) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    };
    const Case cases[] = {
        {450, 800, 0.625f, 0, 0},     // the default window: same shape
        {720, 1280, 1, 0, 0},         // the design size
        {800, 800, 0.625f, 175, 0},   // wider: bars left and right
        {450, 1000, 0.625f, 0, 100},  // taller: bars above and below
    };
    for (const Case& c : cases) {
        Viewport v = Viewport::Fit(c.w, c.h, 720, 1280);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetY, c.oy) << c.w << "x" << c.h;
        // A click on the output maps back to the design point drawn there.
        engine::Vector2 d = v.ToDesign(c.ox + 360 * c.scale, c.oy + 1000 * c.scale);
        EXPECT_NEAR(d.x, 360, 1e-3);
        EXPECT_NEAR(d.y, 1000, 1e-3);
    }
}

TEST(SceneDrawer, AWideWindowShowsBarsBesideTheDesignSpace) {
    engine::World world;
    MakeCamera(world, {0.2f, 0.4f, 0.6f, 1});
    FrontEndOptions o;
    o.headless = true;
    o.width = 800;
    o.height = 800;
    o.audio = false;
    std::string error;
    auto fe = SdlFrontEnd::Create(world, o, &error);
    ASSERT_TRUE(fe) << error;
    world.onRender = [&] { fe->Render(); };
    world.Frame(1.0 / 60);
    Frame f;
    auto path = std::filesystem::temp_directory_path() / ("decant-bars-" + std::to_string(getpid()) + ".png");
    bool captured = Capture(*fe, path, &f);
    std::filesystem::remove(path);
    ASSERT_TRUE(captured);
    EXPECT_EQ(f.width, 800);
    EXPECT_LE(Distance(f.At(400, 400), {0.2f, 0.4f, 0.6f, 1}), 2) << "the camera's background inside";
    EXPECT_GT(Distance(f.At(50, 400), {0.2f, 0.4f, 0.6f, 1}), 40) << "a darker bar outside";
    EXPECT_GT(Distance(f.At(750, 400), {0.2f, 0.4f, 0.6f, 1}), 40);
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
