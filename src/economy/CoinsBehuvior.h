#pragma once

#include <functional>
#include <map>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"

namespace decant::economy {

// The coin wallet of the game scene: the balance lives in the preference store ("Coins") and is read fresh
// by every operation; the counters show it with a short count-up from "last_coins".
class CoinsBehuvior : public engine::Component {
  public:
    static constexpr float kCountSeconds = 0.5f;  // length of a count-up, scaled seconds

    // What the wallet needs of the game scene manager, bound by the scene builder.
    struct GameScMangerLink {
        std::function<bool()> InGame;  // true from scene start until the level is won; unbound: true
    };

    GameScMangerLink gameScManger;
    int Coin = 0;                          // the balance as last read: a cache, never authoritative
    engine::Text* coinTextGame = nullptr;  // the counter shown during play
    engine::Text* coinTextWin = nullptr;   // the counter of the win screen

    // "last_coins" = the balance, then "Coins" += value, held to 0 ... kCoinsMax. No display update.
    void AddCoins(int value);
    // "last_coins" = the balance; "Coins" -= value only when the balance covers it.
    void SpendCoins(int value);
    bool CheckSpend(int value);
    int CoinsValue() const;
    // Counts the counter from "last_coins" up (or down) to the balance; over a count still running on that
    // counter, from the figure it shows.
    void GetCoins();
    void AddCoinsMultiply(int Coin);
    engine::Sequence CoinsMultiply(int coins, int target);

  private:
    bool InGame() const { return !gameScManger.InGame || gameScManger.InGame(); }

    struct Count {
        unsigned owner = 0;  // the count-up writing this counter; 0 when none runs
        int shown = 0;       // the figure it shows now
    };
    std::map<engine::Text*, Count> counts_;
    unsigned countSerial_ = 0;
};

}  // namespace decant::economy
