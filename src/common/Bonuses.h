#pragma once

#include <array>
#include <string>

#include "common/PrefKeys.h"

// The one table of the game's bonuses: each code's stored count, its picture, its offer (the price in coins
// and what an ad gives) and the rewarded-ad code that grants it directly. Every grant, button, pop-up, offer
// and catalogue award reads its facts here.
namespace decant::common {

// Bonus codes, used by every grant and pop-up call.
enum BonusCode : int {
    kExtraBottle = 0,
    kMix = 1,
    kRestart = 2,
    kBackStep = 3,
    kNewTube = 4,
    kNewBackground = 5,
    kCoins = 6,
    kNewCork = 7,
};

// One more of a bonus for a rewarded ad or for coins, as the offer panel shows it.
struct BonusOffer {
    const char* Title;
    const char* AdText;
    int AdCount;
    const char* CoinText;
    int CoinCount;
    const char* PriceText;
    int Price;
    const char* AdGrantEvent;    // analytics name after an ad grant
    const char* CoinGrantEvent;  // analytics name after a coin grant
};

struct BonusRow {
    BonusCode code;
    const char* catalogueName;  // its name in the settings' scheduled awards; nullptr: never awarded there
    const char* countKey;       // the preference holding the owned count; nullptr: not kept as a count
    const char* icon;           // its button, offer and reward pop-up picture
    int adReward;               // the rewarded-ad code that grants it without the offer panel; 0: none
    int adRewardCount;          // how many that ad grants
    BonusOffer offer;           // Price 0: not offered
};

// The blank in "add_ tube_buy" is the event's real name.
// clang-format off
inline constexpr std::array<BonusRow, 8> kBonuses = {{
    {kExtraBottle, "EmptyBottle", common::keys::Bonus_0, "icon:extra", 1, 1,
     {"More Tube", "+1 Tube", 1, "+1 Tube", 1, "200", 200, "Add_tube_ad", "add_ tube_buy"}},
    {kMix, "MixColor", common::keys::Bonus_1, "icon:mix", 0, 0,
     {"More Mix", "+1 Mix", 1, "+2 Mix", 2, "150", 150, "mix_color_ad", "mix_color_buy"}},
    {kRestart, "Restart", common::keys::Bonus_2, "icon:restart", 0, 0,
     {"More Reload", "+1 Reload", 1, "+2 Reload", 2, "100", 100, "restart_bons_ad", "restart_bons_buy"}},
    {kBackStep, "Return", common::keys::Bonus_3, "icon:back", 2, 2,
     {"More Backstep", "+2 Backstep", 2, "+5 Backstep", 5, "150", 150, "Backstep_Coin_ad", "Backstep_Coin_buy"}},
    {kNewTube, "NewBottle", nullptr, "gift", 0, 0, {}},
    {kNewBackground, "NewBackground", nullptr, "gift", 0, 0, {}},
    {kCoins, nullptr, nullptr, "coin", 0, 0, {}},
    {kNewCork, "NewCork", nullptr, "gift", 0, 0, {}},
}};
// clang-format on

inline constexpr int kCodeCount = static_cast<int>(kBonuses.size());
// The bonuses with a stored count have a button each: codes 0 to kButtonCount - 1.
inline constexpr int kButtonCount = [] {
    int n = 0;
    while (n < kCodeCount && kBonuses[static_cast<std::size_t>(n)].countKey)
        ++n;
    return n;
}();

// The row of a code; nullptr for a code outside the table.
const BonusRow* BonusRowOf(int code);
// Each code's picture, by code.
std::array<std::string, kBonuses.size()> BonusIcons();
// The pictures of the bonuses with a button, by code.
std::array<std::string, kButtonCount> ButtonIcons();

}  // namespace decant::common
