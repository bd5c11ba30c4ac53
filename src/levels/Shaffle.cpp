/*
 * Draws from one generator held in a function-local static, which the first draw makes if Seed has
 * not.
 */
#include "levels/Shaffle.h"

#include <chrono>
#include <optional>

#include "platform/engine/Random.h"

namespace decant::levels {

namespace {

// Ticks of 100 ns since 0001-01-01, the date-time tick count; only its low 16 bits seed the generator.
std::uint64_t DateTimeTicks() {
    constexpr std::uint64_t kTicksTo1970 = 621'355'968'000'000'000ull;
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    // One tick is 100 ns, so one second adds 10'000'000 ticks.
    return kTicksTo1970 + static_cast<std::uint64_t>(since1970 / 100);
}

std::optional<engine::Random>& Generator() {
    static std::optional<engine::Random> generator;
    return generator;
}

}  // namespace

int Shaffle::Next(int n) {
    auto& generator = Generator();
    if (!generator) generator.emplace(DateTimeTicks() & 0xFFFFu);
    return generator->Range(0, n);
}

void Shaffle::Seed(std::uint64_t seed) {
    // Replaces a generator already in use, so its draws start over from `seed`.
    Generator().emplace(seed);
}

}  // namespace decant::levels
