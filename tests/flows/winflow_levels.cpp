// The win screen in a real game scene, from the won level to the next one loaded: the earned panel and the
// pay-out, the rating prompt levels, the second variant's fixed ad pay-out, and the bonus card.

#include "services/remote/Remote_Base.h"
#include "winflow_support.h"

namespace decant::economy {
namespace {

namespace keys = common::keys;
using store::Prefs;
using testing::Schedule;
using testing::WinFlow;

// Reads the object's own active flag, whatever its parents' state, so a control can be checked
// apart from the panel that holds it. A name that is not in the scene gives false.
bool ShownSelf(WinFlow& flow, const std::string& name) {
    engine::GameObject* o = flow.Find(name);
    return o && o->activeSelf();
}

// Changes the shared remote settings instance. Tests hand it to WinFlow as the setup step, or call
// it inside their own setup, so that the win screen finds the flag already set.
void SecondVariant() {
    services::remote::Remote_Base::GetInstance()->panel_result_v2 = true;
}

TEST(WinFlow, PlayableFromLevelToLevelWithTheInterstitialOnTheWay) {
    WinFlow flow(1);
    auto* confetti = flow.Find("WinCelebration")->GetComponent<engine::ParticleHolder>();
    // The level is won here by real taps on the board, so that the moment between the winning pour
    // and the panel can be observed.
    flow.board().Tap(1);
    flow.board().Tap(0);
    ASSERT_TRUE(flow.RunUntil([&] { return confetti->isPlaying(); }));
    // RunUntil stops as soon as the confetti plays, so this looks at the screen at the start of
    // the celebration.
    EXPECT_FALSE(flow.Shown("winPanel")) << "the celebration comes with the winning pour, before the panel";
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("winPanel"); }));
    // Still one play once the panel is up: opening the panel does not start the confetti again.
    EXPECT_EQ(confetti->playCount(), 1);
    EXPECT_FALSE(flow.hub->InGame);
    EXPECT_EQ(flow.Events("level_finish"), 1);
    // The next level is already unlocked at the win, before the player presses anything to go on.
    EXPECT_EQ(Prefs::GetInt(keys::openLevels, 0), 2);

    // Level 1 has neither card nor gift: the earned panel is there at once, under the bars' input block.
    EXPECT_TRUE(flow.Shown("EarnedPanel"));
    EXPECT_TRUE(flow.Shown("Multiply"));
    EXPECT_EQ(flow.TextOf("ClaimTxt"), "+10");
    EXPECT_EQ(flow.TextOf("levelNumber_winPanel_button"), "Level 2");
    EXPECT_TRUE(flow.Shown("Blocked"));
    // The block has to be gone before the button is tapped, as it covers the panel while the bars
    // run.
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));
    EXPECT_EQ(flow.TextOf("BarCardTxt"), "1/3");
    // Level 1 is the first of the three levels up to the first card, so the fill is 1/3. The
    // default of -1 makes a missing key fail.
    EXPECT_NEAR(Prefs::GetFloat(keys::Filled, -1), 1.0f / 3, 1e-6);

    ASSERT_TRUE(flow.Tap("NextLevelButton"));
    // The coins are paid within the press itself, while the interstitial comes later, between the
    // press and the reloaded scene.
    EXPECT_EQ(flow.Coins(), 10);
    EXPECT_FALSE(flow.Shown("EarnedPanel"));
    EXPECT_EQ(flow.interstitials, 0);
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(flow.interstitials, 1);
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 2);
    EXPECT_TRUE(flow.hub->InGame);
    EXPECT_FALSE(flow.Shown("winPanel"));

    // And on again from level 2.
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));
    EXPECT_EQ(flow.TextOf("BarCardTxt"), "2/3");
    ASSERT_TRUE(flow.Tap("NextLevelButton"));
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 3);
    // Ten for each of the two levels; the balance carries over the reload.
    EXPECT_EQ(flow.Coins(), 20);
    EXPECT_EQ(flow.interstitials, 2);
}

TEST(WinFlow, ASecondPressOnTheWayOnPaysOnce) {
    WinFlow flow(1);
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));
    // Called directly because the first press hides the earned panel, so a second tap could not
    // reach the button. A repeated call must neither pay again (20 coins) nor move on twice (level
    // 3).
    flow.win->LoadGame();
    flow.win->LoadGame();
    EXPECT_EQ(flow.Coins(), 10);
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 2);
}

TEST(WinFlow, RatingLevelsWaitForThePromptsAnswer) {
    // Levels 4, 31 and 101 bring the first prompt; 21, 71 and 131 bring the second. A stored rate
    // of 1 silences it, while 0 or no value lets it come. Levels 5, 30 and 70 sit right beside
    // prompt levels and must stay quiet.
    struct Case {
        int level;
        int rate;  // -1: not stored
        const char* prompt;
    };
    for (const Case& c : {Case{4, -1, "RatePanel"}, Case{4, 0, "RatePanel"}, Case{21, -1, "RatePanelSecond"},
                          Case{101, 0, "RatePanel"}, Case{131, -1, "RatePanelSecond"}, Case{4, 1, nullptr},
                          Case{5, -1, nullptr}, Case{31, -1, "RatePanel"}, Case{71, 0, "RatePanelSecond"},
                          Case{30, -1, nullptr}, Case{70, -1, nullptr}}) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.rate);
        WinFlow flow(c.level, [&] {
            if (c.rate >= 0) Prefs::SetInt(keys::Rate, c.rate);
        });
        flow.Win();
        // Long enough for the bars to finish where no prompt comes, so the absence of the Filled
        // key in the other cases really means that they are waiting.
        flow.Seconds(2);
        // The null test must come first: the && keeps a null prompt from reaching the std::string
        // constructor, which does not accept one.
        EXPECT_EQ(flow.Shown("RatePanel"), c.prompt && std::string(c.prompt) == "RatePanel");
        EXPECT_EQ(flow.Shown("RatePanelSecond"), c.prompt && std::string(c.prompt) == "RatePanelSecond");
        EXPECT_EQ(flow.Events("Rating_Pan_Open"), c.prompt ? 1 : 0);
        // Waiting: no bars ran and nothing of the rest of the screen is open.
        EXPECT_EQ(Prefs::HasKey(keys::Filled), !c.prompt);
        EXPECT_EQ(flow.Shown("EarnedPanel"), !c.prompt);
    }
}

TEST(WinFlow, ThePromptsAnswerResumesTheScreen) {
    WinFlow flow(4);
    flow.Win();
    ASSERT_TRUE(flow.Shown("RatePanel"));
    ASSERT_TRUE(flow.Tap("Cancle_1"));
    EXPECT_FALSE(flow.Shown("RatePanel"));
    // Dismissing stores 0, not 1, and by the table in the test above 0 still lets a later rating
    // level ask.
    EXPECT_EQ(Prefs::GetInt(keys::Rate, -1), 0);
    EXPECT_TRUE(flow.Shown("EarnedPanel"));
    // The Filled key appears only once the bars have run, so waiting for it proves that the answer
    // set the halted screen going again.
    ASSERT_TRUE(flow.RunUntil([&] { return Prefs::HasKey(keys::Filled); }, 2));
    ASSERT_TRUE(flow.Tap("NextLevelButton"));
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 5);
}

TEST(WinFlow, EarnedPanelsAdPaysTheNeedlesAmount) {
    WinFlow flow(5);
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));
    // The needle held at 0.5 for a frame shows 50; the ad button freezes it there.
    flow.needle->move1 = flow.needle->move2 = false;
    // Clearing move1 and move2 holds the needle where it is put. The separate flag move is left
    // alone, because the checks below watch the ad button clear it and a failed ad set it.
    flow.needle->SliderMover->SetValue(0.5f);
    // The amount text follows the slider on the next frame, so one must pass before it is read.
    flow.Frames(1);
    EXPECT_EQ(flow.TextOf("RewButText"), "+50");
    ASSERT_TRUE(flow.Tap("RewButton"));
    EXPECT_EQ(flow.Events("coin_multi_get"), 1);
    EXPECT_EQ(flow.rewarded->status_reward, RewardedManager::kEarnedPanel);
    EXPECT_FALSE(flow.needle->move);
    EXPECT_TRUE(flow.Shown("Multiply"));  // frozen, still shown
    // The notice has to be closed here and after each later request, or it would lie over the
    // buttons tapped next.
    flow.CloseNoVideoNotice();

    // A failed ad sets it swinging again; a second try that pays counts the claim up to 50.
    flow.rewarded->FailRewarded();
    EXPECT_TRUE(flow.needle->move);
    flow.CloseNoVideoNotice();  // the failure's notice
    flow.needle->move1 = flow.needle->move2 = false;
    flow.needle->SliderMover->SetValue(0.5f);
    flow.Frames(1);
    ASSERT_TRUE(flow.Tap("RewButton"));
    flow.CloseNoVideoNotice();
    flow.rewarded->GetReward();
    EXPECT_FALSE(flow.Shown("RewButton"));
    EXPECT_FALSE(flow.Shown("Multiply"));
    // Gives the claim text time to count up. Only the text changes: the balance stays at 0 until
    // the player goes on.
    flow.Seconds(0.6);
    EXPECT_EQ(flow.TextOf("ClaimTxt"), "+50");
    EXPECT_EQ(flow.Coins(), 0);  // the first variant waits for the player
    ASSERT_TRUE(flow.Tap("NextLevelButton"));
    // The needle's 50 replaces the basic 10 and is not added to it, which would give 60.
    EXPECT_EQ(flow.Coins(), 50);
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(flow.interstitials, 1);
}

// [SECTION] Second variant

TEST(WinFlow, SecondVariantPaysTheFixedAmountAfterTheAdAndGoesOnWithoutAnInterstitial) {
    WinFlow flow(5, SecondVariant);
    flow.Win();
    ASSERT_TRUE(flow.win->SecondVariant);
    EXPECT_FALSE(ShownSelf(flow, "LevelText"));
    const std::string word = flow.TextOf("Word");
    // The headline is picked from WinText, so the test accepts any entry of that list and prints
    // the word if it is not there.
    EXPECT_NE(std::find(flow.win->WinText.begin(), flow.win->WinText.end(), word), flow.win->WinText.end())
        << word;
    EXPECT_TRUE(flow.Shown("EarnedPanel2"));
    EXPECT_FALSE(flow.Shown("EarnedPanel"));
    EXPECT_FALSE(ShownSelf(flow, "NextLevelButton"));
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));

    ASSERT_TRUE(flow.Tap("RewButton2"));
    // Both variants ask for their ad under the same reward code. What differs is the pay-out: here
    // a fixed 160, with no needle involved.
    EXPECT_EQ(flow.rewarded->status_reward, RewardedManager::kEarnedPanel);
    EXPECT_EQ(flow.Events("reward_result_ran_2"), 1);
    flow.CloseNoVideoNotice();
    flow.rewarded->GetReward();
    EXPECT_TRUE(flow.win->loadAfterReward);
    EXPECT_FALSE(flow.Shown("RewButton2"));
    // 0.15 s and then 0.1 s more straddle the 0.2 s delay: nothing at 0.15, everything at 0.25.
    flow.Seconds(0.15);
    EXPECT_EQ(flow.Coins(), 0);  // not yet: the pay-out follows 0.2 s after the reward
    flow.Seconds(0.1);
    EXPECT_EQ(flow.Coins(), 160);
    flow.Seconds(0.3);
    EXPECT_EQ(flow.TextOf("ClaimTxt2"), "+160");
    // Nobody presses a button here: after this reward the screen goes on to the next level by
    // itself.
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(flow.interstitials, 0);
    // Watching the ad must not be counted as skipping it; the test below covers the press that is.
    EXPECT_EQ(flow.Events("skip_result_pan_2"), 0);
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 6);
}

TEST(WinFlow, SecondVariantWithoutTheAdPaysTenAndSaysSo) {
    WinFlow flow(5, SecondVariant);
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));
    // This control goes on without the ad: it pays the basic 10, is logged as a skip and, unlike
    // the ad's way on, leads through an interstitial.
    ASSERT_TRUE(flow.Tap("NextLevelButton2_1"));
    EXPECT_EQ(flow.Coins(), 10);
    EXPECT_EQ(flow.Events("skip_result_pan_2"), 1);
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(flow.interstitials, 1);
}

TEST(WinFlow, SecondVariantsAlternativeControlEveryThirdLevel) {
    // Level 5 against the unstored 2, and 8 against 5, are three ahead and get the alternative,
    // NextLevelButton2_1. Level 7 is two ahead and 12 is seven ahead, and neither gets it. Level 4
    // is three ahead of 1 and still gets the plain control. The stored number moves to the current
    // level only when the alternative is shown.
    struct Case {
        int level;
        int stored;  // "lastlvlnewbutton"; -1: not stored (reads 2)
        bool alternative;
        int storedAfter;
    };
    for (const Case& c : {Case{5, -1, true, 5}, Case{4, 1, false, 1}, Case{7, 5, false, 5},
                          Case{8, 5, true, 8}, Case{12, 5, false, 5}}) {
        SCOPED_TRACE(c.level);
        WinFlow flow(c.level, [&] {
            SecondVariant();
            // Keeps the rating prompt away. Without it level 4 would stop at the prompt and the
            // rest of the screen would not open.
            Prefs::SetInt(keys::Rate, 1);
            if (c.stored >= 0) Prefs::SetInt(keys::lastlvlnewbutton, c.stored);
        });
        flow.Win();
        EXPECT_EQ(ShownSelf(flow, "NextLevelButton2_1"), c.alternative);
        EXPECT_EQ(ShownSelf(flow, "NextLevelButton2_0"), !c.alternative);
        EXPECT_EQ(Prefs::GetInt(keys::lastlvlnewbutton, 2), c.storedAfter);
    }
}

// [SECTION] The bonus card

TEST(WinFlow, CardIsFreeUpToLevel16) {
    // Levels 16 and 17 are card levels and the gift list is empty, so the earned panel follows the
    // card with no gift boxes in between.
    WinFlow flow(16, {}, Schedule({16, 17}, {}));
    const int before = Prefs::GetInt(keys::Bonus_1, 0);
    flow.Win();
    EXPECT_FALSE(flow.Shown("EarnedPanel"));  // the card comes first
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 2));
    EXPECT_FALSE(flow.Shown("Blocked"));
    EXPECT_TRUE(flow.Shown("Claim"));
    EXPECT_FALSE(flow.Shown("Claim_1"));
    EXPECT_FALSE(flow.Shown("LoseIt"));
    EXPECT_EQ(flow.TextOf("CountBonusText"), "+1");
    ASSERT_TRUE(flow.Tap("Claim"));
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_1, 0), before + 1);
    EXPECT_FALSE(flow.Shown("AddBonusMenu"));
    EXPECT_TRUE(flow.Shown("NextBonusPanel"));
    EXPECT_TRUE(flow.Shown("EarnedPanel"));
    // The free claim grants the bonus without asking for an advert, so no reward code is pending.
    EXPECT_EQ(flow.rewarded->status_reward, RewardedManager::kNone);
}

TEST(WinFlow, CardFromLevel17WantsAnAdOrIsGivenUp) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        // The same schedule as in the test above, one level further, so the limit of 16 is the
        // only thing that changes.
        WinFlow flow(17, {}, Schedule({16, 17}, {}));
        const int before = Prefs::GetInt(keys::Bonus_1, 0);
        flow.Win();
        ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 2));
        EXPECT_FALSE(flow.Shown("Claim"));
        EXPECT_TRUE(flow.Shown("Claim_1"));
        EXPECT_TRUE(flow.Shown("LoseIt"));
        if (watch) {
            ASSERT_TRUE(flow.Tap("Claim_1"));
            EXPECT_EQ(flow.Events("gift_get_ad"), 1);
            EXPECT_EQ(flow.rewarded->status_reward, RewardedManager::kBonusCard);
            // The dispatcher holds the bonus type and count while the ad runs; GetReward below
            // grants the card from this request.
            EXPECT_EQ(flow.rewarded->Type, kMix);
            EXPECT_EQ(flow.rewarded->Count, 1);
            flow.CloseNoVideoNotice();
            EXPECT_TRUE(flow.Shown("AddBonusMenu"));  // until the ad pays
            // Asking for the ad grants nothing yet; the bonus grows only when the reward is
            // reported.
            EXPECT_EQ(Prefs::GetInt(keys::Bonus_1, 0), before);
            flow.rewarded->GetReward();
            EXPECT_EQ(Prefs::GetInt(keys::Bonus_1, 0), before + 1);
        } else {
            ASSERT_TRUE(flow.Tap("LoseIt"));
            EXPECT_EQ(flow.Events("Gift_lose_it"), 1);
            EXPECT_EQ(Prefs::GetInt(keys::Bonus_1, 0), before);
        }
        EXPECT_FALSE(flow.Shown("AddBonusMenu"));
        EXPECT_TRUE(flow.Shown("EarnedPanel"));
        // Both ways out of the card lead back to the normal pay-out: 10 coins, whether the bonus
        // was taken or given up.
        ASSERT_TRUE(flow.Tap("NextLevelButton"));
        EXPECT_EQ(flow.Coins(), 10);
    }
}

TEST(WinFlow, CorkRecordGrantsCode7AndOnlyTheFirstRecordOfALevelCounts) {
    WinFlow flow(5, {}, [](common::GeneralGameSettings& s) {
        // Two records share level 5, and their order matters: the cork comes first and must win,
        // while the second must have no effect.
        s.Number_count = {{5, 1, common::NumberBonus::BonusType::NewCork},
                          {5, 3, common::NumberBonus::BonusType::Return}};
        // No gift levels, so that only the card follows the win.
        s.N_LevelToGetCoins.clear();
    });
    const int backSteps = Prefs::GetInt(keys::Bonus_3, 0);
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 2));
    EXPECT_EQ(flow.win->TypeBonus, kNewCork);
    // The bonus code also serves as the index into the card's pictures, so the codes and the order
    // of that collection have to stay in step.
    EXPECT_EQ(flow.board().bonus->BonusSprite->sprite, flow.board().bonus->BonusSpriteCollections[kNewCork]);
    ASSERT_TRUE(flow.Tap("Claim"));
    EXPECT_EQ(Prefs::GetInt(keys::openCork, 0), 2);  // read absent as the shop does (1), then one more
    // Unchanged, which shows that the second record of the level was not paid as well.
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3, 0), backSteps);
}

TEST(WinFlow, LastLevelShowsTheCompletionPanel) {
    // The last argument ends the catalogue at level 3, which makes this win the final one.
    WinFlow flow(3, {}, {}, 3);
    flow.Win();
    EXPECT_TRUE(flow.Shown("win_all_panel"));
    EXPECT_FALSE(flow.Shown("winPanel"));
    EXPECT_EQ(flow.Events("level_finish"), 1);
    // Going on from there resumes at level 10 (beyond this short catalogue, so the test stops here).
    ASSERT_TRUE(flow.Tap("openMainMenu"));
    // The index jumps to 10 instead of going on to 4.
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 10);
}

}  // namespace
}  // namespace decant::economy
