#ifdef DECANT_HAVE_SDL

#include "platform/sdl/SceneDrawer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "../support/FrameRunner.h"
#include "SdlTestScene.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ScreenFit.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/Painter.h"

namespace decant::sdl {
namespace {

using testsupport::kStep;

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

// The window's shape picks the design space: the width stays 720, a taller window shows more height, a wider
// one the 720 x 1280 design centred at full height.
TEST(ScreenFit, KeepsTheWidthAndGrowsTheHeightOrCentresALandscapeWindow) {
    struct Case {
        int w, h;
        float designH, scale, ox, oy;
    };
    const Case cases[] = {
        {450, 800, 1280, 0.625f, 0, 0},
        {720, 1280, 1280, 1, 0, 0},
        {1080, 2400, 1600, 1.5f, 0, 0},
        {450, 1000, 1600, 0.625f, 0, 0},
        {800, 800, 1280, 0.625f, 175, 0},
        {1280, 720, 1280, 0.5625f, 437.5f, 0},
        {0, 0, 1280, 1, 0, 0},  // no size yet: the design shape
    };
    for (const Case& c : cases) {
        engine::ScreenFit f = engine::FitScreen(c.w, c.h);
        EXPECT_FLOAT_EQ(f.design.x, 720) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.design.y, c.designH) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offsetY, c.oy) << c.w << "x" << c.h;
        // The front end's viewport of the fitted design space is the same fit.
        if (c.w > 0) {
            Viewport v = Viewport::Fit(c.w, c.h, f.design.x, f.design.y);
            EXPECT_FLOAT_EQ(v.scale, f.scale);
            EXPECT_FLOAT_EQ(v.offsetX, f.offsetX);
        }
    }
}

TEST(SceneDrawer, AWideWindowShowsTheBackdropToItsEdges) {
    engine::World world;
    MakeCamera(world, {0.2f, 0.4f, 0.6f, 1});
    auto* backdrop = world.CreateObject("BackgroundImage")->AddComponent<engine::SpriteRenderer>();
    backdrop->size = {10, 17.78f};
    backdrop->color = {0.9f, 0.1f, 0.1f, 1};
    backdrop->backdrop = true;
    std::string error;
    auto fe = HeadlessFrontEnd(world, 800, 800, &error);
    ASSERT_TRUE(fe) << error;
    world.onRender = [&] { fe->Render(); };
    world.Frame(kStep);
    Frame f;
    ASSERT_TRUE(Shoot(*fe, "bars", &f));
    EXPECT_EQ(f.width, 800);
    for (int x : {10, 400, 790})
        EXPECT_LE(Distance(f.At(x, 400), {0.9f, 0.1f, 0.1f, 1}), 2) << "the backdrop at x " << x;
    backdrop->backdrop = false;
    ASSERT_TRUE(Shoot(*fe, "bars", &f));
    EXPECT_LE(Distance(f.At(10, 400), {0.2f, 0.4f, 0.6f, 1}), 2) << "a plain sprite stays in the design";
}

// The interface drawn straight through a painter, to count the pictures it makes.
class DrawnCanvas : public ::testing::Test, protected testing::SoftwareCanvas {
  protected:
    void SetUp() override {
        OpenCanvas(720, 1280);
        if (IsSkipped() || HasFatalFailure()) return;
        drawer = std::make_unique<SceneDrawer>(*painter);
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                                engine::Vector2 size) {
        auto* o = world.CreateObject(name, parent ? parent : &canvas->transform());
        o->transform().setPosition({at.x, at.y, 0});
        o->AddComponent<engine::UIRect>()->size = size;
        return o;
    }
    void Draw() {
        world.Frame(kStep);
        painter->BeginFrame();
        drawer->Draw(world, Viewport::Fit(720, 1280, 720, 1280));
        painter->EndFrame();
    }
    engine::World world;
    std::unique_ptr<SceneDrawer> drawer;
    engine::GameObject* canvas = nullptr;
};

TEST_F(DrawnCanvas, APanelPoppingUpMakesEachPictureOnceAtItsSizeAtRest) {
    engine::GameObject* panel = Element("Panel", nullptr, {360, 640}, {600, 700});
    panel->AddComponent<engine::Image>()->sprite = "frame";
    engine::GameObject* icon = Element("Icon", &panel->transform(), {360, 500}, {160, 160});
    icon->AddComponent<engine::Image>()->sprite = "coin";
    auto* animator = panel->AddComponent<engine::Animator>();
    Draw();
    ASSERT_EQ(painter->pictureRasterCount(), 2);
    animator->Play("Show");  // grows from 0.8 and overshoots while it fades in
    for (int i = 0; i < 30; ++i)
        Draw();
    EXPECT_EQ(painter->pictureRasterCount(), 2) << "stretched through the pop-up, never made again";
}

TEST_F(DrawnCanvas, ListRowsOutsideTheirViewMakeNothing) {
    engine::GameObject* view = Element("View", nullptr, {360, 640}, {600, 400});
    engine::GameObject* content = Element("Content", &view->transform(), {360, 640}, {600, 400});
    auto* scroller = view->AddComponent<engine::ScrollView>();
    scroller->content = &content->transform();
    for (int row = 0; row < 40; ++row) {
        engine::GameObject* o = Element("Row" + std::to_string(row), &content->transform(),
                                        {360, 480.0f + 100.0f * row}, {560, 90});
        o->AddComponent<engine::Image>()->sprite = "button:level" + std::to_string(row);
        o->AddComponent<engine::Text>()->text = std::to_string(row + 1);
    }
    Draw();
    EXPECT_LE(painter->pictureRasterCount(), 6) << "only the rows in view, and one beside each edge";
    EXPECT_LE(painter->textRasterCount(), 6);
    EXPECT_GE(painter->pictureRasterCount(), 4);
}

// A hidden bottle of four layers: the marks over slots 0..2, placed by the board half a layer high, are drawn
// on their own layers. Down the bottle's middle, each mark's rows lie inside the rows its layer covers, about
// their middle, and the layer above keeps its colour.
TEST(SceneDrawer, HiddenLayerMarksSitOnTheirOwnLayers) {
    engine::World world;
    MakeCamera(world);
    const std::array<engine::Color, 4> colours = {Hex("E53935FF"), Hex("43A047FF"), Hex("1E88E5FF"),
                                                  Hex("FDD835FF")};
    TestBottle b = MakeBottle(world, {0, 0, 0}, colours, 4);
    auto* signs = world.CreateObject("QuestionSign", b.rotation);
    for (int slot = 0; slot < 3; ++slot) {
        auto* mark =
            world.CreateObject("Question", &signs->transform())->AddComponent<engine::SpriteRenderer>();
        mark->sprite = "question";
        mark->size = {0.4f, 0.4f};
        mark->sortingOrder = 4;
        mark->liquidLayer = slot;
        mark->transform().setLocalPosition({0, -1.05f + 0.55f * static_cast<float>(slot) + 0.55f, 0});
    }
    std::string error;
    auto fe = HeadlessFrontEnd(world, 720, 1280, &error);
    ASSERT_TRUE(fe) << error;
    world.onRender = [&] { fe->Render(); };
    world.Frame(kStep);
    Frame f;
    ASSERT_TRUE(Shoot(*fe, "marks", &f));

    // Rows down the middle: which layer colour each shows (-1: none, the mark or the glass).
    std::vector<int> layerAt(static_cast<std::size_t>(f.height), -1);
    for (int y = 0; y < f.height; ++y)
        for (int i = 0; i < 4; ++i)
            if (Distance(f.At(360, y), colours[static_cast<std::size_t>(i)]) <= 40)
                layerAt[static_cast<std::size_t>(y)] = i;
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        int top = f.height, bottom = -1;  // the layer's rows, the mark's gap included
        for (int y = 0; y < f.height; ++y)
            if (layerAt[static_cast<std::size_t>(y)] == slot)
                top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GT(bottom - top, 20) << "the layer is drawn";
        int markTop = -1, markBottom = -1;
        for (int y = top; y <= bottom; ++y)
            if (layerAt[static_cast<std::size_t>(y)] != slot) {
                if (markTop < 0) markTop = y;
                markBottom = y;
            }
        ASSERT_GE(markTop, 0) << "the mark is on its layer";
        EXPECT_GT(markTop, top);
        EXPECT_LT(markBottom, bottom);
        const float middle = (top + bottom) / 2.0f, markMiddle = (markTop + markBottom) / 2.0f;
        EXPECT_NEAR(markMiddle, middle, (bottom - top) * 0.12f);
    }
}

// The win's shower covers the view at every window shape: 1.3 s in, pieces over its left and right halves and
// below the middle of a tall phone's view too, each a few pixels across at least.
TEST(SceneDrawer, TheWinShowerCoversTheViewAtEveryShape) {
    for (auto [w, h] : {std::pair{450, 800}, std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::World world;
        world.setScreenSize(engine::FitScreen(w, h).design);
        MakeCamera(world, {0, 0, 0, 1})->orthographicSize = 5.0f * h / w;
        auto* shower = world.CreateObject("WinCelebration")->AddComponent<engine::ParticleHolder>();
        shower->kind = engine::ParticleHolder::Kind::Confetti;
        shower->wholeView = true;
        std::string error;
        auto fe = HeadlessFrontEnd(world, w, h, &error);
        ASSERT_TRUE(fe) << error;
        world.Frame(kStep);
        shower->Play();
        for (int i = 0; i < static_cast<int>(1.3 / kStep); ++i)
            world.Frame(kStep);
        world.onRender = [&] { fe->Render(); };
        world.Frame(kStep);
        Frame f;
        ASSERT_TRUE(Shoot(*fe, "shower", &f));
        int lit[2][2] = {{0, 0}, {0, 0}};  // [upper, lower half][left, right half]
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                auto p = f.At(x, y);
                if (p[0] + p[1] + p[2] > 150) ++lit[y * 2 / f.height][x * 2 / f.width];
            }
        const int piece = w * h / 40000;  // a piece of about 0.2 x 0.1 units covers more than this
        for (int half = 0; half < 2; ++half) {
            EXPECT_GT(lit[0][half], 20 * piece) << "upper half, side " << half;
            EXPECT_GT(lit[1][half], 2 * piece) << "lower half, side " << half;
        }
    }
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
