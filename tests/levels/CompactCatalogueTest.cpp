/*
 * Checks the compact text form of the level catalogue in both directions. Levels go out through
 * the command or the writer, come back through the loader or parser that also handles JSON, and
 * are compared as JSON text. The rest covers refusals: malformed lines, values the writer cannot
 * put on a line, and a level that is well formed but breaks a content rule. Tests that load a
 * folder build it as a temporary copy of the shipped data without levels.json.
 */
#include "levels/CompactCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../store/StoreTestSupport.h"
#include "app/LevelsCommand.h"
#include "levels/DataLoader.h"

namespace decant::levels {
namespace {

namespace fs = std::filesystem;
using common::Bottle;
using common::Color;
using common::GameLevelSettings;
using common::kEmptySlotColor;
using common::Level;
const fs::path kData = fs::path(DECANT_SOURCE_DIR) / "data";

std::string Catalogue(const GameData& data) {
    return WriteLevelCatalogue(data.levels.game_levels);
}

// The browser page's data folder: the shipped one with the compact catalogue made by the command in place of
// levels.json, which the loader then finds by itself.
TEST(CompactCatalogue, TheCommandsFileLoadsAsTheShippedLevelsWithoutTheirExtras) {
    store::testing::TempDir dir;
    // copy_file throws on a directory, so this loop relies on the data folder having no
    // subfolders.
    for (const auto& entry : fs::directory_iterator(kData))
        if (entry.path().filename() != kLevelsFile)
            fs::copy_file(entry.path(), dir / entry.path().filename().string());
    std::ostringstream out, err;
    const std::string file = (dir / std::string(kCompactLevelsFile)).string();
    ASSERT_EQ(app::RunLevelsCommand({"compact", file, "--data", kData.string()}, out, err), 0) << err.str();

    auto shipped = LoadGameData(kData);
    auto compact = LoadGameData(dir.path());
    ASSERT_TRUE(std::holds_alternative<GameData>(compact)) << std::get<LoadError>(compact).ToString();
    // The compact form carries neither solution nor difficulty, so both are dropped from the
    // shipped levels before comparing.
    std::vector<Level> plain = std::get<GameData>(shipped).levels.game_levels;
    for (Level& level : plain) {
        level.solution.reset();
        level.difficulty.reset();
    }
    EXPECT_EQ(Catalogue(std::get<GameData>(compact)), WriteLevelCatalogue(plain));
    // The compact file must be less than a fifth of the JSON: for 1,000,000 bytes of JSON, under
    // 200,000.
    EXPECT_LT(fs::file_size(file) * 5, fs::file_size(kData / kLevelsFile));
    // --levels with a JSON file still wins over the folder's compact form.
    auto overridden = LoadGameData(dir.path(), kData / kLevelsFile);
    ASSERT_TRUE(std::holds_alternative<GameData>(overridden));
    // Here the extras are kept in the comparison: levels taken from the folder's compact file
    // would come back without them.
    EXPECT_EQ(Catalogue(std::get<GameData>(overridden)), Catalogue(std::get<GameData>(shipped)));
}

TEST(CompactCatalogue, RefusesABrokenTextNamingItsLine) {
    // The palette is numbered from 0. In "1 40000;01111 a" one bottle is to be filled; bottle 0
    // has 4 layers and colour 0 in its four slots, bottle 1 has 0 layers and colour 1 in each
    // slot, and the level is named "a".
    const std::string head = "decant-levels 1\ncolours FF0000FF 000000FF\n";
    struct Case {
        std::string text;
        std::string want;  // in the error
    };
    const Case cases[] = {
        {head + "1 40000;01111 a", "/line/2: expected the text to end with a line break"},  // cut
        {"decant-levels 1\ncolours FF0000F\n1 40000;01111 a\n", "/line/2: expected a colour \"RRGGBBAA\""},
        {"decant-levels 1\npalette FF0000FF\n", "/line/2: expected the palette line"},
        {head + "1 40000;01111 a\n1 40000;01121 b\n",
         "/line/4: bottle 1: expected a colour of the palette, found '2'"},
        {head + "1 50000;01111 a\n", "/line/3: bottle 0: expected a layer count"},
        {head + "1 4000;01111 a\n", "/line/3: bottle 0: expected a layer count"},
        {head + "1 40000 a\n", "/line/3: expected at least 2 bottles"},
        {head + "0 40000;01111 a\n", "/line/3: expected 1 to 2 bottles to fill, found 0"},
        {head + "3 40000;01111 a\n", "/line/3: expected 1 to 2 bottles to fill, found 3"},
        {head + "x 40000;01111 a\n", "/line/3: expected the number of bottles to fill"},
        {head + "1 40000;01111\n", "/line/3: expected \"<filled to win> <bottles> <name>\""},
        {head + "1 40000x;01111 a\n", "/line/3: bottle 0: expected nothing or \"=name\""},
    };
    for (const Case& c : cases) {
        auto r = ParseLevelCatalogue(c.text, "page.compact");
        ASSERT_TRUE(std::holds_alternative<LoadError>(r)) << c.text;
        // The file name passed to the parser must stand in front of the line, so a caller can tell
        // which file is at fault.
        EXPECT_NE(std::get<LoadError>(r).ToString().find("page.compact: " + c.want), std::string::npos)
            << std::get<LoadError>(r).ToString();
    }
}

TEST(CompactCatalogue, KeepsUnusualNamesAndRefusesWhatALineCannotHold) {
    // A space is fine in the level name, which comes last on its line, but not in a bottle name,
    // because a space ends the list of bottles.
    Level level("two words", 1, {});
    Bottle red;
    red.Bottlename = "Red one";
    red.bottleColors.fill(Color::FromHex("E53935FF").value());
    Bottle empty;
    empty.Bottlename = "bottle_1";  // not the usual name of an empty bottle
    empty.numberOfColorsInBottle = 0;
    empty.bottleColors.fill(kEmptySlotColor);
    level.numberOfBottlesOnlevel = {red, empty};

    std::string why;
    EXPECT_FALSE(WriteCompactCatalogue({level}, &why)) << "a space in a bottle name";
    EXPECT_NE(why.find("bottle 0"), std::string::npos) << why;
    level.numberOfBottlesOnlevel[0].Bottlename = "Red";
    auto text = WriteCompactCatalogue({level}, &why);
    ASSERT_TRUE(text) << why;
    auto back = ParseLevelCatalogue(*text);
    ASSERT_TRUE(std::holds_alternative<GameLevelSettings>(back));
    // Going through the JSON writer compares names, colours and layer counts in one step,
    // including the empty bottle's unusual name.
    EXPECT_EQ(WriteLevelCatalogue(std::get<GameLevelSettings>(back).game_levels),
              WriteLevelCatalogue({level}));

    level.level_name = "a\nb";
    EXPECT_FALSE(WriteCompactCatalogue({level}, &why));
    std::vector<Level> many;
    for (int i = 0; i < 37; ++i) {
        Level l = level;
        // The copied level still has the line break in its name; without a new name the writer
        // could refuse for that reason and not for the colours.
        l.level_name = "l";
        // Red runs from 0/255 to 36/255, so the 37 levels need 37 different palette entries.
        l.numberOfBottlesOnlevel[0].bottleColors.fill(Color{static_cast<float>(i) / 255.0f, 0, 0, 1});
        many.push_back(l);
    }
    EXPECT_FALSE(WriteCompactCatalogue(many, &why));
    EXPECT_NE(why.find("37 colours"), std::string::npos) << why;
}

// The rules of a level's content hold for the compact form as for levels.json: a colour that is not there
// four times is refused when the game loads the folder.
TEST(CompactCatalogue, TheLoadersRulesApply) {
    store::testing::TempDir dir;
    for (const auto& entry : fs::directory_iterator(kData))
        if (entry.path().filename() != kLevelsFile)
            fs::copy_file(entry.path(), dir / entry.path().filename().string());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder is loaded. The line itself is well formed, but 9CCC65FF fills only three slots, all
    // in bottle 0 ("30001"), so the refusal has to come from the content rule.
    std::ofstream(dir / std::string(kCompactLevelsFile), std::ios::binary)
        << "decant-levels 1\ncolours 9CCC65FF 000000FF\n1 30001;41111;41111 a\n";
    auto r = LoadGameData(dir.path());
    ASSERT_TRUE(std::holds_alternative<LoadError>(r));
    // The error must name the compact file, not levels.json, which this folder does not have.
    EXPECT_EQ(std::get<LoadError>(r).file, kCompactLevelsFile);
}

}  // namespace
}  // namespace decant::levels
