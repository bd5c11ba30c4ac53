// The board and its controls as a thumb meets them, through the automation driver at real window shapes: the
// bottles scaled to the free band take the taps where they are drawn, a press on a bottle's top never
// opens the shop above it, and `controls` and `find` answer where every control takes presses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/ScratchDir.h"
#include "app/Driver.h"
#include "app/GameApp.h"

namespace decant::app {
namespace {

using nlohmann::json;

struct Drive {
    testsupport::ScratchDir dir{"thumb"};
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;

    Drive(int w, int h, int level) {
        Options o;
        o.command = "drive";
        o.scene = 2;
        o.windowWidth = w;
        o.windowHeight = h;
        o.dataDir = (dir / "data").string();
        std::string error;
        app = GameApp::Create(o, &error);
        EXPECT_TRUE(app) << error;
        if (!app) return;
        app->prefs().SetInt("current_Level_Index", level);
        app->Start();
        driver = std::make_unique<Driver>(*app);
        Do(R"({"op":"advance","seconds":0.5})");
        // From level 12 the prize wheel opens by itself at a launch: closed, the board is in play.
        if (Shown("SpinPanel")) {
            Do(R"({"op":"click","name":"CancleBtn"})");
            Do(R"({"op":"advance","seconds":1})");
        }
    }
    ~Drive() {
        driver.reset();
        app.reset();
    }
    json Do(const char* line) { return driver->Handle(line); }
    json Do(const json& cmd) { return driver->Handle(cmd.dump()); }
    json Bottles() {
        json out = json::array();
        const json all = Do(R"({"op":"controls"})");
        for (const json& c : all["controls"])
            if (c["name"].get<std::string>().rfind("Bottle_", 0) == 0) out.push_back(c);
        return out;
    }
    json TapAt(float x, float y) { return Do(json{{"op", "tap"}, {"x", x}, {"y", y}}); }
    int Layers(int i) { return Do(R"({"op":"state"})")["bottles"][i]["numberOfColorsInBottle"].get<int>(); }
    bool Shown(const std::string& name) { return Do(json{{"op", "find"}, {"name", name}})["active"] == true; }
};

TEST(ThumbLayout, OnATallPhoneTheBottlesGrowAndTakeTapsWhereTheyAreDrawn) {
    Drive d(1080, 2400, 1);
    ASSERT_TRUE(d.driver);
    const json bottles = d.Bottles();
    ASSERT_EQ(bottles.size(), 4u);
    // At the designed size a bottle's press area is 1.4 units of 72 pixels; the band of a 20:9 screen
    // has room for more.
    const float w = bottles[0]["rect"][2].get<float>();
    EXPECT_GT(w, 1.4f * 72 * 1.2f);
    // A press just outside the grown edge takes nothing; just inside it, the bottle is the pour's source,
    // and the pour goes to the bottle tapped just inside its far edge.
    const float x = bottles[0]["rect"][0].get<float>(), y = bottles[0]["rect"][1].get<float>();
    const float h = bottles[0]["rect"][3].get<float>();
    const json& target = bottles[2]["rect"];
    const float tx = target[0].get<float>() + target[2].get<float>() - 4, ty = target[1].get<float>() + 4;
    const int before = d.Layers(0);
    d.TapAt(x - 4, y + h / 2);
    d.TapAt(tx, ty);
    d.Do(R"({"op":"advance","seconds":2.5})");
    EXPECT_EQ(d.Layers(2), 0);
    d.TapAt(tx, ty);  // sets the empty bottle down again
    d.Do(R"({"op":"advance","seconds":0.5})");
    d.TapAt(x + 4, y + h / 2);
    d.Do(R"({"op":"advance","seconds":0.3})");
    d.TapAt(tx, ty);
    d.Do(R"({"op":"advance","seconds":2.5})");
    EXPECT_GT(d.Layers(2), 0);
    EXPECT_LT(d.Layers(0), before);
}

// The board of fourteen bottles (three rows) at the shapes where its top row came under the shop button.
class ThroughABottle : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ThroughABottle, APressOnABottlesTopLiftsItAndNeverOpensTheShop) {
    Drive d(GetParam().first, GetParam().second, 78);
    ASSERT_TRUE(d.driver);
    const json bottles = d.Bottles();
    ASSERT_GE(bottles.size(), 14u);
    const json shop = d.Do(R"({"op":"find","name":"clickOnShopbtn"})")["rect"];
    ASSERT_TRUE(shop.is_array());
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        const json& r = bottles[i]["rect"];
        const std::string name = bottles[i]["name"];
        // Each top corner, then the bottle set down again.
        for (float x : {r[0].get<float>() + 2, r[0].get<float>() + r[2].get<float>() - 2}) {
            d.TapAt(x, r[1].get<float>() + 2);
            EXPECT_FALSE(d.Shown("shop_panel")) << name;
            d.Do(R"({"op":"advance","seconds":0.3})");
            d.TapAt(x, r[1].get<float>() + 2);
            d.Do(R"({"op":"advance","seconds":0.3})");
        }
        EXPECT_GE(r[1].get<float>(), shop[1].get<float>() + shop[3].get<float>())
            << name << " under the shop";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThroughABottle, ::testing::Values(std::pair{450, 800}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST(ThumbLayout, ControlsListWhatAPressReachesAndFindAnswersItsRect) {
    Drive d(720, 1280, 1);
    ASSERT_TRUE(d.driver);
    json controls = d.Do(R"({"op":"controls"})")["controls"];
    auto named = [&](const std::string& name) {
        for (const json& c : controls)
            if (c["name"] == name) return c;
        return json();
    };
    // A control's press area is a thumb's square even where its picture is smaller.
    const json levels = named("openLevelList");
    ASSERT_TRUE(levels.is_object()) << controls.dump();
    EXPECT_EQ(levels["text"], "Levels");
    EXPECT_GE(levels["rect"][2].get<float>(), 96);
    EXPECT_GE(levels["rect"][3].get<float>(), 96);
    EXPECT_EQ(d.Do(R"({"op":"find","name":"openLevelList"})")["rect"], levels["rect"]);
    EXPECT_TRUE(named("Bottle_0").is_object());
    EXPECT_FALSE(named("Hint").is_object());  // not shown before level 3
    // Objects off the interface that are no bottle have no rect.
    EXPECT_TRUE(d.Do(R"({"op":"find","name":"Main Camera"})")["rect"].is_null());
    EXPECT_TRUE(d.Do(R"({"op":"find","name":"Hint"})")["rect"].is_null());

    // With the shop open, only the shop's controls take presses: nothing of the board under its shade.
    d.Do(R"({"op":"click","name":"clickOnShopbtn"})");
    d.Do(R"({"op":"advance","seconds":1})");
    controls = d.Do(R"({"op":"controls"})")["controls"];
    EXPECT_TRUE(named("closeSHopPanel").is_object()) << controls.dump();
    EXPECT_FALSE(named("openLevelList").is_object());
    EXPECT_FALSE(named("Bottle_0").is_object());
    for (const json& c : controls) {
        EXPECT_GE(c["rect"][2].get<float>(), 96) << c.dump();
        EXPECT_GE(c["rect"][3].get<float>(), 96) << c.dump();
    }
}

}  // namespace
}  // namespace decant::app
