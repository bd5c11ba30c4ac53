// Interface anchors on a screen taller than the 1280 design pixels the scenes are laid out in.

#include <gtest/gtest.h>

#include "../support/FrameRunner.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/World.h"

namespace decant::engine {
namespace {

using testsupport::kStep;

float Y(GameObject* o) {
    return o->GetComponent<UIRect>()->Center().y;
}

TEST(Anchor, ATallScreenMovesEachObjectToItsEdgeAndChildrenFollow) {
    World world;
    world.setScreenSize({720, 1600});  // 320 design pixels more than the layout
    struct Case {
        Anchor anchor;
        float layoutY, wantY;
    };
    // The extra height is 1600 - 1280 = 320. Top keeps its place, Middle moves by half of it (640
    // + 160 = 800) and Bottom by the whole (1080 + 320 = 1400). Inherit directly under the canvas
    // acts like Top.
    const Case cases[] = {
        {Anchor::Inherit, 100, 100},
        {Anchor::Top, 100, 100},
        {Anchor::Middle, 640, 800},
        {Anchor::Bottom, 1080, 1400},
    };
    // The anchors are set after UiObject has placed the objects, so the shift has to wait for
    // EndBuild. The checks that follow run without a frame in between.
    world.BeginBuild();
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    std::vector<std::pair<GameObject*, GameObject*>> made;
    for (const Case& c : cases) {
        GameObject* o = UiObject(world, "o", &canvas->transform(), {360, c.layoutY}, {100, 100});
        o->GetComponent<UIRect>()->anchor = c.anchor;
        // The child's anchor is left at its default, so it moves with its parent and stays 10
        // below it: under the Bottom object 1090 becomes 1410.
        GameObject* child = UiObject(world, "child", &o->transform(), {360, c.layoutY + 10}, {50, 50});
        made.push_back({o, child});
    }
    // A full-screen shade grows over the whole height; what it holds keeps to the middle unless told.
    GameObject* shade = UiObject(world, "shade", &canvas->transform(), {360, 640}, {720, 1280});
    // No anchor is set on the card, so it moves with the shade's middle from 640 to 800, while the
    // Top object below keeps its 110 from the upper edge.
    GameObject* card = UiObject(world, "card", &shade->transform(), {360, 640}, {600, 600});
    GameObject* top = UiObject(world, "top", &shade->transform(), {360, 110}, {100, 100});
    top->GetComponent<UIRect>()->anchor = Anchor::Top;
    world.EndBuild();

    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_FLOAT_EQ(Y(made[i].first), cases[i].wantY) << i;
        EXPECT_FLOAT_EQ(Y(made[i].second), cases[i].wantY + 10) << i;
    }
    EXPECT_FLOAT_EQ(Y(shade), 800);
    EXPECT_FLOAT_EQ(shade->GetComponent<UIRect>()->ScaledSize().y, 1600);
    EXPECT_FLOAT_EQ(Y(card), 800);
    EXPECT_FLOAT_EQ(Y(top), 110);

    // Anchored once: another build leaves them where they are; later objects take their places too.
    world.BeginBuild();
    world.EndBuild();
    // A second shift by 320 would put this object at 1720.
    EXPECT_FLOAT_EQ(Y(made[3].first), 1400);
    // Made outside a build, this object is placed by the next frame: 1200 + 320 = 1520.
    GameObject* late = UiObject(world, "late", &canvas->transform(), {360, 1200}, {100, 50});
    late->GetComponent<UIRect>()->anchor = Anchor::Bottom;
    world.Frame(kStep);
    EXPECT_FLOAT_EQ(Y(late), 1520);
}

TEST(Anchor, APlacedCopyStaysWhereItWasPutAndTheDesignShapeMovesNothing) {
    World world;
    world.setScreenSize({720, 1600});
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Template coin{"Coin", [](GameObject& root) { root.AddComponent<UIRect>()->anchor = Anchor::Bottom; }};
    // The Bottom anchor would carry the copy to 1220; the position passed here has to win over it.
    GameObject* copy = world.Instantiate(coin, {300, 900, 0}, 0, &canvas->transform());
    world.Frame(kStep);
    EXPECT_FLOAT_EQ(Y(copy), 900) << "a position given in screen space is kept";

    World design;  // 720 x 1280
    GameObject* c2 = design.CreateObject("Canvas");
    c2->AddComponent<Canvas>();
    GameObject* bottom = UiObject(design, "b", &c2->transform(), {360, 1080}, {100, 100});
    bottom->GetComponent<UIRect>()->anchor = Anchor::Bottom;
    // At the design height the extra is 0, so even a Bottom anchor adds nothing.
    design.Frame(kStep);
    EXPECT_FLOAT_EQ(Y(bottom), 1080);
}

}  // namespace
}  // namespace decant::engine
