#ifdef DECANT_HAVE_SDL

#include "platform/sdl/Painter.h"

#include <gtest/gtest.h>

#include "platform/sdl/FontFinder.h"

namespace decant::sdl {
namespace {

class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto [regular, bold] = FindFonts("");
        if (regular.empty()) GTEST_SKIP() << "no DejaVu font on this machine";
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        painter = std::make_unique<Painter>(renderer, regular, bold);
    }
    void TearDown() override {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }
    void Frame(const char* text) {
        painter->BeginFrame();
        painter->Text(text, {100, 50}, 200, 100, 24, false, Painter::Align::Center, {1, 1, 1, 1});
        painter->EndFrame();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
};

TEST_F(PainterTest, StaticTextIsRasterisedOnce) {
    for (int i = 0; i < 10; ++i)
        Frame("Level 12");
    EXPECT_EQ(painter->textRasterCount(), 1);
    Frame("Level 13");
    EXPECT_EQ(painter->textRasterCount(), 2);
    // A text nobody draws any more is let go after a while.
    for (int i = 0; i < 300; ++i)
        Frame("Level 13");
    EXPECT_EQ(painter->cachedTexts(), 1u);
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
