/*
 * Plays a fixture level through the real game and an SDL front end, then compares pixels of
 * captured frames with what the game reports about itself. The fixture creates the game, hangs the
 * front end on its world's render hook, and runs 30 frames before a test body starts. Tests take
 * the expected colours from the JSON state and the pour line, turn world positions into pixels
 * through the main camera, and allow each colour a tolerance. The game has to exist before the
 * front end and is let go after it.
 */
#ifdef DECANT_HAVE_SDL

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "../support/FrameRunner.h"
#include "../support/ScratchDir.h"
#include "SdlTestScene.h"
#include "app/BoardState.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "platform/engine/Camera.h"

namespace decant::sdl {
namespace {

using testsupport::kStep;

using namespace testing;
using engine::Color;

// The real game scene, drawn offscreen at the design size, playing the fixture level: two full bottles of
// mixed layers and an empty one.
class GameFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::Options o;
        o.command = "play";
        o.dataDir = (dir / "data").string();
        o.scene = 2;
        o.levels =
            (std::filesystem::path(DECANT_SOURCE_DIR) / "tests" / "sdl" / "fixture_levels.json").string();
        o.headless = true;
        std::string error;
        game = app::GameApp::Create(o, &error);
        ASSERT_TRUE(game) << error;
        FrontEndOptions fo;
        fo.headless = true;
        // At 720 by 1280 the viewport has scale 1 and no offset, so Pixel() can use the camera's
        // screen points as positions in the captured frame. Another size would need the viewport's
        // mapping in between.
        fo.width = 720;
        fo.height = 1280;
        fo.audio = false;
        fe = SdlFrontEnd::Create(game->world(), fo, &error);
        ASSERT_TRUE(fe) << error;
        game->world().onRender = [this] { fe->Render(); };
        game->Start();
        Run(30);
    }
    void TearDown() override {
        // Runs even when SetUp stopped at a failed assertion, so game may be null here. The front
        // end was built on the game's world and goes first.
        if (game) game->Quit();
        fe.reset();
        game.reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            game->Frame(kStep);
    }
    Frame Shot() {
        Frame f;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(Capture(*fe, dir / "shot.png", &f));
        if (const char* keep = std::getenv("DECANT_SDL_SHOTS"))
            std::filesystem::copy_file(
                dir / "shot.png",
                std::filesystem::path(keep) /
                    (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        return f;
    }
    std::pair<int, int> Pixel(engine::Vector3 p) {
        engine::Vector2 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    testsupport::ScratchDir dir{"gameframe"};  // first: it outlives the game on it
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<SdlFrontEnd> fe;
};

TEST_F(GameFrameTest, EachBottleShowsItsLayersAndTheEmptyOneShowsNone) {
    nlohmann::json state = game->State();
    ASSERT_GE(state["bottles"].size(), 2u);
    Frame f = Shot();
    // Layer i fills the bottle from bounds[i] to bounds[i + 1], as fractions of its height; the
    // lowest layer starts at 0.
    const float bounds[5] = {0, kFill[1], kFill[2], kFill[3], kFill[4]};
    bool sawEmpty = false;
    for (int b = 0; b < static_cast<int>(state["bottles"].size()); ++b) {
        auto& bottle = state["bottles"][static_cast<size_t>(b)];
        int n = bottle["numberOfColorsInBottle"];
        engine::Vector3 centre;
        ASSERT_TRUE(app::BottleCentre(game->world(), b, centre));
        for (int i = 0; i < n; ++i) {
            Color want = *Color::FromHex(bottle["bottleColors"][static_cast<size_t>(i)].get<std::string>());
            // The middle of the layer as a height from the bottle's centre: fraction 0 lies at
            // -1.22 and the whole span is 2.4 units, so a middle at 0.5 gives -0.02.
            float h = -1.22f + 2.4f * (bounds[i] + bounds[i + 1]) / 2;
            auto [x, y] = Pixel({centre.x + 0.08f, centre.y + h, 0});
            EXPECT_LE(Distance(f.At(x, y), want), 50) << "bottle " << b << " layer " << i;
        }
        if (n == 0) {
            sawEmpty = true;
            for (float h : {-1.0f, -0.5f, 0.0f, 0.5f}) {
                auto [x, y] = Pixel({centre.x + 0.08f, centre.y + h, 0});
                // Both points share one height, so a backdrop that changes from top to bottom
                // doesn't count as a difference.
                auto [bx, by] = Pixel({centre.x + 0.8f, centre.y + h, 0});  // the backdrop beside it
                auto inside = f.At(x, y), beside = f.At(bx, by);
                for (int k = 0; k < 3; ++k)
                    EXPECT_LE(std::abs(inside[static_cast<size_t>(k)] - beside[static_cast<size_t>(k)]), 40)
                        << "empty bottle " << b << " at " << h;
            }
        }
    }
    // Without this, a level with no empty bottle would pass with the backdrop comparison never
    // made.
    EXPECT_TRUE(sawEmpty) << "the fixture level has an empty bottle";
}

TEST_F(GameFrameTest, MidPourTheSourceTiltsAndTheStreamIsDrawn) {
    nlohmann::json before = game->State();
    int source = -1, target = -1;
    for (int b = 0; b < static_cast<int>(before["bottles"].size()); ++b) {
        int n = before["bottles"][static_cast<size_t>(b)]["numberOfColorsInBottle"];
        if (n == 0 && target < 0) target = b;
        if (n > 0 && source < 0) source = b;
    }
    ASSERT_GE(source, 0);
    ASSERT_GE(target, 0);
    engine::Vector3 s, t;
    ASSERT_TRUE(app::BottleCentre(game->world(), source, s));
    ASSERT_TRUE(app::BottleCentre(game->world(), target, t));
    // Press and release are queued together; the 20 frames after them let the game act on the tap
    // before the next one.
    auto tap = [&](engine::Vector3 at) {
        auto [x, y] = Pixel(at);
        game->world().QueuePress({static_cast<float>(x), static_cast<float>(y)});
        game->world().QueueRelease({static_cast<float>(x), static_cast<float>(y)});
        Run(20);
    };
    tap(s);
    tap(t);
    // With the 20 frames inside tap(), the capture comes 30 frames after the target was tapped,
    // which has to fall within the pour.
    Run(10);
    auto* line = game->world().FindObjectOfType<engine::LineRenderer>();
    ASSERT_TRUE(line) << "the pouring line is shown mid-pour";
    ASSERT_GE(line->positionCount(), 2);
    Frame f = Shot();
    engine::Vector3 mid = (line->positions[0] + line->positions[1]) * 0.5f;
    auto [mx, my] = Pixel(mid);
    // Read from the state saved before the pour, as pouring changes the counts. Layers are listed
    // from the bottom, so the top one is at n - 1.
    int n = before["bottles"][static_cast<size_t>(source)]["numberOfColorsInBottle"];
    Color top = *Color::FromHex(
        before["bottles"][static_cast<size_t>(source)]["bottleColors"][static_cast<size_t>(n - 1)]
            .get<std::string>());
    // The stream carries the surface shade of the poured colour: close to it, far from the backdrop.
    auto p = f.At(mx, my);
    EXPECT_LE(Distance(p, line->startColor), 40);
    EXPECT_LE(Distance(p, top), 110);
    // The minimum of 60 here lies above the 40 allowed on the stream, so one flat colour over both
    // points can't pass.
    auto [bx, by] = Pixel(mid + engine::Vector3{0.5f, 0, 0});
    EXPECT_GT(Distance(f.At(bx, by), line->startColor), 60) << "the stream is a line, not a wash";
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
