#pragma once

// What must hold after every action on a game scene, whatever the action was (a pour, a back step, a mix,
// the extra bottle, a save and a load): every colour keeps the number of layers its level was authored
// with, every bottle holds 0 to 4 layers, and the coin balance moves only by the amounts the game pays
// and spends.
//
//   ExpectBoardInvariants(world, level);      // in any flow test, after each action
//   CoinLedger coins;  ...  EXPECT_TRUE(coins.Check());

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "board/BottleController.h"
#include "common/LevelData.h"
#include "common/PrefKeys.h"
#include "economy/GiftLogic.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::reliability {

using LayerCount = std::map<std::uint32_t, int>;  // liquid colour -> layers

inline LayerCount LayersOfLevel(const common::Level& level) {
    LayerCount count;
    for (const common::Bottle& b : level.numberOfBottlesOnlevel)
        for (int k = 0; k < b.numberOfColorsInBottle && k < common::kBottleCapacity; ++k)
            ++count[common::LiquidKey(b.bottleColors[static_cast<std::size_t>(k)])];
    return count;
}

inline LayerCount LayersOnBoard(const levels::LevleGeneartor& levle) {
    LayerCount count;
    for (const board::BottleController* b : levle.bottles)
        for (int k = 0; k < b->numberOfColorsInBottle && k < common::kBottleCapacity; ++k)
            ++count[common::LiquidKey(b->bottleColors[static_cast<std::size_t>(k)])];
    return count;
}

// No pour is running: between a pour's first frame and its completion step the target already counts the
// moving layers and the source still holds them, so colours are only counted on a settled board.
inline bool BoardSettled(const levels::LevleGeneartor& levle) {
    for (const board::BottleController* b : levle.bottles)
        if (b->Active || b->Set || b->notsave) return false;
    return true;
}

inline std::string Describe(const LayerCount& count) {
    std::ostringstream s;
    for (const auto& [key, n] : count)
        s << std::hex << key << std::dec << "x" << n << " ";
    return s.str();
}

// The board of the scene's level controller against `level` as authored. Passes on a scene without one.
inline ::testing::AssertionResult BoardInvariantsHold(engine::World& world, const common::Level& level) {
    auto* levle = world.FindObjectOfType<levels::LevleGeneartor>();
    if (!levle) return ::testing::AssertionSuccess();
    for (std::size_t i = 0; i < levle->bottles.size(); ++i) {
        const board::BottleController* b = levle->bottles[i];
        if (b->numberOfColorsInBottle < 0 || b->numberOfColorsInBottle > common::kBottleCapacity)
            return ::testing::AssertionFailure()
                   << "bottle " << i << " holds " << b->numberOfColorsInBottle << " layers";
        if (b->numberOfTopColorLayers < 0 || b->numberOfTopColorLayers > common::kBottleCapacity)
            return ::testing::AssertionFailure()
                   << "bottle " << i << " has a top run of " << b->numberOfTopColorLayers;
    }
    if (levle->bottle_fulled < 0 || levle->bottle_fulled > static_cast<int>(levle->bottles.size()))
        return ::testing::AssertionFailure() << "bottle_fulled is " << levle->bottle_fulled;
    if (!BoardSettled(*levle)) return ::testing::AssertionSuccess();
    LayerCount want = LayersOfLevel(level), got = LayersOnBoard(*levle);
    if (want != got)
        return ::testing::AssertionFailure() << "layers per colour: the level has " << Describe(want)
                                             << "but the board has " << Describe(got);
    return ::testing::AssertionSuccess();
}

inline void ExpectBoardInvariants(engine::World& world, const common::Level& level) {
    EXPECT_TRUE(BoardInvariantsHold(world, level));
}

// The coin balance as the store holds it, checked against the amounts the game moves it by: the win
// screen's 10, the needle's 20 to 50, the fixed ad payout of 160, the prize wheel's 10, 35, 50 and 100,
// the coin offer (50 unless remote configuration says otherwise), the gift boxes' sums, and the bonus
// offers' prices of 100, 150 and 200 spent.
class CoinLedger {
  public:
    explicit CoinLedger(std::set<int> extraGains = {}) : extra_(std::move(extraGains)) {
        last_ = store::Prefs::GetInt(common::keys::Coins, 0);
    }

    // Call after every action; a change since the last call must be one of the amounts.
    ::testing::AssertionResult Check(engine::World& world) {
        int now = store::Prefs::GetInt(common::keys::Coins, 0);
        int delta = now - last_;
        int before = last_;
        last_ = now;
        if (now < 0) return ::testing::AssertionFailure() << "the balance is " << now;
        if (delta == 0 || Allowed(world, delta)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the balance went from " << before << " to " << now;
    }
    int balance() const { return last_; }

  private:
    bool Allowed(engine::World& world, int delta) const {
        static const std::set<int> fixed = {10, 160, 35, 50, 100, -100, -150, -200};
        if (fixed.count(delta) || extra_.count(delta)) return true;
        if (delta >= 20 && delta <= 50) return true;
        // Any non-empty choice of the gift boxes' amounts.
        if (auto* gift = world.FindObjectOfType<economy::GiftLogic>()) {
            const auto& r = gift->CoinReward;
            for (unsigned mask = 1; mask < (1u << r.size()); ++mask) {
                int sum = 0;
                for (std::size_t i = 0; i < r.size(); ++i)
                    if (mask & (1u << i)) sum += r[i];
                if (sum == delta) return true;
            }
        }
        return false;
    }
    std::set<int> extra_;
    int last_ = 0;
};

}  // namespace decant::reliability
