// The game scene's interface at three window shapes: every panel opened in turn, checked for controls that
// overlap, anything outside the safe area and anything under the banner strip.

#include "app/LayoutCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "../support/FrameRunner.h"
#include "../support/ScratchDir.h"
#include "app/CentredRow.h"
#include "app/GameApp.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UI.h"

namespace decant::app {
namespace {

using testsupport::kStep;

namespace fs = std::filesystem;

struct Shape {
    int w, h;
    engine::SafeInsets insets{};  // a phone's cut-out and home indicator, design pixels
};

// A game and the scratch data folder it plays on (removed after the game).
struct ShapedGame {
    testsupport::ScratchDir dir{"layout"};
    std::unique_ptr<GameApp> app;
};

std::unique_ptr<ShapedGame> GameAt(Shape shape, int scene = 2, int level = 0) {
    auto game = std::make_unique<ShapedGame>();
    Options o;
    o.command = "drive";
    o.scene = scene;
    o.windowWidth = shape.w;
    o.windowHeight = shape.h;
    o.safeArea = shape.insets;
    o.dataDir = (game->dir / "data").string();
    std::string error;
    game->app = GameApp::Create(o, &error);
    EXPECT_TRUE(game->app) << error;
    if (!game->app) return game;
    if (level > 0) game->app->prefs().SetInt("current_Level_Index", level);
    game->app->Start();
    for (int i = 0; i < 120; ++i)
        game->app->Frame(kStep);
    return game;
}

// The panels of the scene: hidden interface objects of some size that hold a control.
std::vector<engine::GameObject*> HiddenPanels(engine::World& world) {
    std::vector<engine::GameObject*> panels;
    std::function<bool(engine::GameObject&)> hasButton = [&](engine::GameObject& o) {
        if (o.GetComponent<engine::Button>()) return true;
        for (engine::Transform* c : o.transform().children())
            if (hasButton(c->gameObject())) return true;
        return false;
    };
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        if (o.GetComponent<engine::ScrollView>()) return;
        auto* rect = o.GetComponent<engine::UIRect>();
        if (rect && !o.activeSelf() && rect->size.x >= 300 && rect->size.y >= 300 && hasButton(o))
            panels.push_back(&o);
        for (engine::Transform* c : o.transform().children())
            walk(c->gameObject());
    };
    for (auto& o : world.objects())
        if (!o->destroyed() && !o->transform().parent() && o->GetComponent<engine::Canvas>()) walk(*o);
    return panels;
}

// Shows the object and every hidden parent; answers what to hide again.
std::vector<engine::GameObject*> Open(engine::GameObject* o) {
    std::vector<engine::GameObject*> opened;
    for (engine::Transform* t = &o->transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) opened.push_back(&t->gameObject());
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        (*it)->SetActive(true);
    return opened;
}

// What the frame does before it draws: rows arranged for what they show.
void Settle(engine::World& world) {
    for (CentredRow* row : world.FindObjectsOfType<CentredRow>())
        row->Arrange();
}

std::string Report(const std::vector<LayoutFault>& faults) {
    std::string s;
    for (const auto& f : faults)
        s += "\n  " + f.what;
    return s;
}

engine::GameObject* Element(engine::World& world, const char* name, engine::Transform* parent,
                            engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->transform().setPosition({at.x, at.y, 0});
    o->AddComponent<engine::UIRect>()->size = size;
    return o;
}

TEST(LayoutCheck, APromptOverAButtonAndACountOverItsIconAreFaultsALabelOnItsPlateIsNot) {
    engine::World world;
    world.setScreenSize({720, 1280});
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Transform* root = &canvas->transform();
    engine::GameObject* shop = Element(world, "Shop", root, {630, 300}, {120, 120});
    shop->AddComponent<engine::Image>();
    shop->AddComponent<engine::Button>();
    engine::GameObject* icon = Element(world, "Icon", &shop->transform(), {630, 300}, {84, 84});
    icon->AddComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject* badge = Element(world, "Count", &shop->transform(), {672, 258}, {46, 46});
    badge->AddComponent<engine::Text>()->text = "3";
    engine::GameObject* plate = Element(world, "Plate", root, {300, 600}, {500, 120});
    plate->AddComponent<engine::Image>()->raycastTarget = false;
    Element(world, "Label", &plate->transform(), {300, 600}, {480, 100})->AddComponent<engine::Text>()->text =
        "Only pour water into the same color";
    const LayoutRules rules = LayoutRules::For({720, 1280});
    auto faults = CheckLayout(world, rules);
    ASSERT_EQ(faults.size(), 1u) << Report(faults);
    EXPECT_NE(faults[0].what.find("a text over a picture: Canvas/Shop/Count"), std::string::npos);

    badge->transform().setPosition({678, 252, 0});  // on the corner, clear of the icon
    plate->transform().setPosition({400, 300, 0});  // the prompt moved over the button
    faults = CheckLayout(world, rules);
    ASSERT_EQ(faults.size(), 2u) << Report(faults);  // the plate and its label
    for (const auto& f : faults)
        EXPECT_NE(f.what.find("over a control"), std::string::npos) << f.what;
}

// The thumb's rules on a small fixture: each case adds one thing to a clean screen (a 120-pixel button
// and a bottle clear of it) and names the fault it must raise, or none.
TEST(LayoutCheck, PressAreasAThumbCanHitApartFromEachOtherAndFromTheBottles) {
    struct Case {
        const char* what;
        std::function<void(engine::World&, engine::Transform*)> add;
        const char* fault;  // nullptr: none
    };
    auto button = [](engine::World& w, engine::Transform* root, const char* name, engine::Vector2 at,
                     engine::Vector2 size) {
        engine::GameObject* b = Element(w, name, root, at, size);
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
        return b;
    };
    auto bottle = [](engine::World& w, const char* name, engine::Vector3 at, float width) {
        engine::GameObject* o = w.CreateObject(name);
        o->transform().setPosition(at);
        o->AddComponent<engine::BoxCollider2D>()->size = {width, 2.8f};
    };
    const std::vector<Case> cases = {
        {"nothing more", [](engine::World&, engine::Transform*) {}, nullptr},
        // A 40-pixel picture still takes presses on a thumb's square about it.
        {"a small picture",
         [&](engine::World& w, engine::Transform* r) {
             button(w, r, "Small", {300, 100}, {40, 40});
         },
         nullptr},
        {"a button scaled below a thumb",
         [&](engine::World& w, engine::Transform* r) {
             button(w, r, "Shrunk", {300, 100}, {100, 100})->transform().setLocalScale({0.5f, 0.5f, 1});
         },
         "too small to tap: Canvas/Shrunk"},
        {"a neighbour 10 pixels off",
         [&](engine::World& w, engine::Transform* r) {
             button(w, r, "Near", {630 - 60 - 10 - 48, 300}, {96, 96});
         },
         "controls too close to tap apart"},
        {"a neighbour 20 pixels off",
         [&](engine::World& w, engine::Transform* r) {
             button(w, r, "Far", {630 - 60 - 20 - 48, 300}, {96, 96});
         },
         nullptr},
        {"a bottle under the button",
         [&](engine::World& w, engine::Transform*) {
             bottle(w, "Under", {3.8f, 3.6f, 0}, 1.4f);
         },
         "a bottle too close to a control: Under"},
        {"a bottle too narrow",
         [&](engine::World& w, engine::Transform*) {
             bottle(w, "Thin", {-3, 2, 0}, 1.0f);
         },
         "a bottle too narrow to tap: Thin"},
    };
    for (const Case& c : cases) {
        engine::World world;
        world.setScreenSize({720, 1280});
        auto* camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        camera->orthographicSize = 10.0f * 1280 / 720 / 2;  // 72 pixels a unit
        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Transform* root = &canvas->transform();
        button(world, root, "Shop", {630, 300}, {120, 120});
        bottle(world, "Clear", {0, -3, 0}, 1.4f);
        c.add(world, root);
        auto faults = CheckLayout(world, LayoutRules::For({720, 1280}));
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << c.what << Report(faults);
            continue;
        }
        ASSERT_FALSE(faults.empty()) << c.what;
        EXPECT_NE(faults[0].what.find(c.fault), std::string::npos) << c.what << Report(faults);
    }
}

class Layout : public ::testing::TestWithParam<Shape> {};

TEST_P(Layout, EveryPanelOfTheGameSceneFitsWithoutOverlaps) {
    auto game = GameAt(GetParam());
    ASSERT_TRUE(game->app);
    engine::World& world = game->app->world();
    const LayoutRules rules = LayoutRules::For(world);
    EXPECT_TRUE(CheckLayout(world, rules).empty())
        << "the board's interface:" << Report(CheckLayout(world, rules));
    EXPECT_TRUE(CheckContrast(world).empty()) << "the board's interface:" << Report(CheckContrast(world));

    // The mix armed: its cancel controls and its prompt join the board's interface.
    std::vector<engine::GameObject*> mix;
    for (const char* name : {"switchButton_0", "switchButton_1", "AnimSwitcher"})
        if (engine::GameObject* o = world.Find(name)) mix.push_back(o);
    ASSERT_EQ(mix.size(), 3u);
    for (auto* o : mix)
        o->SetActive(true);
    EXPECT_TRUE(CheckLayout(world, rules).empty()) << "mix armed:" << Report(CheckLayout(world, rules));
    for (auto* o : mix)
        o->SetActive(false);

    // States that show two parts at once: the level-2 prompt over the board, a prize over the wheel with
    // its spin-again button, the rating prompt over the win screen, bonus counts on their buttons.
    // "!name" hides what the state replaces.
    const std::vector<std::vector<const char*>> together = {
        {"StartTutorialPanel_0", "Texts"},
        {"SpinPanel", "RewardSpinBtn", "!SpinBtn", "WheelBonusRewImg"},
        {"winPanel", "RatePanel"},
        {"winPanel", "RatePanelSecond"},
        {"BonusTextIcon_0", "!BonusRewFlapIcon_0", "BonusTextIcon_1", "!BonusRewFlapIcon_1",
         "BonusTextIcon_2", "BonusTextIcon_3"}};
    // Their texts as a player would see them.
    world.Find("Texts")->GetComponent<engine::Text>()->text = "Only pour water into the same color";
    for (int i = 0; i < 4; ++i)
        world.Find("BonusText_" + std::to_string(i))->GetComponent<engine::Text>()->text = "9";
    for (const auto& names : together) {
        std::vector<engine::GameObject*> opened;
        std::string what;
        std::vector<engine::GameObject*> hidden;
        for (const char* name : names) {
            bool hide = name[0] == '!';
            engine::GameObject* o = world.Find(name + (hide ? 1 : 0));
            ASSERT_TRUE(o) << name;
            if (hide) {
                if (o->activeSelf()) hidden.push_back(o);
                o->SetActive(false);
                continue;
            }
            auto more = Open(o);
            opened.insert(opened.end(), more.begin(), more.end());
            what += std::string(" ") + name;
        }
        Settle(world);
        auto faults = CheckLayout(world, rules);
        EXPECT_TRUE(faults.empty()) << what << " shown:" << Report(faults);
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            (*it)->SetActive(false);
        for (auto* o : hidden)
            o->SetActive(true);
    }

    std::vector<engine::GameObject*> panels = HiddenPanels(world);
    EXPECT_GE(panels.size(), 10u);
    for (engine::GameObject* panel : panels) {
        if (panel->name() == "WheelBonusRewImg") continue;  // shows only over its wheel (checked above)
        std::vector<engine::GameObject*> opened = Open(panel);
        auto faults = CheckLayout(world, rules);
        EXPECT_TRUE(faults.empty()) << panel->name() << " open:" << Report(faults);
        auto unreadable = CheckContrast(world);
        EXPECT_TRUE(unreadable.empty()) << panel->name() << " open:" << Report(unreadable);
        for (auto* o : opened)
            o->SetActive(false);
    }
}

TEST_P(Layout, TheConsentPanelFitsAndEveryTextReads) {
    auto game = GameAt(GetParam(), 0);
    ASSERT_TRUE(game->app);
    engine::World& world = game->app->world();
    engine::GameObject* panel = world.Find("GDRPPanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    auto faults = CheckLayout(world, LayoutRules::For(world));
    EXPECT_TRUE(faults.empty()) << Report(faults);
    auto unreadable = CheckContrast(world);
    EXPECT_TRUE(unreadable.empty()) << Report(unreadable);
    // The check sees the consent's texts: a pale link caption would be reported.
    world.Find("PolicyOpenLabel")->GetComponent<engine::Text>()->color = engine::Color::White();
    EXPECT_EQ(CheckContrast(world).size(), 1u) << Report(CheckContrast(world));
}

// Every board size the catalogue has (4 to 16 bottles, with the extra slot from level 7 on): no bottle's
// press area meets another's or comes near a control's, and each is wide enough where its row has room.
TEST_P(Layout, EveryBoardSizeStaysClearOfTheControls) {
    for (int level : {1, 2, 8, 18, 29, 34, 43, 53, 63, 69, 78, 89, 98}) {
        auto game = GameAt(GetParam(), 2, level);
        ASSERT_TRUE(game->app);
        engine::World& world = game->app->world();
        Settle(world);
        auto faults = CheckLayout(world, LayoutRules::For(world));
        EXPECT_TRUE(faults.empty()) << "level " << level << ":" << Report(faults);
        // The mix armed: its cancel controls join the board's interface.
        for (const char* name : {"switchButton_0", "switchButton_1"})
            world.Find(name)->SetActive(true);
        faults = CheckLayout(world, LayoutRules::For(world));
        EXPECT_TRUE(faults.empty()) << "level " << level << ", mix armed:" << Report(faults);
    }
}

// The win screen's needle moves across its bar at every shape, never off it.
TEST_P(Layout, TheMultiplierNeedleRidesItsBar) {
    auto game = GameAt(GetParam());
    ASSERT_TRUE(game->app);
    engine::World& world = game->app->world();
    engine::GameObject* bar = world.Find("Multiply");
    ASSERT_TRUE(bar);
    Open(bar);
    engine::UI::AnchorPending(world);
    auto* slider = world.Find("SliderMover")->GetComponent<engine::Slider>();
    for (float v : {0.2f, 0.5f, 0.9f}) {
        slider->SetValue(v);
        const engine::Vector3 needle = world.Find("Needle")->transform().position();
        EXPECT_FLOAT_EQ(needle.y, bar->transform().position().y) << v;
        EXPECT_FLOAT_EQ(needle.x, 120 + 480 * v) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout,
                         ::testing::Values(Shape{450, 800}, Shape{720, 1280}, Shape{1080, 2400},
                                           Shape{1280, 720},
                                           // A notch at the top and a home indicator at the foot.
                                           Shape{1080, 2400, {110, 0, 70, 0}}),
                         [](const auto& info) {
                             const Shape& s = info.param;
                             return std::to_string(s.w) + "x" + std::to_string(s.h) +
                                    (s.insets == engine::SafeInsets{} ? "" : "_insets");
                         });

}  // namespace
}  // namespace decant::app
