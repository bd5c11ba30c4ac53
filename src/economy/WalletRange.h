#pragma once

// The range every coin balance and bonus count stays in: adds and spends saturate at its ends, so no win,
// prize or remote amount can overflow the 32-bit store.

#include <cstdint>
#include <string_view>

namespace decant::economy {

inline constexpr std::int32_t kCoinsMax = 999'999'999;  // coins, "Coins"
inline constexpr std::int32_t kBonusCountMax = 9'999;   // each "Bonus_{n}" count and each unlock count
// The largest coin offer remote configuration may set; a larger or negative one falls back to the default.
inline constexpr std::int32_t kRemoteCoinOfferMax = 100'000;

// `stored` + `delta`, held to 0 ... `max`.
std::int32_t AddWithin(std::int32_t stored, std::int64_t delta, std::int32_t max);

// The stored integer `key` (default 0) moved by `delta` within 0 ... `max`; answers the new value.
std::int32_t AddToStored(std::string_view key, std::int64_t delta, std::int32_t max);

// Brings a stored coin balance or bonus count outside its range back to the nearest end (one log line per
// key), never to its default. Call once the store is open.
void ClampStoredWallet();

}  // namespace decant::economy
