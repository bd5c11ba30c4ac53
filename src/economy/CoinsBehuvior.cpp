#include "economy/CoinsBehuvior.h"
#include "economy/WalletRange.h"

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::economy {

using store::Prefs;
namespace keys = shell::keys;

void CoinsBehuvior::AddCoins(int value) {
    Coin = Prefs::GetInt(keys::Coins, 0);
    Prefs::SetInt(keys::last_coins, Coin);
    Prefs::SetInt(keys::Coins, AddWithin(Coin, value, kCoinsMax));
}

void CoinsBehuvior::SpendCoins(int value) {
    Coin = Prefs::GetInt(keys::Coins, 0);
    Prefs::SetInt(keys::last_coins, Coin);
    if (static_cast<std::int64_t>(Coin) - value >= 0) {
        Coin = AddWithin(Coin, -static_cast<std::int64_t>(value), kCoinsMax);
        Prefs::SetInt(keys::Coins, Coin);
    }
}

bool CoinsBehuvior::CheckSpend(int value) {
    Coin = Prefs::GetInt(keys::Coins, 0);
    return Coin - value >= 0;
}

int CoinsBehuvior::CoinsValue() const {
    return Prefs::GetInt(keys::Coins, 0);
}

void CoinsBehuvior::GetCoins() {
    Coin = Prefs::GetInt(keys::Coins, 0);
    AddCoinsMultiply(Coin);
}

void CoinsBehuvior::AddCoinsMultiply(int target) {
    StartSequence(CoinsMultiply(Prefs::GetInt(keys::last_coins, 0), target));
}

engine::Sequence CoinsBehuvior::CoinsMultiply(int coins, int target) {
    engine::Text* counter = InGame() ? coinTextGame : coinTextWin;
    const float duration = kCountSeconds;
    float elapsed = 0;
    float fraction = 0;
    const int start = coins;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        fraction = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Single precision, truncated toward zero: the figure a player sees on each frame.
        const float shown = static_cast<float>(start) + static_cast<float>(target - start) * fraction;
        if (counter) counter->text = std::to_string(static_cast<int>(shown));
        co_await engine::EndOfFrame();
        if (fraction >= 1) break;
    }
    Prefs::SetInt(keys::last_coins, start);
}

}  // namespace decant::economy
