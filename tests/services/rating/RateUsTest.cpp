/*
 * Checks both rating prompts: the first with its like, dislike and cancel buttons, the second with
 * five stars and a late button. An answer sends one analytics event carrying the prompt's number,
 * stores Rate, closes the panel, hides the blocked object and resumes the level. Liking or
 * disliking needs a network; without one a pop-up appears and the prompt stays open. The fixture
 * replaces the resume call with a recorder, and both prompts share the blocked object and the
 * background list.
 */
#include "services/rating/RateUs.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"
#include "common/PrefKeys.h"
#include "services/settings/ExternalLinks.h"

namespace decant::services::rating {
namespace {

namespace keys = common::keys;

class RateUsTest : public testing::ServiceWorldTest {
  protected:
    // Level 21 is stored before the panels are built and is the number that the resume call must
    // report. The prompts hold a pointer to backgrounds, so that list must live as long as they
    // do.
    void SetUp() override {
        store::Prefs::SetInt(keys::current_Level_Index, 21);
        backgrounds = {common::TubeBack{std::nullopt, 0, "background:plain"},
                       common::TubeBack{std::nullopt, 0, "background:sunset"}};
        engine::Transform* canvas = &MakeCanvas()->gameObject()->transform();
        blocked = world.CreateObject("Blocked", canvas);
        first = BuildRateUsPanel(world, canvas, 1, blocked);
        second = BuildRateUsPanel(world, canvas, 2, blocked);
        for (RateUs* r : {first.rateUs, second.rateUs}) {
            r->winningLogic.AddActiveBonus = [this](int level) { resumedWith.push_back(level); };
            r->gameScManger.shopBackgrounds = &backgrounds;
        }
        Frames(1);
    }
    void Open(RateUsPanel& prompt) {
        prompt.panel->SetActive(true);
        Frames(1);
    }
    // Counts stars by comparing their sprites with the gold one, so it sees what the player would
    // see and not what countStar says.
    int LitStars() const {
        int lit = 0;
        for (auto* star : second.rateUs->Stars)
            lit += star->sprite == second.rateUs->GoldStar ? 1 : 0;
        return lit;
    }
    // An event that was not sent gives an empty text, which matches neither "1" nor "2" and so
    // fails the comparison.
    std::string PanelOf(const std::string& event) const {
        const auto* e = analytics.Find(event);
        return e ? e->parameters.at("Panel") : "";
    }

    std::vector<common::TubeBack> backgrounds;
    engine::GameObject* blocked = nullptr;
    RateUsPanel first, second;
    std::vector<int> resumedWith;
};

// Four or five stars count as a like and open the store page; three or fewer count as a dislike
// and start a mail to support. Rate becomes 1 or 0 to match.
TEST_F(RateUsTest, StarsLightUpFreezeAndAnswerASecondLater) {
    struct Case {
        int stars;
        bool liked;
    };
    for (Case c : {Case{4, true}, Case{5, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(c.stars);
        // All cases use the same prompt, and an answer leaves its stars lit and its buttons
        // locked. Everything it changed is put back here, or the second case would start with a
        // prompt that takes no press.
        analytics.events.clear();
        device->ClearRecords();
        resumedWith.clear();
        second.rateUs->countStar = 0;
        for (auto* star : second.rateUs->Stars)
            star->sprite = "star";
        for (auto* button : second.rateUs->StarsButton)
            button->interactable = true;
        store::Prefs::DeleteKey(keys::Rate);
        blocked->SetActive(true);
        Open(second);

        Tap("StarsFilled_" + std::to_string(c.stars));
        EXPECT_EQ(LitStars(), c.stars);
        for (auto* button : second.rateUs->StarsButton)
            EXPECT_FALSE(button->interactable);
        Tap("StarsFilled_1");  // the choice is final
        EXPECT_EQ(LitStars(), c.stars);

        // Brings the prompt to the last frame before its delay ends: nothing may be sent or closed
        // yet, and the single frame after it triggers the whole answer.
        Frames(58);
        EXPECT_TRUE(second.panel->activeSelf());
        EXPECT_TRUE(analytics.events.empty());
        Frames(1);  // 1 s after the press
        EXPECT_FALSE(second.panel->activeSelf());
        EXPECT_FALSE(blocked->activeSelf());
        // Comparing the full list also proves that the level is resumed once and not twice,
        // although a second star was pressed.
        EXPECT_EQ(resumedWith, std::vector<int>{21});
        if (c.liked) {
            EXPECT_EQ(PanelOf("Rating_Pan_Like"), "2");
            EXPECT_EQ(device->urls, std::vector<std::string>{settings::StorePageUrl()});
            EXPECT_TRUE(device->mails.empty());
            EXPECT_EQ(store::Prefs::GetInt(keys::Rate, -1), 1);
        } else {
            EXPECT_EQ(PanelOf("Rating_Pan_Dislike"), "2");
            ASSERT_EQ(device->mails.size(), 1u);
            EXPECT_EQ(device->mails[0].address, settings::SupportMail());
            EXPECT_TRUE(device->urls.empty());
            EXPECT_EQ(store::Prefs::GetInt(keys::Rate, -1), 0);
        }
        EXPECT_EQ(analytics.events.size(), 1u);
    }
}

TEST_F(RateUsTest, AStarWithoutNetworkShowsThePopUpAndLeavesThePromptAsItWas) {
    device->SetNetworkReachable(false);
    Open(second);
    // Without a network the press is dropped before any star is lit or locked, so the player can
    // try again once online.
    Tap("StarsFilled_4");
    EXPECT_EQ(LitStars(), 0);
    EXPECT_EQ(second.rateUs->countStar, 0);
    for (auto* button : second.rateUs->StarsButton)
        EXPECT_TRUE(button->interactable);
    EXPECT_NE(world.Find("NoInternet"), nullptr);
    // 120 frames are 2 s, enough for the pop-up to go. The prompt must still be open then, which
    // shows that no delayed answer was started.
    Frames(120);
    EXPECT_EQ(world.Find("NoInternet"), nullptr);  // gone by itself
    EXPECT_TRUE(second.panel->activeSelf());
    EXPECT_TRUE(resumedWith.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_FALSE(store::Prefs::HasKey(keys::Rate));
}

// This prompt answers without the one-second wait of the stars. Cancelling works offline and
// stores 0, the same value as a dislike, so only the event name tells them apart. The rate of -1
// in the offline cases is not compared; they check that the key is missing.
TEST_F(RateUsTest, FirstPromptAnswers) {
    struct Case {
        const char* button;
        bool online;
        const char* event;  // nullptr: nothing sent, the prompt stays
        int rate;
    };
    for (Case c :
         {Case{"Like_1", true, "Rating_Pan_Like", 1}, Case{"Dislike_1", true, "Rating_Pan_Dislike", 0},
          Case{"Cancle_1", true, "Rating_Pan_Skip", 0}, Case{"Like_1", false, nullptr, -1},
          Case{"Dislike_1", false, nullptr, -1}, Case{"Cancle_1", false, "Rating_Pan_Skip", 0}}) {
        SCOPED_TRACE(std::string(c.button) + (c.online ? " online" : " offline"));
        analytics.events.clear();
        resumedWith.clear();
        store::Prefs::DeleteKey(keys::Rate);
        blocked->SetActive(true);
        device->SetNetworkReachable(c.online);
        Open(first);
        Tap(c.button);
        if (c.event) {
            EXPECT_EQ(PanelOf(c.event), "1");
            EXPECT_EQ(store::Prefs::GetInt(keys::Rate, -1), c.rate);
            EXPECT_EQ(resumedWith, std::vector<int>{21});
            EXPECT_FALSE(first.panel->activeSelf());
            EXPECT_FALSE(blocked->activeSelf());
        } else {
            EXPECT_NE(world.Find("NoInternet"), nullptr);
            EXPECT_TRUE(analytics.events.empty());
            EXPECT_FALSE(store::Prefs::HasKey(keys::Rate));
            EXPECT_TRUE(resumedWith.empty());
            EXPECT_TRUE(first.panel->activeSelf());
            EXPECT_TRUE(blocked->activeSelf());
        }
    }
}

// Only 1 and 2 are prompt numbers. Any of 0, 3 and 7 must leave the panel, the blocked object, the
// preference and the device untouched.
TEST_F(RateUsTest, AnUnknownVariantDoesNothingAtAll) {
    Open(first);
    blocked->SetActive(true);
    first.rateUs->Cancle(3);
    first.rateUs->Like(0);
    first.rateUs->Dislike(7);
    Frames(2);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_FALSE(store::Prefs::HasKey(keys::Rate));
    EXPECT_TRUE(resumedWith.empty());
    EXPECT_TRUE(first.panel->activeSelf());
    EXPECT_TRUE(blocked->activeSelf());
    EXPECT_TRUE(device->urls.empty());
    EXPECT_TRUE(device->mails.empty());
}

TEST_F(RateUsTest, SecondPromptShowsTheChosenBackgroundAndItsLaterButtonAfterTwoSeconds) {
    // The index has to be stored before the panel opens, since the background is already expected
    // right after activation, with no frame in between. Index 1 is the second entry, the sunset.
    store::Prefs::SetInt(keys::Selected_Back, 1);
    second.panel->SetActive(true);
    EXPECT_EQ(second.rateUs->Bg->sprite, "background:sunset");
    // The late button is hidden through frame 119 and appears with frame 120, which is 2 s at 60
    // frames a second.
    Frames(119);
    EXPECT_FALSE(second.rateUs->Later->activeSelf());
    Frames(1);
    EXPECT_TRUE(second.rateUs->Later->activeSelf());
    Tap("Later");
    EXPECT_EQ(PanelOf("Rating_Pan_Skip"), "2");
    EXPECT_FALSE(second.panel->activeSelf());
}

// The list has two entries, so index 9 is out of range and entry 0 is used instead of reading past
// the end.
TEST_F(RateUsTest, AStoredBackgroundOutsideTheListShowsTheFirst) {
    store::Prefs::SetInt(keys::Selected_Back, 9);
    Open(second);
    EXPECT_EQ(second.rateUs->Bg->sprite, "background:plain");
}

}  // namespace
}  // namespace decant::services::rating
