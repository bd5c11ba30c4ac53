/*
 * Looks up rows of the bonus table and copies out its pictures, relying on each row standing at
 * the index of its code.
 */
#include "common/Bonuses.h"

namespace decant::common {

namespace {
// The table is indexed by code.
constexpr bool CodesInOrder() {
    for (std::size_t i = 0; i < kBonuses.size(); ++i)
        if (kBonuses[i].code != static_cast<int>(i)) return false;
    return true;
}
// Checked at compile time, because BonusRowOf uses the code directly as an index.
static_assert(CodesInOrder(), "kBonuses must list the codes 0, 1, 2 ... in order");

template <std::size_t N>
std::array<std::string, N> IconsOfFirst() {
    std::array<std::string, N> icons;
    for (std::size_t i = 0; i < N; ++i)
        icons[i] = kBonuses[i].icon;
    return icons;
}
}  // namespace

// Codes 0 to 7 give a row; -1 or 8 gives nullptr.
const BonusRow* BonusRowOf(int code) {
    return code >= 0 && code < kCodeCount ? &kBonuses[static_cast<std::size_t>(code)] : nullptr;
}

std::array<std::string, kBonuses.size()> BonusIcons() {
    return IconsOfFirst<kBonuses.size()>();
}

std::array<std::string, kButtonCount> ButtonIcons() {
    return IconsOfFirst<kButtonCount>();
}

}  // namespace decant::common
