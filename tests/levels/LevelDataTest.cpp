/*
 * Checks the plain level data without running a world: building a level, copying it for play,
 * turning reward types into numbers and names, and finding a level or a bottle layout by number.
 * Each test builds its own data and shares only two colour constants and a helper that returns a
 * new two-bottle level on each call. That lets one call supply the catalogue under test and
 * another the untouched reference. The lookup tests also capture the log, because a corrected
 * number must leave a trace there.
 */
#include "common/LevelData.h"

#include <gtest/gtest.h>

#include "../store/StoreTestSupport.h"
#include "platform/engine/Log.h"

namespace decant::levels {

using common::BonusKindFor;
using common::BonusTypeFromName;
using common::BonusTypeName;
using common::Bottle;
using common::Difficulty;
using common::IsHiddenLevelNumber;
using common::LayoutSet;
using common::Level;
using common::LevelByNumber;
using common::Move;
using common::NumberBonus;
using common::WorkingCopy;
using engine::Color;
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

Level TwoBottleLevel() {
    // The second bottle has a layer count of 0 but four real colours, so a copy that stopped at
    // the count would be noticed.
    Level level(
        "Level 1", 1,
        {Bottle{"b0", {kRed, kRed, kBlue, kBlue}, 4}, Bottle{"Empty", {kBlue, kRed, kBlue, kRed}, 0}});
    // Both optional extras are filled in here; left empty, their absence from a working copy would
    // prove nothing.
    level.solution = std::vector<Move>{{0, 1}};
    level.difficulty = Difficulty{1, 2};
    return level;
}

using store::testing::LogCapture;

TEST(Level, ConstructorSetsTheThreeFieldsInOrder) {
    const Level level("name", 3, {Bottle{}, Bottle{}});
    EXPECT_EQ(level.level_name, "name");
    EXPECT_EQ(level.Numberofbottles_FilledToWin, 3);
    EXPECT_EQ(level.numberOfBottlesOnlevel.size(), 2u);
    // A default bottle counts as full, so an empty one has to set its count to 0 explicitly.
    EXPECT_EQ(Bottle{}.numberOfColorsInBottle, 4);
    EXPECT_TRUE(Level().numberOfBottlesOnlevel.empty());
}

TEST(WorkingCopy, PouringOnTheCopyLeavesTheCatalogueUntouched) {
    const Level catalogue = TwoBottleLevel();
    Level copy = WorkingCopy(catalogue);
    ASSERT_EQ(copy.numberOfBottlesOnlevel.size(), 2u);
    EXPECT_EQ(copy.Numberofbottles_FilledToWin, 1);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.numberOfBottlesOnlevel[i].bottleColors,
                  catalogue.numberOfBottlesOnlevel[i].bottleColors);
        EXPECT_EQ(copy.numberOfBottlesOnlevel[i].numberOfColorsInBottle,
                  catalogue.numberOfBottlesOnlevel[i].numberOfColorsInBottle);
    }
    // The empty bottle's four entries are copied too.
    EXPECT_EQ(copy.numberOfBottlesOnlevel[1].bottleColors[3], kRed);

    // A pour of two blue layers on the copy, as the board writes it.
    copy.numberOfBottlesOnlevel[1].bottleColors[0] = kBlue;
    // Slot 0 was blue already; slot 1 held red, so this is the write that would show in the
    // catalogue if the colours were shared.
    copy.numberOfBottlesOnlevel[1].bottleColors[1] = kBlue;
    copy.numberOfBottlesOnlevel[1].numberOfColorsInBottle = 2;
    // Pouring out only lowers the count from 4 to 2; the blue entries in slots 2 and 3 stay in the
    // array.
    copy.numberOfBottlesOnlevel[0].numberOfColorsInBottle = 2;

    const Level fresh = TwoBottleLevel();
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(catalogue.numberOfBottlesOnlevel[i].bottleColors,
                  fresh.numberOfBottlesOnlevel[i].bottleColors);
        EXPECT_EQ(catalogue.numberOfBottlesOnlevel[i].numberOfColorsInBottle,
                  fresh.numberOfBottlesOnlevel[i].numberOfColorsInBottle);
    }
    // A restart builds the authored set-up again.
    EXPECT_EQ(WorkingCopy(catalogue).numberOfBottlesOnlevel[1].numberOfColorsInBottle, 0);
    // Our authoring extras stay with the catalogue.
    EXPECT_FALSE(copy.solution.has_value());
    EXPECT_FALSE(copy.difficulty.has_value());
}

TEST(NumberBonus, BonusTypeGrantsItsBonusKind) {
    using T = NumberBonus::BonusType;
    const std::pair<T, int> cases[] = {
        {T::EmptyBottle, 0},    {T::MixColor, 1},        {T::Restart, 2}, {T::Return, 3},
        {T::NewBottle, 4},      {T::NewBackground, 5},   {T::NewCork, 7},  // a cork is kind 7, not 6
        {static_cast<T>(7), 0}, {static_cast<T>(-1), 0},
    };
    for (auto [type, kind] : cases)
        EXPECT_EQ(BonusKindFor(type), kind) << static_cast<int>(type);
}

TEST(NumberBonus, BonusTypeNamesRoundTrip) {
    // If two types shared a name, one of them would fail to come back as itself.
    for (int v = 0; v <= 6; ++v) {
        const auto type = static_cast<NumberBonus::BonusType>(v);
        EXPECT_EQ(BonusTypeFromName(BonusTypeName(type)), type);
    }
    // An unmatched name gives an empty optional, whereas BonusKindFor answers 0 for an unknown
    // type.
    EXPECT_FALSE(BonusTypeFromName("newcork").has_value());
}

TEST(LevelLookup, NumberSelectsTheEntryBelowIt) {
    std::vector<Level> levels;
    for (int i = 1; i <= 3; ++i)
        levels.emplace_back("Level " + std::to_string(i), 1, std::vector<Bottle>{});
    LogCapture log;
    EXPECT_EQ(LevelByNumber(levels, 1).level_name, "Level 1");
    EXPECT_EQ(LevelByNumber(levels, 3).level_name, "Level 3");
    EXPECT_TRUE(log.lines.empty());
}

TEST(LevelLookup, BadStoredNumberIsLoggedAndClamped) {
    std::vector<Level> levels;
    for (int i = 1; i <= 3; ++i)
        levels.emplace_back("Level " + std::to_string(i), 1, std::vector<Bottle>{});
    const std::pair<int, const char*> cases[] = {
        {0, "Level 1"}, {-5, "Level 1"}, {4, "Level 3"}, {771, "Level 3"}};
    for (auto [number, name] : cases) {
        // A new capture for each case keeps the count of one line tied to that number.
        LogCapture log;
        EXPECT_EQ(LevelByNumber(levels, number).level_name, name) << number;
        ASSERT_EQ(log.lines.size(), 1u) << number;
        EXPECT_NE(log.lines[0].text.find(std::to_string(number)), std::string::npos) << log.All();
    }
}

TEST(LevelLookup, HiddenLevelNumbers) {
    for (int n : {12, 16, 20, 996})
        EXPECT_TRUE(IsHiddenLevelNumber(n)) << n;
    for (int n : {0, 4, 8, 11, 13, 1000})
        EXPECT_FALSE(IsHiddenLevelNumber(n)) << n;
}

TEST(LayoutSet, HolderKIsForKPlusTwoBottles) {
    LayoutSet layouts;
    // Index 0 holds two slots and index 1 three, so a count of 3 reads index 1.
    layouts.bottlesPositionsHolder = {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}};
    ASSERT_NE(layouts.SlotsFor(3), nullptr);
    EXPECT_EQ(layouts.SlotsFor(3)->size(), 3u);
    EXPECT_EQ(layouts.SlotsFor(1), nullptr);
    // Four bottles would need index 2, one past the last holder.
    EXPECT_EQ(layouts.SlotsFor(4), nullptr);
    EXPECT_EQ(layouts.LargestBottleCount(), 3);
}

}  // namespace
}  // namespace decant::levels
