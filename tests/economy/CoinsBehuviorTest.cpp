/*
 * Checks the coin balance kept in the preference store and the on-screen count that follows a
 * change. AddCoins and SpendCoins write the new balance under Coins and leave the old one under
 * last_coins; GetCoins then runs a half-second count from old to new on one of two text counters,
 * chosen by the InGame callback. The change therefore has to come before GetCoins. Other tests
 * cover the range limits, both in the wallet's arithmetic and in ClampStoredWallet, which works on
 * the stored values directly.
 */
#include "economy/CoinsBehuvior.h"
#include "economy/WalletRange.h"

#include <gtest/gtest.h>

#include "../store/StoreTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../support/FrameRunner.h"
#include "common/PrefKeys.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::economy {
namespace {

using store::Prefs;
namespace keys = common::keys;
using testsupport::kStep;

class CoinsBehuviorTest : public ::testing::Test {
  protected:
    CoinsBehuviorTest() {
        wallet = world.CreateObject("CoinsBehuvior")->AddComponent<CoinsBehuvior>();
        wallet->coinTextGame = world.CreateObject("coinTextGame")->AddComponent<engine::Text>();
        wallet->coinTextWin = world.CreateObject("coinTextWin")->AddComponent<engine::Text>();
        // The callback reads the fixture's flag at the time of the call, so a test can switch to
        // the win screen after construction by setting inGame to false.
        wallet->gameScManger.InGame = [this] { return inGame; };
        world.Frame(kStep);
    }
    // The counter's text after each of `frames` frames.
    std::vector<std::string> Shown(engine::Text* counter, int frames) {
        // The frame runs before the text is read, so the first entry is the text one frame after
        // the call, not the text on entry.
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            world.Frame(kStep);
            out.push_back(counter->text);
        }
        return out;
    }

    store::ScopedPrefStore prefs;
    engine::World world;
    CoinsBehuvior* wallet = nullptr;
    bool inGame = true;
};

TEST_F(CoinsBehuviorTest, SpendingNeedsTheWholePriceAndAlwaysMovesLastCoins) {
    struct Case {
        int balance, price;
        bool affordable;
        int after;
    };
    for (const Case c : {Case{150, 150, true, 0}, Case{150, 151, false, 150}, Case{0, 0, true, 0},
                         Case{200, 100, true, 100}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.price));
        Prefs::SetInt(keys::Coins, c.balance);
        // No case expects -1, so the check below proves that SpendCoins wrote the key. With 150
        // coins and a price of 151 the balance stays 150, yet last_coins still becomes 150.
        Prefs::SetInt(keys::last_coins, -1);
        EXPECT_EQ(wallet->CheckSpend(c.price), c.affordable);
        wallet->SpendCoins(c.price);
        EXPECT_EQ(Prefs::GetInt(keys::Coins, -1), c.after);
        EXPECT_EQ(Prefs::GetInt(keys::last_coins, -1), c.balance);
        EXPECT_EQ(wallet->CoinsValue(), c.after);
    }
}

TEST_F(CoinsBehuviorTest, CheckSpendOfNothingIsTrueForAnEmptyWallet) {
    // With no key stored the balance counts as 0, which covers a price of 0 but not a price of 1.
    EXPECT_FALSE(Prefs::HasKey(keys::Coins));
    EXPECT_TRUE(wallet->CheckSpend(0));
    EXPECT_FALSE(wallet->CheckSpend(1));
}

// A count-up started over a running one goes on from the figure shown: a spend then a win within half a
// second runs down to the final balance, never below it and back up.
TEST_F(CoinsBehuviorTest, AnOverlappingCountGoesOnFromTheShownFigureOneWay) {
    Prefs::SetInt(keys::Coins, 250);
    wallet->SpendCoins(100);
    wallet->GetCoins();  // 250 -> 150
    std::vector<std::string> shown = Shown(wallet->coinTextGame, 10);
    // With the step taken inside GetCoins, eleven of thirty steps are done by now: 250 - 100 *
    // 11/30 shows 213. The second count has to start there. From last_coins, which this call sets
    // to 150, it would jump below 160 and climb.
    wallet->AddCoins(10);
    wallet->GetCoins();  // now 160
    // Forty frames outlast the thirty of a half-second count, so the last text is the settled one.
    for (const std::string& s : Shown(wallet->coinTextGame, 40))
        shown.push_back(s);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(std::stoi(shown[i]), std::stoi(shown[i - 1])) << "frame " << i;
    EXPECT_EQ(shown.back(), "160");
    EXPECT_EQ(Prefs::GetInt(keys::last_coins, 0), 150) << "the last count's start, as a lone count leaves it";
}

TEST_F(CoinsBehuviorTest, AddCoinsKeepsTheOldBalanceAsTheCountStart) {
    Prefs::SetInt(keys::Coins, 40);
    wallet->AddCoins(10);
    EXPECT_EQ(Prefs::GetInt(keys::Coins, 0), 50);
    EXPECT_EQ(Prefs::GetInt(keys::last_coins, 0), 40);
    wallet->AddCoins(-5);  // no sign check
    EXPECT_EQ(Prefs::GetInt(keys::Coins, 0), 45);
}

// Every add and spend stays inside 0 ... kCoinsMax, whatever the amount: no 32-bit overflow.
TEST_F(CoinsBehuviorTest, AddsAndSpendsSaturateInsideTheRange) {
    struct Case {
        const char* name;
        int balance;
        int add;
        int after;
    };
    // 100 + 2147483647 does not fit a 32-bit int, so the limit has to apply without an overflowing
    // sum first. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an
    // int.
    for (const Case& c : {Case{"huge remote amount", 100, 2147483647, kCoinsMax},
                          Case{"win on a full wallet", kCoinsMax, 10, kCoinsMax},
                          Case{"win on the largest int", 2147483647, 10, kCoinsMax},
                          Case{"below zero", 5, -2147483647 - 1, 0}}) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt(keys::Coins, c.balance);
        wallet->AddCoins(c.add);
        EXPECT_EQ(Prefs::GetInt(keys::Coins, -1), c.after);
    }
    Prefs::SetInt(keys::Coins, 10);
    // 10 minus the smallest int is 2147483658, past the int range, so the subtraction needs the
    // same limit as the addition.
    wallet->SpendCoins(-2147483647 - 1);
    EXPECT_EQ(Prefs::GetInt(keys::Coins, -1), kCoinsMax) << "a negative price cannot overflow either";
}

// A stored value outside the range is held at its nearest end with a log line, never reset.
TEST_F(CoinsBehuviorTest, StoredValuesOutsideTheRangeAreClampedNotReset) {
    Prefs::SetInt(keys::Coins, 2147483647);
    Prefs::SetInt(keys::Bonus_2, -4);
    Prefs::SetInt(keys::Bonus_3, 50000);
    Prefs::SetInt(keys::Bonus_0, 3);
    store::testing::LogCapture log;
    ClampStoredWallet();
    EXPECT_EQ(Prefs::GetInt(keys::Coins), kCoinsMax);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_2), 0);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3), kBonusCountMax);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_0), 3);
    // One warning for each value that was moved: Coins, Bonus_2 and Bonus_3. Bonus_0 is in range
    // and Bonus_1 is absent, so neither logs.
    EXPECT_EQ(log.Warnings(), 3u) << log.All();
    EXPECT_FALSE(Prefs::HasKey(keys::Bonus_1)) << "a missing key stays missing";
}

TEST_F(CoinsBehuviorTest, AfterASpendThePlayCounterCountsDownInHalfASecond) {
    Prefs::SetInt(keys::Coins, 300);
    wallet->SpendCoins(200);
    wallet->GetCoins();
    // Started inside the call: one step of this frame's time already (1/60 of 0.5 s: 300 - 200/30).
    EXPECT_EQ(wallet->coinTextGame->text, "293");
    const std::vector<std::string> shown = Shown(wallet->coinTextGame, 31);
    EXPECT_EQ(shown[0], "286");  // 300 - 200 * 2/30, truncated
    // Thirty steps of frame time reach the fraction 1 (one more if the float sum falls just short).
    const auto first = std::find(shown.begin(), shown.end(), "100") - shown.begin();
    // Index 28 is the 29th frame, which makes thirty steps with the one inside GetCoins. If 100
    // were not shown, find would give index 31 and the check would fail.
    EXPECT_TRUE(first == 28 || first == 29) << first;
    EXPECT_EQ(shown.back(), "100");
    EXPECT_EQ(wallet->coinTextWin->text, "");
    EXPECT_EQ(Prefs::GetInt(keys::last_coins, 0), 300);  // the count's start value
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(std::stoi(shown[i]), std::stoi(shown[i - 1]));
}

TEST_F(CoinsBehuviorTest, OnTheWinScreenTheWinCounterCounts) {
    inGame = false;
    Prefs::SetInt(keys::Coins, 5);
    wallet->AddCoins(10);
    wallet->GetCoins();
    Shown(wallet->coinTextWin, 40);
    EXPECT_EQ(wallet->coinTextWin->text, "15");
    EXPECT_EQ(wallet->coinTextGame->text, "");
}

TEST_F(CoinsBehuviorTest, ACountFromTheBalanceToItselfShowsItForHalfASecond) {
    Prefs::SetInt(keys::Coins, 77);
    Prefs::SetInt(keys::last_coins, 77);
    wallet->GetCoins();
    // 35 frames run past the half second, so the text must also hold once the count is over, and
    // no sequence may be left running by then.
    for (const std::string& s : Shown(wallet->coinTextGame, 35))
        EXPECT_EQ(s, "77");
    EXPECT_EQ(world.runningSequenceCount(), 0u);
}

}  // namespace
}  // namespace decant::economy
