#include "common/Bonuses.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace decant::common {
namespace {

// The stored counts are read through the table's key and written through "Bonus_{code}": both must name one
// preference, and that preference must be one the store knows.
TEST(BonusTable, EachCountedBonusKeepsItsCountUnderItsCodesKey) {
    int counted = 0;
    for (const BonusRow& row : kBonuses) {
        if (!row.countKey) continue;
        ++counted;
        EXPECT_EQ(common::keys::BonusKey(row.code), row.countKey);
        EXPECT_NE(std::find_if(common::keys::AllKeys.begin(), common::keys::AllKeys.end(),
                               [&](const char* key) { return std::string(key) == row.countKey; }),
                  common::keys::AllKeys.end())
            << row.countKey;
        EXPECT_GT(row.offer.Price, 0) << "a bonus with a button is offered for coins";
    }
    EXPECT_EQ(counted, kButtonCount);
    EXPECT_EQ(kButtonCount, 4);
    EXPECT_EQ(BonusRowOf(kCodeCount), nullptr);
    EXPECT_EQ(BonusRowOf(-1), nullptr);
}

}  // namespace
}  // namespace decant::common
