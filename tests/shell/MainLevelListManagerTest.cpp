/*
 * Builds the level list panel from a made-up catalogue and checks its buttons, its scrolling and
 * the choice of a level. Build registers and loads a small game scene that holds the scene
 * transition and the hidden panel; Open shows the panel and runs a frame, in which the buttons are
 * made or refreshed. Progress goes in through preferences written before Open. Input comes either
 * as taps by name or as queued pointer events, which take effect in the next frame. Level numbers
 * start at 1, while the button vector starts at 0.
 */
#include "shell/MainLevelListManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ShellTestSupport.h"
#include "common/PrefKeys.h"
#include "shell/SceanLoader.h"

namespace decant::shell {

namespace keys = common::keys;
namespace {

// The levels have no bottles, since the list needs only their number; a count of zero gives an
// empty catalogue.
common::GameLevelSettings Catalogue(int levels) {
    common::GameLevelSettings catalogue;
    for (int i = 1; i <= levels; ++i)
        catalogue.game_levels.emplace_back("Level " + std::to_string(i), 1, std::vector<common::Bottle>{});
    return catalogue;
}

class MainLevelListManagerTest : public testing::ServiceWorldTest {
  protected:
    // The scene builder runs again on every load of scene 2, so a reload replaces the objects and
    // refills the list member with the new panel. It captures the fixture and hands out a pointer
    // to the catalogue, so both have to stay alive as long as the world can load that scene.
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

    common::GameLevelSettings catalogue;
    LevelListPanel list;
};

TEST_F(MainLevelListManagerTest, SevenHundredSeventyLevelsGiveButtonsLabelledOneToSevenHundredSeventy) {
    Build(770);
    Open();
    const auto& buttons = list.manager->levelListButton;
    // A hard assertion, as the loop below relies on the count and its own checks would otherwise
    // fail hundreds of times.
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
    // Frames have passed with the panel hidden and no button exists yet: building waits for the
    // first showing.
    EXPECT_TRUE(list.manager->levelListButton.empty());
    Open();
    Tap("closeLevelButton");
    EXPECT_FALSE(list.panel->activeSelf());
    Open();
    EXPECT_EQ(list.manager->levelListButton.size(), 12u);
    // The parent's child count would reveal a second set of buttons even if the vector had been
    // refilled.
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
    // The object's address serves as the mark of the old scene. It is only compared, not followed,
    // because the reload destroys the object.
    engine::GameObject* before = world.Find("GameScene");
    // The delay of 0.75 s is 45 frames: after 44 the old scene must still stand, and the next
    // frame brings the new one.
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
    // Moving towards smaller y pushes the list up and so raises the offset. The press starts on
    // the button of level 11, which makes this a real test that a drag is not taken for a tap.
    world.QueueMove({start.x, start.y - 300});
    world.Frame(testing::kStep);
    world.QueueRelease({start.x, start.y - 300});
    world.Frame(testing::kStep);
    // The bound lies below the 300 dragged, leaving room for movement that does not reach the
    // list.
    EXPECT_GT(list.scrollView->scrollOffset(), 250.0f);
    EXPECT_EQ(store::Prefs::HasKey(keys::current_Level_Index), false);
}

TEST_F(MainLevelListManagerTest, ButtonsShowReachedCurrentAndUnreachedLevelsReadably) {
    Build(30);
    store::Prefs::SetInt(keys::current_Level_Index, 7);
    store::Prefs::SetInt(keys::openLevels, 12);
    Open();
    using S = MainLevelListManager::LevelState;
    // With level 7 current and levels open up to 12, the cases sit on the borders: 12 is still
    // reached, 13 is not, and 7 shows as current although it is also within the open range.
    const std::pair<int, S> expected[] = {{1, S::Reached},  {6, S::Reached},    {7, S::Current},
                                          {12, S::Reached}, {13, S::Unreached}, {30, S::Unreached}};
    for (auto [level, state] : expected) {
        engine::GameObject* b = list.manager->levelListButton[level - 1]->gameObject();
        LevelButtonLook look = LookOf(state);
        EXPECT_EQ(b->GetComponent<engine::Image>()->color, look.face) << level;
        auto* number = b->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
        EXPECT_EQ(number->color, look.number) << level;
        EXPECT_EQ(b->transform().GetChild(2)->gameObject().activeSelf(), state == S::Current) << level;
        // The face picture is white with a grey foot (0.78): the number reads on both ends of it.
        for (float shade : {1.0f, 0.78f}) {
            engine::Color face{look.face.r * shade, look.face.g * shade, look.face.b * shade, 1};
            EXPECT_GE(engine::Color::Contrast(number->color, face), 4.5f) << level << " at " << shade;
        }
    }
    EXPECT_NE(LookOf(S::Reached).face, LookOf(S::Unreached).face);

    // A later showing follows the progress made since.
    Tap("closeLevelButton");
    // Level 13 moves from unreached to current and level 7 from current to reached, so the buttons
    // kept from the first showing must be recoloured.
    store::Prefs::SetInt(keys::current_Level_Index, 13);
    store::Prefs::SetInt(keys::openLevels, 13);
    Open();
    EXPECT_EQ(list.manager->levelListButton[12]->gameObject()->GetComponent<engine::Image>()->color,
              LookOf(S::Current).face);
    EXPECT_EQ(list.manager->levelListButton[6]->gameObject()->GetComponent<engine::Image>()->color,
              LookOf(S::Reached).face);
}

TEST_F(MainLevelListManagerTest, OpensScrolledToTheCurrentLevel) {
    Build(770);
    // A level counts as shown when the centre of its button lies within the view's rectangle.
    auto shown = [&](int level) {
        auto* view = list.scrollView->gameObject()->GetComponent<engine::UIRect>();
        engine::Vector2 c =
            list.manager->levelListButton[level - 1]->gameObject()->GetComponent<engine::UIRect>()->Center();
        return view->Contains(c);
    };
    auto middle = [&](int level) {
        float y = list.manager->levelListButton[level - 1]
                      ->gameObject()
                      ->GetComponent<engine::UIRect>()
                      ->Center()
                      .y;
        return std::fabs(y - list.scrollView->gameObject()->GetComponent<engine::UIRect>()->Center().y);
    };
    store::Prefs::SetInt(keys::current_Level_Index, 400);
    Open();
    EXPECT_TRUE(shown(400));
    // Centring is checked with a tolerance, while the first and last levels are checked against
    // the ends of the scroll range, where the list cannot be centred any further.
    EXPECT_LT(middle(400), 130);
    Tap("closeLevelButton");
    store::Prefs::SetInt(keys::current_Level_Index, 770);
    Open();
    EXPECT_TRUE(shown(770));
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), list.scrollView->MaxOffset());
    Tap("closeLevelButton");
    store::Prefs::SetInt(keys::current_Level_Index, 2);
    Open();
    // Level 2 lies too near the top to be centred, so the offset stops at 0 and does not go
    // negative.
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), 0);
}

// Follows one flick through its phases by comparing offsets: at release, after half a second,
// after a whole second, and after a new press. The exact curve is left open; only the direction, a
// minimum distance and the slowing are fixed.
TEST_F(MainLevelListManagerTest, AFlickGlidesOnSlowsDownAndAPressCatchesIt) {
    Build(770);
    Open();
    engine::Vector2 p = list.scrollView->gameObject()->GetComponent<engine::UIRect>()->Center();
    world.QueuePress(p);
    world.Frame(testing::kStep);
    for (int i = 1; i <= 6; ++i) {  // 240 design pixels in a tenth of a second
        world.QueueMove({p.x, p.y - 40.0f * static_cast<float>(i)});
        world.Frame(testing::kStep);
    }
    // The release is at the last moved position, so the speed comes from the six moves: 40 pixels
    // a frame, or 2400 a second.
    world.QueueRelease({p.x, p.y - 240});
    world.Frame(testing::kStep);
    float released = list.scrollView->scrollOffset();
    EXPECT_GE(released, 240);
    Frames(30);
    float glided = list.scrollView->scrollOffset();
    EXPECT_GT(glided, released + 400);  // it went on by itself
    Frames(30);
    float later = list.scrollView->scrollOffset();
    EXPECT_GT(later, glided);
    // Both spans last 30 frames, so a shorter second distance means a lower speed.
    EXPECT_LT(later - glided, glided - released);  // and slows down
    world.QueuePress(p);
    world.Frame(testing::kStep);
    float caught = list.scrollView->scrollOffset();
    Frames(10);
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), caught);
    // Released where it was pressed, with no movement between, so there is no speed to glide on
    // and the old glide must not resume.
    world.QueueRelease(p);
    world.Frame(testing::kStep);
    Frames(10);
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), caught);  // a tap lets go without a glide
    EXPECT_FALSE(store::Prefs::HasKey(keys::current_Level_Index));
}

TEST_F(MainLevelListManagerTest, TheMouseWheelScrollsTheListUnderThePointer) {
    Build(770);
    Open();
    engine::Vector2 inside = list.scrollView->gameObject()->GetComponent<engine::UIRect>()->Center();
    // The wheel acts on what lies under the pointer, so the pointer is moved into the list before
    // the wheel turns.
    world.QueueMove(inside);
    world.QueueWheel(3);
    world.Frame(testing::kStep);
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), 3 * list.scrollView->wheelStep);
    world.QueueWheel(-1);
    world.Frame(testing::kStep);
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), 2 * list.scrollView->wheelStep);
    // From two steps down, ten steps up would give minus eight; the offset is held at 0.
    world.QueueWheel(-10);  // no further than the top
    world.Frame(testing::kStep);
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), 0);
    world.QueueMove({360, 60});  // over the header: not the list
    // Turned downwards on purpose: at the top an upward turn would leave the offset at 0 even if
    // the list had taken it.
    world.QueueWheel(2);
    world.Frame(testing::kStep);
    EXPECT_FLOAT_EQ(list.scrollView->scrollOffset(), 0);
}

// The panel is built straight into the fixture's world, with no BuildSceanLoader call, so
// startLevels finds no transition to ask. The level must still be stored.
TEST_F(MainLevelListManagerTest, WithoutASceneTransitionTheChoiceIsStoredAndNothingLoads) {
    catalogue = Catalogue(3);
    auto* canvas = MakeCanvas();
    list = BuildLevelListPanel(world, &canvas->gameObject()->transform(), &catalogue);
    Open();
    list.manager->startLevels(3);
    // Longer than the 45 frames a reload takes when there is a transition, so a late load would
    // show up.
    Frames(60);
    EXPECT_EQ(store::Prefs::GetInt(keys::current_Level_Index), 3);
    EXPECT_FALSE(world.sceneLoadPending());
}

}  // namespace
}  // namespace decant::shell
