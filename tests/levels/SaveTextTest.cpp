// The save file's text is written directly, without a document: it must be byte for byte the compact dump a
// JSON library gives of the same members, and read back to the same records.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "levels/SaveLoadData.h"

namespace decant::levels {
namespace {

// Builds 200 pseudo-random saves and puts each through two checks: the text from ToJson must
// survive a library parse and dump unchanged, and ParseSave must turn that same text back into
// matching values. The second check compares a sample of the fields, not the whole record.
TEST(SaveText, IsTheCompactDumpOfItsOwnMembers) {
    std::mt19937 rng(5);
    // Strings that stress the writer: empty, quotes and a backslash that need escaping, a two-byte
    // UTF-8 character that dump() leaves as it is, and a tab that must come out as \t.
    const char* odd[] = {"E53935FF", "", "a \"quoted\" name", "back\\slash", "caf\xC3\xA9", "tab\there"};
    const float fills[] = {0.f, 0.25f, 0.26f, 1.f, 0.3f, 1e-7f, 123456.78f, -0.5f};
    for (int round = 0; round < 200; ++round) {
        BottleSaver saver;
        saver.bottle_fulled_temp = static_cast<int>(rng() % 20) - 3;
        saver.BootleIsUsed = rng() % 2 == 0;
        // 0 to 17 bottles, so the empty array is covered too.
        const int bottles = static_cast<int>(rng() % 18);
        for (int i = 0; i < bottles; ++i) {
            SaveLoadData::Bottle b;
            b.colorBack1 = odd[rng() % std::size(odd)];
            b.colorBack2 = "1E88E5FF";
            b.colorBack3 = "FDD835FF";
            b.colorBack4 = odd[rng() % 2];
            b.topColor = "43A047FF";
            b.Full = rng() % 2 == 0;
            b.isHidden = rng() % 3 == 0;
            b.ItsGhostBonus = rng() % 5 == 0;
            b.unlockedColor = static_cast<int>(rng() % 5);
            b.numberColors = static_cast<int>(rng() % 5);
            b.fillAmount = fills[rng() % std::size(fills)] + static_cast<float>(rng() % 100) / 1000.f;
            b.numberOfTopColorLayers = static_cast<int>(rng() % 5);
            saver.colorBackArr.push_back(b);
        }
        const std::string text = ToJson(saver);
        // ordered_json keeps members in the order read; plain json would sort the keys and the
        // texts would differ.
        ASSERT_EQ(text, nlohmann::ordered_json::parse(text).dump()) << "round " << round;
        const ParsedSave back = ParseSave(text);
        ASSERT_TRUE(back.saver) << text;
        EXPECT_EQ(back.saver->bottle_fulled_temp, saver.bottle_fulled_temp);
        EXPECT_EQ(back.saver->BootleIsUsed, saver.BootleIsUsed);
        // Fatal on a mismatch, because the loop below indexes both arrays by the original's size.
        ASSERT_EQ(back.saver->colorBackArr.size(), saver.colorBackArr.size());
        for (std::size_t i = 0; i < saver.colorBackArr.size(); ++i) {
            EXPECT_EQ(back.saver->colorBackArr[i].colorBack1, saver.colorBackArr[i].colorBack1);
            // Exact equality: the text must carry enough digits to restore the same float.
            EXPECT_EQ(back.saver->colorBackArr[i].fillAmount, saver.colorBackArr[i].fillAmount);
            EXPECT_EQ(back.saver->colorBackArr[i].numberOfTopColorLayers,
                      saver.colorBackArr[i].numberOfTopColorLayers);
        }
    }
}

}  // namespace
}  // namespace decant::levels
