/*
 * Keeps stored coins, bonus counts and unlock counts between 0 and their ceilings: AddToStored
 * reads, clamps through AddWithin and writes back, while ClampStoredWallet repairs values already
 * in the store.
 */
#include "economy/WalletRange.h"

#include <algorithm>
#include <string>

#include "common/Bonuses.h"
#include "common/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"

namespace decant::economy {

using store::Prefs;
namespace keys = common::keys;

std::int32_t AddWithin(std::int32_t stored, std::int64_t delta, std::int32_t max) {
    // Widening to 64 bits before adding keeps the sum from wrapping: 999,999,990 + 20 becomes
    // 1,000,000,010 and is held to 999,999,999, while 30 - 50 is held to 0.
    const std::int64_t sum = static_cast<std::int64_t>(stored) + delta;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, max));
}

std::int32_t AddToStored(std::string_view key, std::int64_t delta, std::int32_t max) {
    const std::int32_t value = AddWithin(Prefs::GetInt(key, 0), delta, max);
    Prefs::SetInt(key, value);
    return value;
}

void ClampStoredWallet() {
    auto clamp = [](std::string_view key, std::int32_t max) {
        // An absent key stays absent, so code that tests for its presence still sees it as
        // unwritten.
        if (!Prefs::HasKey(key)) return;
        const std::int32_t stored = Prefs::GetInt(key, 0);
        const std::int32_t held = std::clamp<std::int32_t>(stored, 0, max);
        if (held == stored) return;
        engine::Log::Warning("preferences: \"" + std::string(key) + "\" = " + std::to_string(stored) +
                             " is outside 0 ... " + std::to_string(max) + "; it is held at " +
                             std::to_string(held));
        Prefs::SetInt(key, held);
    };
    clamp(keys::Coins, kCoinsMax);
    clamp(keys::last_coins, kCoinsMax);
    for (int kind = 0; kind < common::kButtonCount; ++kind)
        clamp(keys::BonusKey(kind), kBonusCountMax);
    for (const char* unlock : {keys::openTubes, keys::openBack, keys::openCork})
        clamp(unlock, kBonusCountMax);
}

}  // namespace decant::economy
