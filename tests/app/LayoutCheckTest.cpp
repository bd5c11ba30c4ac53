// The game scene's interface at three window shapes: every panel opened in turn, checked for controls that
// overlap, anything outside the safe area and anything under the banner strip.

#include "app/LayoutCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/GameApp.h"
#include "platform/engine/UI.h"

namespace decant::app {
namespace {

namespace fs = std::filesystem;

struct Shape {
    int w, h;
};

std::unique_ptr<GameApp> GameAt(Shape shape, int scene = 2) {
    Options o;
    o.command = "drive";
    o.scene = scene;
    o.windowWidth = shape.w;
    o.windowHeight = shape.h;
    fs::path dir = fs::temp_directory_path() / ("decant-layout-" + std::to_string(shape.w) + "x" +
                                                std::to_string(shape.h) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    o.dataDir = dir.string();
    std::string error;
    auto app = GameApp::Create(o, &error);
    EXPECT_TRUE(app) << error;
    if (!app) return nullptr;
    app->Start();
    for (int i = 0; i < 120; ++i)
        app->Frame(1.0 / 60);
    return app;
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

std::string Report(const std::vector<LayoutFault>& faults) {
    std::string s;
    for (const auto& f : faults)
        s += "\n  " + f.what;
    return s;
}

class Layout : public ::testing::TestWithParam<Shape> {};

TEST_P(Layout, EveryPanelOfTheGameSceneFitsWithoutOverlaps) {
    auto app = GameAt(GetParam());
    ASSERT_TRUE(app);
    engine::World& world = app->world();
    const LayoutRules rules = LayoutRules::For(world.screenSize());
    EXPECT_TRUE(CheckLayout(world, rules).empty())
        << "the board's interface:" << Report(CheckLayout(world, rules));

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

    std::vector<engine::GameObject*> panels = HiddenPanels(world);
    EXPECT_GE(panels.size(), 10u);
    for (engine::GameObject* panel : panels) {
        std::vector<engine::GameObject*> opened = Open(panel);
        auto faults = CheckLayout(world, rules);
        EXPECT_TRUE(faults.empty()) << panel->name() << " open:" << Report(faults);
        for (auto* o : opened)
            o->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout,
                         ::testing::Values(Shape{450, 800}, Shape{720, 1280}, Shape{1080, 2400}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace decant::app
