#include "economy/CoinsBehuvior.h"
#include "economy/WalletRange.h"

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/audio/AudioManager.h"

namespace decant::economy {

using store::Prefs;
namespace keys = common::keys;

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

// One count a counter: a new count-up takes the counter over from the figure it shows, and the count it
// replaces stops, so the figure runs one way to the newest balance however the payouts overlap.
engine::Sequence CoinsBehuvior::CoinsMultiply(int coins, int target) {
    engine::Text* counter = InGame() ? coinTextGame : coinTextWin;
    Count& count = counts_[counter];
    const unsigned id = ++countSerial_;
    const int start = count.owner != 0 ? count.shown : coins;
    count.owner = id;
    const float duration = kCountSeconds;
    float elapsed = 0;
    float fraction = 0;
    for (;;) {
        if (count.owner != id) co_return;  // a newer count-up has this counter
        elapsed += engine::Time::deltaTime();
        fraction = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Single precision, truncated toward zero: the figure a player sees on each frame.
        const float shown = static_cast<float>(start) + static_cast<float>(target - start) * fraction;
        const int before = count.shown;
        count.shown = static_cast<int>(shown);
        // A clink a counted step; the audio service keeps them apart.
        if (count.shown != before)
            services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::coin);
        if (counter) counter->text = std::to_string(count.shown);
        co_await engine::EndOfFrame();
        if (fraction >= 1) break;
    }
    if (count.owner != id) co_return;
    count.owner = 0;
    Prefs::SetInt(keys::last_coins, coins);
}

}  // namespace decant::economy
