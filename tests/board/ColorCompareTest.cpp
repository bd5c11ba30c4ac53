/*
 * Runs three colour comparisons over one table of near-misses to a single red, each row stating
 * which of the three still call the pair equal. Infinite channels are checked apart from the
 * table, for the thousandths comparison alone.
 */
#include "board/ColorCompare.h"

#include <gtest/gtest.h>

#include <limits>

namespace decant::board {
namespace {

TEST(ColorCompare, TheThreeTestsDisagreeWhereTheyShould) {
    const Color red{0.9f, 0.2f, 0.2f, 255};
    struct Case {
        const char* name;
        Color other;
        bool exact, thousandths, near;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 0.2001 and 0.2 both cut down to 200 thousandths, so only that comparison accepts the pair;
    // it also ignores alpha, which the other two count.
    const std::vector<Case> cases = {
        {"same", red, true, true, true},
        {"beyond the third decimal", {0.9f, 0.2001f, 0.2f, 255}, false, true, false},
        {"alpha only", {0.9f, 0.2f, 0.2f, 1}, false, true, false},
        {"tiny difference", {0.9f + 1e-7f, 0.2f, 0.2f, 255}, false, true, true},
        {"third decimal", {0.9f, 0.201f, 0.2f, 255}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameExact(red, c.other), c.exact);
        EXPECT_EQ(SameThousandths(red, c.other), c.thousandths);
        EXPECT_EQ(SameNear(red, c.other), c.near);
    }
    // Products too large for an integer all convert to the same value.
    EXPECT_TRUE(SameThousandths({inf, 0, 0, 1}, {-inf, 0, 0, 1}));
    EXPECT_FALSE(SameThousandths({inf, 0, 0, 1}, {0, 0, 0, 1}));
}

}  // namespace
}  // namespace decant::board
