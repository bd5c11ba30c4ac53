#include "levels/Shaffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace decant::levels {
namespace {

// Both forms must reach every ordering equally often; a classic slip (drawing from n - 1, or from the whole
// length every time) skews or forbids some orderings.
TEST(Shaffle, BothFormsGiveEveryOrderingEvenly) {
    constexpr int kRuns = 60000;
    for (const bool listForm : {false, true}) {
        Shaffle::Seed(11);
        std::map<std::vector<int>, int> seen;
        for (int i = 0; i < kRuns; ++i) {
            std::vector<int> v{0, 1, 2};
            if (listForm) {
                Shaffle::Shuffle(v);
            } else {
                std::array<int, 3> a{0, 1, 2};
                Shaffle::Shuffle(a);
                v.assign(a.begin(), a.end());
            }
            ++seen[v];
        }
        ASSERT_EQ(seen.size(), 6u) << (listForm ? "list" : "array");
        for (const auto& [order, count] : seen) {
            EXPECT_NEAR(count, kRuns / 6, kRuns / 6 / 20) << (listForm ? "list" : "array");
        }
    }
}

TEST(Shaffle, TheSameSeedRepeatsAndBothFormsAgree) {
    std::vector<int> list(20);
    std::array<int, 20> array{};
    for (int i = 0; i < 20; ++i)
        list[static_cast<std::size_t>(i)] = array[static_cast<std::size_t>(i)] = i;
    Shaffle::Seed(5);
    Shaffle::Shuffle(list);
    Shaffle::Seed(5);
    Shaffle::Shuffle(array);
    EXPECT_TRUE(std::equal(list.begin(), list.end(), array.begin()));
    EXPECT_FALSE(std::is_sorted(list.begin(), list.end()));
    std::vector<int> empty;
    Shaffle::Shuffle(empty);  // nothing to do, nothing drawn out of range
    EXPECT_EQ(Shaffle::Next(1), 0);
}

}  // namespace
}  // namespace decant::levels
