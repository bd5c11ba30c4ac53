#ifdef DECANT_HAVE_SDL

#include "platform/sdl/SdlFrontEnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "../support/FrameRunner.h"
#include "../support/ScratchDir.h"
#include "SdlTestScene.h"
#include "platform/engine/UI.h"

namespace decant::sdl {
namespace {

using namespace testing;
using engine::Color;
using engine::Vector3;

using testsupport::kStep;

// World point to output pixel for the test camera at 720 x 1280 (10 units across, centred).
std::pair<int, int> Pixel(float x, float y) {
    float px = (x / 5.0f + 1) * 360.0f;
    float py = (1 - y / (5.0f * 1280.0f / 720.0f)) * 640.0f;
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

// The inside of the classic glass (world units, relative to the bottle's centre), as drawn.
constexpr float kInsideBottom = -1.22f, kInsideTop = 1.18f;
// Height inside the glass for an area fraction of the liquid (close enough for probes: layers are ~35 px).
float HeightAt(float fraction) {
    return kInsideBottom + (kInsideTop - kInsideBottom) * fraction;
}

class SdlFrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        camera = MakeCamera(world);
        FrontEndOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        o.audio = false;
        std::string error;
        fe = SdlFrontEnd::Create(world, o, &error);
        ASSERT_TRUE(fe) << error;
        world.onRender = [this] { fe->Render(); };
        shot = scratch / "shot.png";
    }
    void TearDown() override {
        // DECANT_SDL_SHOTS=DIR keeps each test's last frame, for a look at what the probes saw.
        if (const char* keep = std::getenv("DECANT_SDL_SHOTS"); keep && std::filesystem::exists(shot))
            std::filesystem::copy_file(
                shot,
                std::filesystem::path(keep) /
                    (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(shot);
    }
    Frame Draw() {
        world.Frame(kStep);
        Frame f;
        EXPECT_TRUE(Capture(*fe, shot, &f));
        return f;
    }
    testsupport::ScratchDir scratch{"sdl-test"};
    engine::World world;
    engine::Camera* camera = nullptr;
    std::unique_ptr<SdlFrontEnd> fe;
    std::filesystem::path shot;
};

const Color kRed = Hex("E53935FF"), kGreen = Hex("43A047FF"), kBlue = Hex("1E88E5FF"),
            kYellow = Hex("FDD835FF");
const Color kPurple = Hex("8E24AAFF"), kCyan = Hex("26C6DAFF");

TEST_F(SdlFrontEndTest, LayersShowTheirColoursWhereTheyBelong) {
    struct Case {
        float x;
        std::array<Color, 4> colours;
        int n;
    };
    const Case cases[] = {
        {-3.0f, {kRed, kGreen, kBlue, kYellow}, 4},
        {-1.0f, {kPurple, kCyan, kRed, kRed}, 2},
        {1.0f, {kBlue, kYellow, kPurple, kGreen}, 3},
        {3.0f, {kGreen, kRed, kRed, kRed}, 1},
    };
    for (auto& c : cases)
        MakeBottle(world, {c.x, 0, 0}, c.colours, c.n);
    Frame f = Draw();
    ASSERT_EQ(f.width, 720);
    const float bounds[5] = {0, kFill[1], kFill[2], kFill[3], kFill[4]};
    for (auto& c : cases) {
        for (int i = 0; i < c.n; ++i) {
            float mid = (bounds[i] + bounds[i + 1]) / 2;
            auto [px, py] = Pixel(c.x + 0.08f, HeightAt(mid));
            EXPECT_LE(Distance(f.At(px, py), c.colours[static_cast<size_t>(i)]), 45)
                << "bottle at x " << c.x << ", layer " << i;
        }
        // Above the liquid: no layer colour.
        auto [px, py] = Pixel(c.x + 0.08f, HeightAt(bounds[c.n] + 0.08f));
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(Distance(f.At(px, py), c.colours[static_cast<size_t>(i)]), 60)
                << "above the liquid at x " << c.x;
    }
}

TEST_F(SdlFrontEndTest, EmptyBottleShowsNoLiquid) {
    TestBottle b = MakeBottle(world, {0, 0, 0}, {kRed, kRed, kRed, kRed}, 0);
    // Colours left in the look must not show once it says the bottle is empty.
    b.look->layer[0] = kRed;
    b.look->layer[1] = kRed;
    Frame f = Draw();
    auto [bx, by] = Pixel(1.5f, 0);  // background beside the bottle
    auto background = f.At(bx, by);
    for (float frac : {0.06f, 0.15f, 0.3f, 0.5f, 0.8f}) {
        auto [px, py] = Pixel(0.08f, HeightAt(frac));
        auto p = f.At(px, py);
        EXPECT_GT(Distance(p, kRed), 100) << "fraction " << frac;
        // Only the faint glass over the background.
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(p[static_cast<size_t>(k)] - background[static_cast<size_t>(k)]), 40)
                << "fraction " << frac;
    }
}

TEST_F(SdlFrontEndTest, FullBottleWearsItsCork) {
    MakeBottle(world, {-1.5f, 0, 0}, {kGreen, kGreen, kGreen, kGreen}, 4);
    MakeBottle(world, {1.5f, 0, 0}, {kGreen, kGreen, kBlue, kBlue}, 2);
    Frame f = Draw();
    float corkY = kHeight / 2 + 0.1f;
    auto [fx, fy] = Pixel(-1.5f + 0.1f, corkY);
    auto corked = f.At(fx, fy);
    EXPECT_GT(corked[0], corked[1] + 50) << "a red cork on the full bottle";
    EXPECT_GT(corked[0], corked[2] + 50);
    auto [hx, hy] = Pixel(1.5f + 0.1f, corkY);
    auto open = f.At(hx, hy);
    EXPECT_LT(open[0], corked[0] - 60) << "no cork on the half-full bottle";
}

TEST_F(SdlFrontEndTest, TiltedSourceKeepsItsSurfaceLevelAndDrawsTheStream) {
    TestBottle source = MakeBottle(world, {-1.2f, 1.0f, 0}, {kBlue, kGreen, kRed, kYellow}, 4);
    TestBottle target = MakeBottle(world, {1.2f, -1.0f, 0}, {kYellow, kRed, kRed, kRed}, 1);
    // Mid-pour: turned 60 degrees clockwise about the right lip, the level from the classic curve at -60.
    Vector3 lip = source.rotation->TransformPoint({kWidth / 2, kHeight / 2 - 0.1f, 0});
    source.rotation->RotateAround(lip, {0, 0, -1}, 60);
    source.cork->SetActive(false);
    source.look->fill = 0.55f;
    source.look->ellipseHeight = 0;
    target.look->fill = 0.30f;
    auto* line = world.CreateObject("Line")->AddComponent<engine::LineRenderer>();
    Vector3 end{1.2f, -1.0f + 0.4f, 0};
    line->positions = {lip, end};
    line->startColor = line->endColor = kYellow;
    line->startWidth = line->endWidth = 0.12f;
    line->sortingOrder = 20;
    Frame f = Draw();

    // The stream: its middle shows the poured colour.
    auto [mx, my] = Pixel((lip.x + end.x) / 2, (lip.y + end.y) / 2);
    EXPECT_LE(Distance(f.At(mx, my), kYellow), 45);

    // The surface is level: across the tilted bottle, the top of the liquid sits on one screen row.
    auto isLiquid = [&](std::array<int, 3> p) {
        for (Color c : {kBlue, kGreen, kRed, kYellow})
            if (Distance(p, c) <= 40) return true;
        return false;
    };
    auto [x0, y0] = Pixel(-1.2f - 1.6f, 1.0f + 1.6f);
    auto [x1, y1] = Pixel(-1.2f + 1.4f, 1.0f - 1.6f);
    std::vector<int> tops;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            // The stream (which starts at the lip) is not part of the bottle.
            if (x > Pixel(lip.x, 0).first - 12) break;
            if (isLiquid(f.At(x, y))) {
                tops.push_back(y);
                break;
            }
        }
    }
    ASSERT_FALSE(tops.empty());
    int highest = *std::min_element(tops.begin(), tops.end());
    int onLevel =
        static_cast<int>(std::count_if(tops.begin(), tops.end(), [&](int y) { return y - highest <= 2; }));
    EXPECT_GE(onLevel, 30) << "columns whose liquid top is on the level row";
    // And the liquid has run down to the closed end, away from the lip.
    Vector3 bottom = source.rotation->TransformPoint({0, -kHeight / 2, 0});
    auto [bx, by] = Pixel(bottom.x, bottom.y);
    auto [lx, ly] = Pixel(lip.x, lip.y);
    long nearBottom = 0, nearLip = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1 && x < lx - 12; ++x)
            if (isLiquid(f.At(x, y))) {
                long db = (x - bx) * (x - bx) + (y - by) * (y - by),
                     dl = (x - lx) * (x - lx) + (y - ly) * (y - ly);
                (db < dl ? nearBottom : nearLip)++;
            }
    EXPECT_GT(nearBottom, 3 * nearLip);
}

TEST_F(SdlFrontEndTest, TiltCompensationBringsThePouringLiquidToTheLip) {
    // The same tilted bottle with and without the style's compensation for its angle.
    struct Case {
        float sarm;
        bool atLip;
    };
    for (const Case& c : {Case{1.0f, false}, Case{1.7f, true}}) {
        engine::World w;
        MakeCamera(w);
        FrontEndOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        o.audio = false;
        std::string error;
        auto front = SdlFrontEnd::Create(w, o, &error);
        ASSERT_TRUE(front) << error;
        w.onRender = [&] { front->Render(); };
        TestBottle b = MakeBottle(w, {0, 0, 0}, {kBlue, kBlue, kGreen, kYellow}, 4);
        b.cork->SetActive(false);
        Vector3 lip = b.rotation->TransformPoint({kWidth / 2, kHeight / 2 - 0.1f, 0});
        b.rotation->RotateAround(lip, {0, 0, -1}, 40);
        b.look->fill = 0.62f;
        b.look->tiltScale = c.sarm;
        b.look->surface = kGreen;  // the surface shows the top colour left
        w.Frame(kStep);
        Frame f;
        ASSERT_TRUE(Capture(*front, shot, &f));
        // Just inside the mouth, below its lower corner: the top layer left (the third, green) is the one
        // there.
        Vector3 mouth = b.rotation->TransformPoint({0.15f, kHeight / 2 - 0.2f, 0});
        auto [x, y] = Pixel(mouth.x, mouth.y);
        EXPECT_EQ(Distance(f.At(x, y), kGreen) <= 45, c.atLip) << "tilt scale " << c.sarm;
    }
}

TEST_F(SdlFrontEndTest, BadValuesAreSkippedNotDrawn) {
    const float nan = std::nanf("");
    TestBottle b = MakeBottle(world, {-2, 0, 0}, {kRed, kRed, kRed, kRed}, 4);
    b.look->fill = nan;
    b.look->tiltScale = 1e30f;
    b.look->surface = Color{nan, 0, 0, 1};
    TestBottle huge = MakeBottle(world, {2, 0, 0}, {kRed, kRed, kRed, kRed}, 4);
    huge.root->transform().setLocalScale({1e6f, 1e6f, 1});
    auto* odd = world.CreateObject("Odd")->AddComponent<engine::SpriteRenderer>();
    odd->sprite = "no-such-picture";
    odd->size = {-3, nan};
    auto* label = world.CreateObject("Label")->AddComponent<engine::TextLabel>();
    label->text = "x";
    label->fontSize = 1e9f;
    Frame f = Draw();
    EXPECT_EQ(f.width, 720);
    // The bottle with the unreadable level shows no liquid.
    auto [px, py] = Pixel(-2 + 0.08f, HeightAt(0.3f));
    EXPECT_GT(Distance(f.At(px, py), kRed), 100);
}

// The left edge of the bottle's glass on the row of the given world height: the first column that is not
// the backdrop.
int LeftEdge(const Frame& f, float y) {
    auto [x0, py] = Pixel(-2.5f, y);
    auto back = f.At(x0, py);
    for (int x = x0; x < f.width / 2 + 100; ++x) {
        auto p = f.At(x, py);
        if (std::abs(p[0] - back[0]) + std::abs(p[1] - back[1]) + std::abs(p[2] - back[2]) > 60) return x;
    }
    return -1;
}

TEST_F(SdlFrontEndTest, AnimatorSignalsBecomeShortAnimations) {
    TestBottle b = MakeBottle(world, {0, 0, 0}, {kRed, kGreen, kBlue, kYellow}, 4);
    auto* animator = b.root->AddComponent<engine::Animator>();
    int rest = LeftEdge(Draw(), 0);
    ASSERT_GT(rest, 0);
    // The refusal shake: a flag raised for one frame moves the bottle side to side for a moment.
    animator->SetBool("not_the_same", true);
    Draw();
    animator->SetBool("not_the_same", false);
    int moved = 0;
    for (int i = 0; i < 8; ++i)
        moved = std::max(moved, std::abs(LeftEdge(Draw(), 0) - rest));
    EXPECT_GE(moved, 3) << "the bottle shook";
    for (int i = 0; i < 30; ++i)
        world.Frame(kStep);
    EXPECT_EQ(LeftEdge(Draw(), 0), rest) << "and came back to rest";
    // The extra bottle growing in: small at first, full size a moment later.
    animator->SetTrigger("SizeUp");
    int early = LeftEdge(Draw(), 0);
    EXPECT_TRUE(early < 0 || early > rest + 10) << "not drawn, or narrower, as it starts to grow: " << early;
    for (int i = 0; i < 4; ++i)
        world.Frame(kStep);
    int growing = LeftEdge(Draw(), 0);
    EXPECT_GT(growing, rest) << "part grown";
    for (int i = 0; i < 30; ++i)
        world.Frame(kStep);
    EXPECT_EQ(LeftEdge(Draw(), 0), rest);
}

TEST_F(SdlFrontEndTest, RadialFillCoversItsShareClockwiseFromTwelve) {
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 5;
    auto* wheel = world.CreateObject("Wheel", &canvasObject->transform());
    wheel->transform().setLocalPosition({360, 640, 0});
    wheel->AddComponent<engine::UIRect>()->size = {400, 400};
    auto* image = wheel->AddComponent<engine::Image>();
    image->color = Color{1, 0, 0, 1};
    image->fillMethod = engine::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    Frame f = Draw();
    EXPECT_LE(Distance(f.At(360 + 100, 640 - 100), {1, 0, 0, 1}), 10) << "upper right quarter is filled";
    EXPECT_GT(Distance(f.At(360 - 100, 640 - 100), {1, 0, 0, 1}), 100) << "upper left is not";
    EXPECT_GT(Distance(f.At(360 + 100, 640 + 100), {1, 0, 0, 1}), 100) << "lower right is not";
}

TEST_F(SdlFrontEndTest, PressedButtonLooksPressed) {
    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* b = world.CreateObject("Accept", &canvasObject->transform());
    b->transform().setLocalPosition({360, 640, 0});
    b->AddComponent<engine::UIRect>()->size = {300, 120};
    b->AddComponent<engine::Image>()->color = Color{0.2f, 0.8f, 0.2f, 1};
    b->AddComponent<engine::Button>();
    Frame up = Draw();
    world.QueuePress({360, 640});
    Frame down = Draw();
    auto u = up.At(360, 640), d = down.At(360, 640);
    EXPECT_LT(d[1], u[1] - 15) << "darker while held";
    // Shrunk: the edge that was inside the button is background now.
    EXPECT_LE(Distance(up.At(360 + 148, 640), {0.2f, 0.8f, 0.2f, 1}), 10);
    EXPECT_GT(Distance(down.At(360 + 148, 640), {0.2f, 0.8f, 0.2f, 1}), 60);
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
