/*
 * Pins the names under which progress is stored. A changed spelling would make existing files look
 * as if the value had never been saved, so the tests compare the constants with literal texts and
 * check the complete list for duplicates and unprintable characters.
 */
#include "common/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace decant::common::keys {
namespace {

TEST(PrefKeys, BonusKeyFormsBonusAndTheKind) {
    EXPECT_EQ(BonusKey(0), Bonus_0);
    EXPECT_EQ(BonusKey(1), Bonus_1);
    EXPECT_EQ(BonusKey(2), Bonus_2);
    EXPECT_EQ(BonusKey(3), Bonus_3);
    // 7 is compared with a literal, which shows that the name is built from the number and not
    // looked up among the constants above.
    EXPECT_EQ(BonusKey(7), "Bonus_7");
}

TEST(PrefKeys, PerRunKeysAreStartSpinGetKeyAndTimer) {
    ASSERT_EQ(PerRunKeys.size(), 3u);
    EXPECT_STREQ(PerRunKeys[0], "StartSpin");
    EXPECT_STREQ(PerRunKeys[1], "GetKey");
    EXPECT_STREQ(PerRunKeys[2], "Timer");
}

TEST(PrefKeys, EveryKeyIsDistinctPrintableAscii) {
    std::set<std::string> seen;
    for (const char* key : AllKeys) {
        const std::string k(key);
        EXPECT_FALSE(k.empty());
        // The range leaves out the space, 0x20, as well as control and non-ASCII characters.
        for (char c : k)
            EXPECT_TRUE(c > 0x20 && c < 0x7f) << k;
        EXPECT_TRUE(seen.insert(k).second) << "duplicate " << k;
    }
    // `seen` is complete by now, so this shows that the per-run keys are part of `AllKeys`.
    for (const char* key : PerRunKeys)
        EXPECT_EQ(seen.count(key), 1u) << key;
}

TEST(PrefKeys, SpellingsOfTheProgramAreKept) {
    // The program's own spellings, misspellings included, are the stored keys.
    EXPECT_STREQ(GDRP, "GDRP");
    EXPECT_STREQ(Vibr_Set, "Vibr_Set");
    EXPECT_STREQ(lastlvlnewbutton, "lastlvlnewbutton");
    EXPECT_STREQ(Setter_gift, "Setter_gift");
    EXPECT_STREQ(Selected_tube, "Selected_tube");
}

}  // namespace
}  // namespace decant::common::keys
