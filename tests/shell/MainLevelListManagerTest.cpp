#include "shell/MainLevelListManager.h"

#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "common/PrefKeys.h"
#include "shell/SceanLoader.h"

namespace decant::shell {
namespace {

levels::GameLevelSettings Catalogue(int levels) {
    levels::GameLevelSettings catalogue;
    for (int i = 1; i <= levels; ++i)
        catalogue.game_levels.emplace_back("Level " + std::to_string(i), 1, std::vector<levels::Bottle>{});
    return catalogue;
}

class MainLevelListManagerTest : public testing::ServiceWorldTest {
  protected:
    void Build(int levels) {
        catalogue = Catalogue(levels);
        world.RegisterScene(2, [this](engine::World& w) {
            w.CreateObject("GameScene");
            BuildSceanLoader(w);
            auto* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
            list = BuildLevelListPanel(w, &canvas->gameObject()->transform(), &catalogue);
        });
        world.LoadSceneNow(2);
        Frames(30);
    }
    void Open() {
        list.panel->SetActive(true);
        Frames(1);
    }

    levels::GameLevelSettings catalogue;
    LevelListPanel list;
};

TEST_F(MainLevelListManagerTest, SevenHundredSeventyLevelsGiveButtonsLabelledOneToSevenHundredSeventy) {
    Build(770);
    Open();
    const auto& buttons = list.manager->levelListButton;
    ASSERT_EQ(buttons.size(), 770u);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        engine::GameObject* b = buttons[k]->gameObject();
        std::string n = std::to_string(k + 1);
        ASSERT_EQ(b->name(), "startLevels_" + n);
        ASSERT_EQ(b->GetComponentInChildren<engine::Text>(true)->text, n);
        ASSERT_EQ(b->transform().GetChild(0)->gameObject().GetComponentInChildren<engine::Text>(true)->text,
                  n);
        ASSERT_FALSE(b->transform().GetChild(1)->gameObject().activeSelf()) << n;
        ASSERT_EQ(&b->transform().parent()->gameObject(), &list.manager->buttonsParrent->gameObject());
    }
}

TEST_F(MainLevelListManagerTest, ButtonsAreMadeOnceWhenTheListIsFirstShown) {
    Build(12);
    Frames(5);
    EXPECT_TRUE(list.manager->levelListButton.empty());
    Open();
    Tap("closeLevelButton");
    EXPECT_FALSE(list.panel->activeSelf());
    Open();
    EXPECT_EQ(list.manager->levelListButton.size(), 12u);
    EXPECT_EQ(list.manager->buttonsParrent->childCount(), 12);
}

TEST_F(MainLevelListManagerTest, TappingALevelStoresItAndReloadsTheGameSceneBehindTheFade) {
    Build(770);
    store::Prefs::SetInt(keys::current_Level_Index, 40);
    store::Prefs::SetInt(keys::DataIsSave, 1);
    Open();
    // The last level is reached by scrolling to the end of the list.
    list.scrollView->ScrollTo(list.scrollView->MaxOffset());
    Tap("startLevels_770");
    EXPECT_EQ(store::Prefs::GetInt(keys::current_Level_Index), 770);
    EXPECT_EQ(store::Prefs::GetInt(keys::DataIsSave), 1);  // the saved board stays
    engine::GameObject* before = world.Find("GameScene");
    Frames(44);
    EXPECT_EQ(world.Find("GameScene"), before);
    Frames(1);
    EXPECT_NE(world.Find("GameScene"), before);  // reloaded 0.75 s after the tap
}

TEST_F(MainLevelListManagerTest, ScrollingDragMovesTheListWithoutChoosingALevel) {
    Build(770);
    Open();
    engine::Vector2 start =
        list.manager->levelListButton[10]->gameObject()->GetComponent<engine::UIRect>()->Center();
    world.QueuePress(start);
    world.Frame(testing::kStep);
    world.QueueMove({start.x, start.y - 300});
    world.Frame(testing::kStep);
    world.QueueRelease({start.x, start.y - 300});
    world.Frame(testing::kStep);
    EXPECT_GT(list.scrollView->scrollOffset(), 250.0f);
    EXPECT_EQ(store::Prefs::HasKey(keys::current_Level_Index), false);
}

TEST_F(MainLevelListManagerTest, WithoutASceneTransitionTheChoiceIsStoredAndNothingLoads) {
    catalogue = Catalogue(3);
    auto* canvas = MakeCanvas();
    list = BuildLevelListPanel(world, &canvas->gameObject()->transform(), &catalogue);
    Open();
    list.manager->startLevels(3);
    Frames(60);
    EXPECT_EQ(store::Prefs::GetInt(keys::current_Level_Index), 3);
    EXPECT_FALSE(world.sceneLoadPending());
}

}  // namespace
}  // namespace decant::shell
