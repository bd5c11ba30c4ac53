#ifdef DECANT_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include "../support/FrameRunner.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace decant::sdl {
namespace {

using testsupport::kStep;

// Mouse and touch events, pushed into SDL's queue as a desktop or a phone would send them, reach the game
// as the one primary pointer, in design pixels.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // A button at the centre of the design screen, 200 x 100.
        auto* b = world.CreateObject("Accept", &canvas->transform());
        b->transform().setLocalPosition({360, 640, 0});
        b->AddComponent<engine::UIRect>()->size = {200, 100};
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>()->onClick.Add([this] { ++clicks; });
        FrontEndOptions o;
        o.headless = true;
        o.width = 450;  // the default window: 0.625 of the design size
        o.height = 800;
        o.audio = false;
        std::string error;
        fe = SdlFrontEnd::Create(world, o, &error);
        ASSERT_TRUE(fe) << error;
        world.onRender = [this] { fe->Render(); };
    }
    void Step() {
        EXPECT_TRUE(fe->PumpEvents());
        world.Frame(kStep);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    engine::World world;
    std::unique_ptr<SdlFrontEnd> fe;
    int clicks = 0;
};

TEST_F(SdlInputTest, MouseAndTouchBothPressInDesignPixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
    Step();
    EXPECT_FLOAT_EQ(world.input().position.x, 360);
    EXPECT_FLOAT_EQ(world.input().position.y, 640);
    Mouse(SDL_MOUSEBUTTONUP, 225, 400);
    Step();
    EXPECT_EQ(clicks, 1) << "a mouse click";

    // A finger at three quarters across and a quarter down: a press outside the button.
    Finger(SDL_FINGERDOWN, 7, 0.75f, 0.25f);
    Step();
    EXPECT_FLOAT_EQ(world.input().position.x, 540);
    EXPECT_FLOAT_EQ(world.input().position.y, 320);
    Finger(SDL_FINGERUP, 7, 0.75f, 0.25f);
    Step();
    EXPECT_EQ(clicks, 1);

    // A tap on the button; a second finger meanwhile is not the pointer.
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    Step();
    Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 9, 0.1f, 0.2f);
    Step();
    EXPECT_FLOAT_EQ(world.input().position.x, 360) << "the first finger still leads";
    Finger(SDL_FINGERUP, 9, 0.1f, 0.2f);
    Finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(clicks, 2) << "a tap";
}

// A window wider than the design shape shows the game centred with a margin left and right: a press is
// mapped back through each axis's own offset.
TEST(SdlInputWide, APressInAWideWindowMapsThroughEachAxissOwnOffset) {
    engine::World world;
    FrontEndOptions o;
    o.headless = true;
    o.width = 900;  // twice the default width: a 225-pixel margin each side
    o.height = 800;
    o.audio = false;
    std::string error;
    auto fe = SdlFrontEnd::Create(world, o, &error);
    ASSERT_TRUE(fe) << error;
    world.onRender = [&] { fe->Render(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 450 + 125;  // 200 design pixels right of the centre
    e.button.y = 400 - 125;  // and 200 up
    SDL_PushEvent(&e);
    EXPECT_TRUE(fe->PumpEvents());
    world.Frame(kStep);
    EXPECT_FLOAT_EQ(world.input().position.x, 560);
    EXPECT_FLOAT_EQ(world.input().position.y, 440);
}

TEST_F(SdlInputTest, TheWindowClosingEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(fe->PumpEvents());
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
