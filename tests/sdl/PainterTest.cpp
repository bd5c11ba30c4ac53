/*
 * Draws small frames with a painter on a software canvas, then checks its caches through its
 * counters and its output through the surface's pixels. Every drawing sits between BeginFrame and
 * EndFrame, because the picture budget and the skipping of unchanged frames work by the frame.
 * Where two ways of drawing must agree, a second painter repeats the drawing on a surface of its
 * own and the pixels are compared. Tests depend on the canvas being 200 by 100: pixel positions,
 * band counts and the largest picture allowed follow from it.
 */
#ifdef DECANT_HAVE_SDL

#include "platform/sdl/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "SdlTestScene.h"
#include "platform/sdl/FontFinder.h"

namespace decant::sdl {
namespace {

class PainterTest : public ::testing::Test, protected testing::SoftwareCanvas {
  protected:
    void SetUp() override { OpenCanvas(200, 100); }
    // One frame holding one label. Position, size and colour stay fixed, so the string alone
    // decides whether a new raster is needed.
    void Frame(const char* text) {
        painter->BeginFrame();
        painter->Text(text, {100, 50}, 200, 100, 24, false, Painter::Align::Center, {1, 1, 1, 1});
        painter->EndFrame();
    }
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
    // The loop drew just the second label, so one remaining entry means the first was dropped
    // while the one in use stayed.
    EXPECT_EQ(painter->cachedTexts(), 1u);
}

// A picture drawn over the whole surface, top-left at the origin.
void DrawWhole(Painter& painter, const char* name, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Pt corners[4] = {{0, 0}, {fw, 0}, {fw, fh}, {0, fh}};
    painter.Picture(name, corners, fw, fh, {1, 1, 1, 1});
}

// Needs a surface of 32-bit pixels and a position inside it. The pitch counts bytes, hence the
// division by 4. In ARGB8888 the low byte is blue, then green, red and alpha.
std::uint32_t PixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[static_cast<std::size_t>(y) * (s->pitch / 4) + x];
}

TEST_F(PainterTest, APictureOverItsFramesBudgetIsMadeInBandsAndDrawnOnlyWhole) {
    // Next to nothing a frame: one band each.
    painter->SetPictureBudget(1e-6);
    // Ends as the index of the frame that finished the picture. At 8 rows a frame, 100 rows take
    // 13 bands, so that is 12; the check below asks for more than 5.
    int frames = 0;
    for (; frames < 100; ++frames) {
        painter->BeginFrame();
        painter->Clear({0, 0, 0, 1});
        DrawWhole(*painter, "background:back_dusk", 200, 100);
        painter->EndFrame();
        // Leaves before the two checks below, which hold just for frames where the picture is
        // unfinished.
        if (painter->pictureRasterCount() == 1) break;
        EXPECT_EQ(painter->picturesInProgress(), 1u);
        // The mask drops alpha, which the opaque black clear sets to 0xFF.
        EXPECT_EQ(PixelAt(surface, 100, 50) & 0xFFFFFFu, 0u) << "nothing of it shows while it is made";
    }
    EXPECT_GT(frames, 5) << "one band of 8 rows a frame";
    // Also catches a picture that never finishes: the loop would then end at 100 and pass the
    // check on the frame count.
    EXPECT_EQ(painter->picturesInProgress(), 0u);

    // The same picture made whole in one frame: the same pixels.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(whole);
    {
        auto [regular, bold] = FindFonts("");
        // The inner scope ends this painter's life before its renderer and surface are destroyed.
        Painter once(r, regular, bold);
        once.BeginFrame();
        once.Clear({0, 0, 0, 1});
        DrawWhole(once, "background:back_dusk", 200, 100);
        once.EndFrame();
        // A count of 1 after a single frame shows that this copy really was made in one go, so the
        // comparison below sets banded against whole.
        EXPECT_EQ(once.pictureRasterCount(), 1);
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(PixelAt(surface, x, y), PixelAt(whole, x, y)) << x << "," << y;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(whole);
}

TEST_F(PainterTest, PlainRectanglesBlendedStraightIntoThePixelsLookAsTheRenderersOwn) {
    SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(direct);
    auto [regular, bold] = FindFonts("");
    Painter fast(r, regular, bold);
    // From here this painter may blend into the surface's memory itself, while the fixture's
    // painter goes through the SDL renderer.
    fast.SetSoftwareTarget(direct);
    const SDL_Rect clip{30, 0, 150, 100};
    for (Painter* p : {painter.get(), &fast}) {
        p->BeginFrame();
        p->Clear({0.1f, 0.3f, 0.2f, 1});
        // The corners fall between pixels on purpose, so both paths must round the edges to the
        // same covered pixels.
        p->Polygon({{10.3f, 10.6f}, {120.5f, 10.6f}, {120.5f, 70.2f}, {10.3f, 70.2f}}, {0.9f, 0.5f, 0.1f, 1},
                   false);
        // These corners run the other way round from the first rectangle's, and the partial alpha
        // has to blend both over that rectangle and over the bare clear.
        p->Polygon({{60.7f, 40.1f}, {60.7f, 95.5f}, {190.2f, 95.5f}, {190.2f, 40.1f}}, {0, 0, 0, 0.7f},
                   false);
        p->SetClip(&clip);
        p->Polygon({{0, 0}, {200, 0}, {200, 8}, {0, 8}}, {1, 1, 1, 0.35f}, false);
        p->SetClip(nullptr);
        p->EndFrame();
    }
    int worst = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            std::uint32_t a = PixelAt(surface, x, y), b = PixelAt(direct, x, y);
            // Blue, green and red; alpha is left out of the comparison.
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                 static_cast<int>((b >> shift) & 0xFF)));
        }
    EXPECT_EQ(worst, 0) << "the same pixels covered, the same blend";
    // Column 20 lies left of the clip, which starts at 30, and rows 4 and 90 miss both rectangles,
    // so both pixels must show the bare clear. Column 40 is inside the clip, where only row 4 has
    // the stripe.
    EXPECT_EQ(PixelAt(direct, 20, 4), PixelAt(direct, 20, 90)) << "the clip holds";
    EXPECT_NE(PixelAt(direct, 40, 4), PixelAt(direct, 40, 90)) << "inside the clip the stripe shows";
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(direct);
}

// A picture more than twice the surface's larger side is a runaway scale: never made; one at twice is.
TEST_F(PainterTest, APictureOverTwiceTheSurfaceIsRefused) {
    const int made = painter->pictureRasterCount();
    for (const auto& [w, h, makes] :
         {std::tuple{401, 50, false}, std::tuple{50, 401, false}, std::tuple{400, 50, true}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const int before = painter->pictureRasterCount();
        painter->BeginFrame();
        // The size is part of the name, so no case can be answered with a picture cached for
        // another.
        DrawWhole(*painter, ("circle:" + std::to_string(w) + "x" + std::to_string(h)).c_str(), w, h);
        painter->EndFrame();
        EXPECT_EQ(painter->pictureRasterCount() - before, makes ? 1 : 0);
    }
    EXPECT_EQ(painter->pictureRasterCount() - made, 1);
}

TEST_F(PainterTest, PicturesStayUntilTheCacheIsFullThenTheLeastRecentlyDrawnGo) {
    const std::size_t cap = painter->pictureCacheCap();
    const std::size_t each = 400 * 400 * 4;  // the largest this surface draws
    // Four more than the cache can hold. If the cap fitted ten, 14 would be drawn: 0 to 3 would be
    // gone and 4 to 13 kept, which is why picture 5 is expected to remain.
    const int count = static_cast<int>(cap / each) + 4;
    auto draw = [&](int i) {
        painter->BeginFrame();
        DrawWhole(*painter, ("circle:" + std::to_string(i)).c_str(), 400, 400);
        painter->EndFrame();
    };
    for (int i = 0; i < count; ++i) {
        draw(i);
        EXPECT_LE(painter->cachedPictureBytes(), cap);
    }
    EXPECT_EQ(painter->pictureRasterCount(), count);
    // Long unused but within the cap: still there, whatever the frames between.
    for (int i = 0; i < 300; ++i) {
        painter->BeginFrame();
        painter->EndFrame();
    }
    draw(count - 1);
    draw(5);
    EXPECT_EQ(painter->pictureRasterCount(), count) << "the recent ones are kept";
    // Comes last because making it again pushes the full cache over its cap and another picture
    // out.
    draw(0);
    EXPECT_EQ(painter->pictureRasterCount(), count + 1) << "the oldest went first";
}

TEST_F(PainterTest, AFrameThatWouldDrawWhatTheOutputShowsIsNotDrawn) {
    painter->SetSkipUnchanged(true);
    // Each frame: a marker pixel is put where the frame's clear covers it; a frame not drawn leaves it.
    struct Step {
        float x;           // the square's left edge
        const char* text;  // a label beside it
        bool invalidate;   // the window was exposed before the frame
        bool drawn;
        const char* why;
    };
    // One running sequence: each expectation depends on the rows before it. A changed drawing
    // costs two drawn frames, an exposure only one.
    const Step steps[] = {
        {10, "a", false, true, "the first frame"},
        {10, "a", false, true, "the frame after a change (pictures may take their settled sizes)"},
        {10, "a", false, false, "the same frame again"},
        {10, "a", false, false, "and again"},
        {40, "a", false, true, "the square moved"},
        {40, "a", false, true, "the frame after it"},
        {40, "a", false, false, "settled"},
        {40, "a", true, true, "exposed"},
        {40, "a", false, false, "settled after the exposure"},
        {40, "b", false, true, "the text changed"},
    };
    for (const Step& step : steps) {
        static_cast<std::uint32_t*>(surface->pixels)[0] = 0xFF123456u;
        if (step.invalidate) painter->Invalidate();
        painter->BeginFrame();
        painter->Clear({0, 0, 0, 1});
        painter->Polygon({{step.x, 10}, {step.x + 20, 10}, {step.x + 20, 30}, {step.x, 30}}, {1, 0, 0, 1});
        painter->Text(step.text, {150, 50}, 50, 40, 20, false, Painter::Align::Center, {1, 1, 1, 1});
        painter->EndFrame();
        EXPECT_EQ(painter->lastFrameDrawn(), step.drawn) << step.why;
        // The marker survives exactly when the clear didn't reach the surface, which checks the
        // painter's own answer against the pixels.
        EXPECT_EQ(PixelAt(surface, 0, 0) == 0xFF123456u, !step.drawn) << step.why;
    }
    // The square now spans 40 to 60 across; at its first place, 10 to 30, it would not cover
    // column 50.
    EXPECT_NE(PixelAt(surface, 50, 20) & 0xFF0000u, 0u) << "the last drawn frame shows the moved square";

    // A picture still being made keeps its frames drawn until it shows whole.
    painter->SetPictureBudget(1e-6);
    int drawn = 0;
    for (int frame = 0; frame < 60; ++frame) {
        painter->BeginFrame();
        painter->Clear({0, 0, 0, 1});
        DrawWhole(*painter, "background:back_dusk", 200, 100);
        painter->EndFrame();
        drawn += painter->lastFrameDrawn() ? 1 : 0;
        // The first skipped frame ends the loop. Had the painter skipped while bands were still
        // due, the check for pictures in progress would fail.
        if (!painter->lastFrameDrawn()) break;
    }
    EXPECT_EQ(painter->picturesInProgress(), 0u);
    EXPECT_GT(drawn, 5) << "every frame of the picture's bands was drawn";
    EXPECT_NE(PixelAt(surface, 100, 50) & 0xFFFFFFu, 0u) << "the finished picture is on the output";
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
