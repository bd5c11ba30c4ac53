// The level controller in a real game scene: set-up, the extra slot, labels, counting, the win, going on,
// the style change and bad stored values.

#include <algorithm>

#include "../board/BoardTestSupport.h"
#include "../reliability/BoardInvariants.h"

namespace decant::levels {

using common::Bottle;
using common::BottleStyle;
using common::kEmptySlotColor;
using common::Level;
using common::LiquidKey;
namespace {

using board::BottleController;
using board::testing::Board;
using board::testing::CatalogueWith;
using board::testing::DataWith;
using board::testing::MakeLevel;
namespace keys = common::keys;

// Layers are written bottom to top, so bottle 0 pours its blue first. There are only three reds
// and three blues, so no pour can complete a bottle and win the level by accident.
const Level kTwoColours = MakeLevel({"RB", "BR", "", "RB"}, 2);

// The numbers sit on the edges of the rule: 12 and 996 are the first and last hidden levels, 13 is
// no multiple of four, and 1000 is one but lies past the upper end. The catalogue holds 1000
// levels so that 1000 is a real level and is not pulled back into range.
TEST(LevleGeneartor, HiddenLevelsAreTheMultiplesOfFourFrom12To996) {
    const GameData data = DataWith(CatalogueWith(kTwoColours, 1, 1000));
    for (auto [number, hidden] : std::vector<std::pair<int, bool>>{
             {0, false}, {12, true}, {13, false}, {16, true}, {996, true}, {1000, false}}) {
        SCOPED_TRACE(number);
        Board board(data, number);  // 0: the level number is not stored
        EXPECT_EQ(board.levle->thisHidenLevel, hidden);
        for (BottleController* b : board.levle->bottles) {
            EXPECT_EQ(b->HidenMode, hidden);
            EXPECT_EQ(b->QuestionSign->activeSelf(), hidden);
        }
    }
}

// From level 7 the set-up puts a placeholder after the four authored bottles. It refuses pours
// until AddBottleGhost clears its ItsGhostBonus flag.
TEST(LevleGeneartor, ExtraSlotFromLevelSeven) {
    for (int number : {6, 7, 8}) {
        SCOPED_TRACE(number);
        Board board(kTwoColours, number);
        const bool extra = number >= 7;
        ASSERT_EQ(board.count(), extra ? 5 : 4);
        EXPECT_EQ(board.levle->current_levelBottlesNumber, board.count());
        // The layout is picked by the count that includes the placeholder, so the authored bottles
        // stand where a five-bottle board puts them. originalPosition has to match too, because
        // that is where a bottle rests after it is put back.
        const auto* slots = board.data.layouts.SlotsFor(board.count());
        for (int i = 0; i < board.count(); ++i) {
            EXPECT_FLOAT_EQ(board.bottle(i)->transform().position().x, (*slots)[static_cast<size_t>(i)].x);
            EXPECT_FLOAT_EQ(board.bottle(i)->originalPosition.x, (*slots)[static_cast<size_t>(i)].x);
        }
        // On level 6 the last bottle is the authored "RB" at index 3, which must not carry the
        // placeholder's flag or object.
        BottleController* last = board.bottle(board.count() - 1);
        EXPECT_EQ(last->ItsGhostBonus, extra);
        EXPECT_EQ(last->BonusObject->activeSelf(), extra);
        if (!extra) continue;
        EXPECT_EQ(last->numberOfColorsInBottle, 0);
        // A pour into the placeholder is refused with the shake.
        board.Tap(0);
        board.Tap(board.count() - 1);
        EXPECT_FALSE(board.bottle(0)->Active);
        EXPECT_TRUE(board.bottle(0)->bottle_Animator->GetBool("not_the_same"));
        // Using the extra bottle makes it an ordinary empty bottle that accepts pours.
        board.levle->AddBottleGhost();
        EXPECT_TRUE(board.levle->Add_bottle_used);
        EXPECT_FALSE(last->ItsGhostBonus);
        reliability::ExpectBoardInvariants(board.world, kTwoColours);
        // The refusal put bottle 0 down, so this tap lifts it afresh and the next one pours.
        board.Tap(0);
        board.Tap(board.count() - 1);
        EXPECT_TRUE(board.bottle(0)->Active);
        // The check has to wait for the end of the pour: while it runs, the target already counts
        // the moved layers and the source still holds them.
        board.Settle();
        reliability::ExpectBoardInvariants(board.world, kTwoColours);
    }
}

TEST(LevleGeneartor, LevelLabels) {
    // With 701 levels, level 700 still has a successor, yet its next label reads END: the label
    // goes by the number, not by the end of the catalogue. The win button carries on to "Level
    // 701".
    const GameData data = DataWith(CatalogueWith(kTwoColours, 1, 701));
    for (auto [number, next] :
         std::vector<std::pair<int, std::string>>{{1, "2"}, {699, "700"}, {700, "END"}}) {
        SCOPED_TRACE(number);
        Board board(data, number);
        EXPECT_EQ(board.levle->levelNumber->text, std::to_string(number));
        EXPECT_EQ(board.levle->levelNumberLast->text, next);
        EXPECT_EQ(board.levle->levelNumber_winPanel_button->text, "Level " + std::to_string(number + 1));
        EXPECT_EQ(board.levle->currentlevelNumberTemp, number);
    }
}

TEST(LevleGeneartor, WinOnTheLastNeededBottle) {
    // Level 2 of 3 opens the win screen; level 3, the last, the completion panel.
    for (int number : {2, 3}) {
        SCOPED_TRACE(number);
        std::vector<std::string> calls;
        Board board(DataWith(CatalogueWith(MakeLevel({"RB", "BBB", "RRR"}, 2), number, 3)), number);
        // One shared list records the order of the calls as well as their number. The hooks are in
        // place before the first tap, so a call made too early, at the first full bottle, would be
        // seen.
        LevelHooks& hooks = board.levle->hooks;
        hooks.deleteSave = [&] { calls.push_back("DelSave"); };
        hooks.winLevel = [&] { calls.push_back("win_level"); };
        hooks.completeGame = [&] { calls.push_back("CompleteGame"); };
        board.Tap(0);
        board.Tap(1);
        ASSERT_TRUE(board.RunUntil([&] { return board.bottle(1)->Full; }));
        EXPECT_EQ(board.levle->bottle_fulled, 1);
        EXPECT_TRUE(calls.empty());
        board.Tap(0);
        board.Tap(2);
        ASSERT_TRUE(board.RunUntil([&] { return board.bottle(2)->Full; }));
        const double won = board.world.time().time;
        EXPECT_EQ(board.levle->bottle_fulled, 2);
        EXPECT_EQ(calls, std::vector<std::string>{"DelSave"});  // at once
        EXPECT_TRUE(board.levle->Blocked->activeSelf());
        EXPECT_FALSE(board.levle->BackColorCheck());
        // The wait ends once a second call is there, yet three are expected below: the screen's
        // hook and the second DelSave come in the same frame.
        ASSERT_TRUE(board.RunUntil([&] { return calls.size() > 1; }));
        // Time moves in whole frames, so the 2.2 s delay can only be met to within about a step.
        EXPECT_NEAR(board.world.time().time - won, 2.2, 1.5 * board::testing::kStep);
        EXPECT_EQ(calls, (std::vector<std::string>{"DelSave", number == 3 ? "CompleteGame" : "win_level",
                                                   "DelSave"}));
    }
}

TEST(LevleGeneartor, ProgressBarAnimatesToTheShareOfFullBottles) {
    Board board(MakeLevel({"RB", "BBB", "RRR"}, 2));
    board.Tap(0);
    board.Tap(1);
    ASSERT_TRUE(board.RunUntil([&] { return board.bottle(1)->Full; }));
    // One full bottle of the two needed gives 1 / 2 = 0.5. PercentFilled takes the new share at
    // once, while the bar's fillAmount follows over the next frames.
    EXPECT_FLOAT_EQ(board.levle->PercentFilled, 0.5f);
    board.Frames(10);
    EXPECT_GT(board.levle->Filled->fillAmount, 0.0f);
    EXPECT_LT(board.levle->Filled->fillAmount, 0.5f);  // still rising
    board.Frames(30);
    EXPECT_FLOAT_EQ(board.levle->Filled->fillAmount, 0.5f);  // ends exactly on the share
}

TEST(LevleGeneartor, SavesBeforeAndAfterEveryPourAndAsksForAMoveOnlyWhenTheBoardIsIdle) {
    Board board(MakeLevel({"RB", "B", "GY", "YG"}, 2));
    // The object starts inactive, so finding it active later means the controller raised it.
    engine::GameObject* stalemate = board.world.CreateObject("StaleMate");
    stalemate->SetActive(false);
    board.levle->StaleMate = stalemate;
    int saves = 0, solverCalls = 0;
    board.levle->hooks.saveBoard = [&] { ++saves; };
    // The hook checks the board at the moment it is called: no bottle may be pouring, receiving or
    // waiting for its completion step. Returning false reports that no move is left, which raises
    // StaleMate.
    board.levle->hooks.solver = [&] {
        ++solverCalls;
        for (BottleController* b : board.levle->bottles)
            EXPECT_FALSE(b->Active || b->Set || b->notsave);
        return false;
    };
    board.Tap(0);
    board.Tap(1);
    EXPECT_EQ(saves, 1);  // with the history entry, before the move
    ASSERT_EQ(board.levle->_TwoColorSaver.size(), 1u);
    // The entry keeps source and target as they were before the pour, with 2 and 1 layers.
    // Afterwards they hold 1 and 2, so an entry taken too late would fail here.
    const TwoColorSaver& entry = board.levle->_TwoColorSaver.back();
    EXPECT_EQ(entry.bottleID, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(entry.colorBackArr[0].bottle.count, 2);
    EXPECT_EQ(entry.colorBackArr[1].bottle.count, 1);
    board.Settle();
    EXPECT_EQ(saves, 3);  // the end of the return, then the completion step
    EXPECT_EQ(solverCalls, 1);
    EXPECT_TRUE(stalemate->activeSelf());
    EXPECT_TRUE(board.levle->ShowingNoStep);
    stalemate->SetActive(false);  // closed: never raised again in this level load
    board.Tap(2);
    board.Tap(0);
    board.Settle();
    EXPECT_EQ(solverCalls, 1);
    EXPECT_FALSE(stalemate->activeSelf());
}

TEST(LevleGeneartor, GoingOnAdvancesTheLevelAndReloads) {
    for (int number : {1, 3}) {
        SCOPED_TRACE(number);
        int completed = 0;
        // In a catalogue of three, level 1 has a next level and level 3 has none, so the same call
        // ends in a reload the first time and in the completion hook the second.
        Board board(DataWith(CatalogueWith(kTwoColours, number, 3)), number);
        board.levle->hooks.completeGame = [&] { ++completed; };
        board.levle->Blocked->SetActive(true);
        board.levle->loadNextLevel();
        EXPECT_FALSE(board.levle->Blocked->activeSelf());
        board.Frames(70);  // the transition: fade, interstitial, load (1.05 s)
        if (number == 3) {
            EXPECT_EQ(store::Prefs::GetInt(keys::current_Level_Index), 10);
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(board.world.FindObjectOfType<LevleGeneartor>(), board.levle);  // no reload
        } else {
            EXPECT_EQ(store::Prefs::GetInt(keys::current_Level_Index), 2);
            // The reload builds a new controller, so it is looked up in the world; board.levle
            // belongs to the scene before it.
            auto* reloaded = board.world.FindObjectOfType<LevleGeneartor>();
            EXPECT_EQ(reloaded->currentlevelNumberTemp, 2);
        }
    }
}

TEST(LevleGeneartor, OkayJumpsToLevelTwenty) {
    // The catalogue has 25 levels so that 20 exists; a number above the end would be brought back
    // into range.
    Board board(DataWith(CatalogueWith(kTwoColours, 1, 25)), 1);
    board.levle->Okay();
    board.Frames(50);  // the fade (0.75 s)
    EXPECT_EQ(store::Prefs::GetInt(keys::openLevels), 771);
    EXPECT_EQ(board.world.FindObjectOfType<LevleGeneartor>()->currentlevelNumberTemp, 20);
}

TEST(LevleGeneartor, PouringLeavesTheCatalogueUnchanged) {
    Board board(MakeLevel({"RB", ""}, 1));
    board.Tap(0);
    board.Tap(1);
    board.Settle();
    EXPECT_EQ(board.Colors(0), "R");
    // Bottle 1 is the receiver: if the pour wrote through to the catalogue, it would show one
    // layer here and blue in slot 0.
    const Bottle& authored = board.data.levels.game_levels[0].numberOfBottlesOnlevel[1];
    EXPECT_EQ(authored.numberOfColorsInBottle, 0);
    EXPECT_EQ(authored.bottleColors[0], kEmptySlotColor);
    // The bottles hold their own state: the working copy stays as the level was set up.
    EXPECT_EQ(board.levle->m_currentLevel.numberOfBottlesOnlevel[1].numberOfColorsInBottle, 0);
    EXPECT_EQ(board.levle->m_currentLevel.numberOfBottlesOnlevel[1].bottleColors[0], kEmptySlotColor);
}

TEST(LevleGeneartor, BadStoredValuesAreLoggedAndPlayedSafely) {
    struct Case {
        const char* name;
        Level level;
        int number;
        // Stores the bad value, which has to be there before the set-up reads it; empty where the
        // level or its number is the bad value.
        std::function<void()> before;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"level number above the catalogue", kTwoColours, 50, {}, "50"},
        {"level number below 1", kTwoColours, -3, {}, "-3"},
        {"bottle style index", kTwoColours, 1, [] { store::Prefs::SetInt(keys::Selected_tube, 9); },
         "\"Selected_tube\" = 9"},
        {"background index", kTwoColours, 1, [] { store::Prefs::SetInt(keys::Selected_Back, -1); },
         "\"Selected_Back\" = -1"},
        {"cork index", kTwoColours, 1, [] { store::Prefs::SetInt(keys::Selected_Cork, 99); },
         "\"Selected_Cork\" = 99"},
        {"bottle count without a layout", MakeLevel({"RRRR"}, 1), 1, {}, "no bottle layout for 1 bottles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two copies of the level make the valid numbers 1 and 2, so 50 and -3 fall outside at
        // either end.
        Board board(DataWith({c.level, c.level}), c.number, c.before);
        ASSERT_GE(board.count(), 1);
        const auto mentions =
            std::count_if(board.warnings.begin(), board.warnings.end(),
                          [&](const std::string& w) { return w.find(c.logged) != std::string::npos; });
        // Exactly one warning may name the bad value: none would hide the problem, and one per
        // bottle would flood the log.
        EXPECT_EQ(mentions, 1) << (board.warnings.empty() ? "" : board.warnings.front());
        EXPECT_GE(board.levle->currentlevelNumberTemp, 1);
        EXPECT_LE(board.levle->currentlevelNumberTemp, 2);
        // A bad bottle style or cork index falls back to the first entry. The other cases store no
        // choice and use the first entry too, so the check holds for all of them.
        EXPECT_EQ(board.bottle(0)->fillamounts, board.data.settings.shopTubes[0].objectPrefab->fillamounts);
        EXPECT_EQ(board.bottle(0)->Cork->GetComponent<engine::SpriteRenderer>()->sprite,
                  "cork:" + board.data.settings.shopCork[0].prefabSprite);
    }
}

TEST(LevleGeneartor, StyleChangeKeepsEveryBottlesState) {
    Board board(MakeLevel({"RB", "BBB", "GYR", "RR"}, 3), 12);  // hidden, with the extra slot
    board.Tap(0);
    board.Tap(1);
    board.Settle();
    ASSERT_TRUE(board.bottle(1)->Full);
    struct Seen {
        std::array<engine::Color, 4> colors;
        int n, unlocked;
        bool full, ghost;
        float x, y;
    };
    std::vector<Seen> before;
    // These pointers are kept only to show that the bottles were replaced; after the switch they
    // are compared and not followed. The state to compare is copied by value into before.
    std::vector<BottleController*> old = board.levle->bottles;
    for (BottleController* b : old)
        before.push_back({{b->bottleColors[0], b->bottleColors[1], b->bottleColors[2], b->bottleColors[3]},
                          b->numberOfColorsInBottle,
                          b->unlockedColor,
                          b->Full,
                          b->ItsGhostBonus,
                          b->transform().position().x,
                          b->transform().position().y});
    // The choices are stored before the switch, which builds the new bottles from them.
    store::Prefs::SetInt(keys::Selected_tube, 1);
    store::Prefs::SetInt(keys::Selected_Cork, 2);
    board.levle->SwitchBottleInPlay();
    board.Frames(2);
    // Level 12 is at index 11, as the catalogue counts from 0.
    reliability::ExpectBoardInvariants(board.world, board.data.levels.game_levels[11]);
    ASSERT_EQ(board.count(), static_cast<int>(before.size()));
    const BottleStyle& slim = *board.data.settings.shopTubes[1].objectPrefab;
    for (int i = 0; i < board.count(); ++i) {
        SCOPED_TRACE(i);
        BottleController* b = board.bottle(i);
        EXPECT_NE(b, old[static_cast<size_t>(i)]);
        EXPECT_EQ(b->fillamounts, slim.fillamounts);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(LiquidKey(b->bottleColors[j]), LiquidKey(before[i].colors[j]));
        EXPECT_EQ(b->numberOfColorsInBottle, before[i].n);
        EXPECT_EQ(b->unlockedColor, before[i].unlocked);
        EXPECT_EQ(b->Full, before[i].full);
        EXPECT_EQ(b->Cork->activeSelf(), before[i].full);
        // The full bottle's tap area must be off on the new bottle as well, or it could be lifted
        // after the change.
        EXPECT_EQ(b->collider->enabled(), !before[i].full);
        EXPECT_EQ(b->ItsGhostBonus, before[i].ghost);
        EXPECT_FLOAT_EQ(b->transform().position().x, before[i].x);
        EXPECT_FLOAT_EQ(b->transform().position().y, before[i].y);
        // The liquid height comes from the new style's own table, indexed by the layer count: the
        // full bottle reads entry 4 and the placeholder entry 0.
        EXPECT_FLOAT_EQ(b->FillAmount(), slim.fillamounts[static_cast<size_t>(before[i].n)]);
        EXPECT_EQ(b->Cork->GetComponent<engine::SpriteRenderer>()->sprite,
                  "cork:" + board.data.settings.shopCork[2].prefabSprite);
    }
    // Rebuilding the corked bottle must not count it a second time.
    EXPECT_EQ(board.levle->bottle_fulled, 1);
    // The board plays on.
    board.Tap(3);
    board.Tap(0);
    board.Settle();
    reliability::ExpectBoardInvariants(board.world, board.data.levels.game_levels[11]);
    // Bottle 0 kept one red after the first pour and ends with two, so only one of bottle 3's two
    // reds moves on this hidden level.
    EXPECT_EQ(board.Colors(0), "RR");
}

}  // namespace
}  // namespace decant::levels
