/*
 * Checks that game data is parsed, written back and cross-checked as expected, and that each
 * refusal names the file, the JSON path and the reason. One group of tests feeds text to a single
 * parser; another builds a whole GameData with SmallGame, breaks one thing in memory and calls
 * CheckConsistency; the last runs LoadGameData on a scratch folder. The seven-level catalogue
 * stands in for the levels in most tests, while settings, layouts and tutorial come from the
 * shipped data folder, so edits to those files can change results here. The log sink is shared
 * state, so a test that replaces it puts the old one back.
 */
#include "levels/DataLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <functional>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/ScratchDir.h"
#include "platform/engine/Log.h"

namespace decant::levels {

using common::GameLevelSettings;
using common::GeneralGameSettings;
using common::LayoutSet;
using common::Level;
using common::Move;
using common::TutorialsLevel;
using engine::Color;
namespace {

using nlohmann::json;

// The path is fixed at compile time from DECANT_SOURCE_DIR, so the tests find the shipped data
// whatever folder they are started in.
const std::filesystem::path kData = std::filesystem::path(DECANT_SOURCE_DIR) / "data";

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, which the JSON parser then refuses.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Seven small levels of three bottles in palette colours, each with a stored solution.
json SmallCatalogue() {
    // The two colours each fill four slots, two in b0 and two in b1, which meets the rule of
    // exactly four layers per colour. The target of 2 equals the number of colours, and bottle "e"
    // starts empty, so the slot colours it lists are not liquid.
    const json level = json::parse(R"({
        "level_name": "L", "Numberofbottles_FilledToWin": 2,
        "numberOfBottlesOnlevel": [
            {"Bottlename": "b0", "bottleColors": ["E53935FF", "43A047FF", "E53935FF", "43A047FF"], "numberOfColorsInBottle": 4},
            {"Bottlename": "b1", "bottleColors": ["43A047FF", "E53935FF", "43A047FF", "E53935FF"], "numberOfColorsInBottle": 4},
            {"Bottlename": "e", "bottleColors": ["000000FF", "000000FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 0}
        ],
        "solution": [[0, 2]]
    })");
    json doc;
    doc["game_levels"] = json::array();
    // Seven copies let the tests break a different level each time, and give index 6, level 7,
    // which is the first to need room for an extra slot.
    for (int i = 0; i < 7; ++i)
        doc["game_levels"].push_back(level);
    return doc;
}

// Selects the parser, the base document and the expected file name together, so the three switches
// below must cover the same values.
enum class File { Levels, Settings, Layouts };

// Runs the parser for the file and keeps only its error, so three different result types can be
// checked in one loop. No value means the text was accepted.
std::optional<LoadError> ParseAs(File file, const std::string& text) {
    switch (file) {
        case File::Levels: {
            auto r = ParseLevelCatalogue(text);
            if (auto* e = std::get_if<LoadError>(&r)) return *e;
            return std::nullopt;
        }
        case File::Settings: {
            auto r = ParseGameSettings(text);
            if (auto* e = std::get_if<LoadError>(&r)) return *e;
            return std::nullopt;
        }
        case File::Layouts: {
            auto r = ParseLayouts(text);
            if (auto* e = std::get_if<LoadError>(&r)) return *e;
            return std::nullopt;
        }
    }
    // Not reached for the three enumerators, as each case returns; it gives the function a result
    // on the path after the switch.
    return std::nullopt;
}

// Builds a new document on every call, so a change made for one case cannot leak into the next.
json Base(File file) {
    switch (file) {
        case File::Levels:
            return SmallCatalogue();
        case File::Settings:
            return json::parse(ReadText(kData / kSettingsFile));
        case File::Layouts:
            return json::parse(ReadText(kData / kLayoutsFile));
    }
    return {};
}

// The names are written out instead of taken from the loader's constants, so a change to a
// constant shows up as a failed test. ParseAs passes no name, so these are also the parsers'
// default names.
const char* FileName(File file) {
    switch (file) {
        case File::Levels:
            return "levels.json";
        case File::Settings:
            return "game_settings.json";
        case File::Layouts:
            return "layouts.json";
    }
    return "";
}

// One change to a valid document and the error it must cause.
struct BrokenCase {
    File file;
    const char* pointer;  // where the base document is changed
    const char* value;    // the new value as JSON, or nullptr to remove the member
    // Often the same as pointer, but not when a rule ties several values together: changing
    // rotationValues/1 to 73 is reported at FillAmountCurve, the member that no longer matches.
    const char* wantPath;
    const char* wantMessage;  // a part of the message
};

TEST(DataLoader, BrokenInputNamesFilePathAndExpectation) {
    // Limits follow from the base document. Its levels have three bottles, so a solution index of
    // 3 is refused with "from 0 to 2", and a target of 4 with "from 1 to 3". The holder at index 1
    // is for three bottles, so two slots are too few there.
    const BrokenCase cases[] = {
        {File::Levels, "/game_levels/0/numberOfBottlesOnlevel/1/bottleColors",
         R"(["E53935FF", "43A047FF", "E53935FF"])", "/game_levels/0/numberOfBottlesOnlevel/1/bottleColors",
         "exactly 4 colours"},
        {File::Levels, "/game_levels/1/numberOfBottlesOnlevel/2/bottleColors/2", R"("12345")",
         "/game_levels/1/numberOfBottlesOnlevel/2/bottleColors/2", "\"RRGGBBAA\""},
        {File::Levels, "/game_levels/2/numberOfBottlesOnlevel/0/numberOfColorsInBottle", "5",
         "/game_levels/2/numberOfBottlesOnlevel/0/numberOfColorsInBottle", "from 0 to 4"},
        {File::Levels, "/game_levels/2/numberOfBottlesOnlevel/0/numberOfColorsInBottle", "2.5",
         "/game_levels/2/numberOfBottlesOnlevel/0/numberOfColorsInBottle", "whole number"},
        {File::Levels, "/game_levels/3/numberOfBottlesOnlevel",
         R"([{"bottleColors": ["E53935FF", "E53935FF", "E53935FF", "E53935FF"], "numberOfColorsInBottle": 4}])",
         "/game_levels/3/numberOfBottlesOnlevel", "at least 2 bottles"},
        {File::Levels, "/game_levels/4/Numberofbottles_FilledToWin", nullptr,
         "/game_levels/4/Numberofbottles_FilledToWin", "expected the member"},
        {File::Levels, "/game_levels/5/Numberofbottles_FilledToWin", "4",
         "/game_levels/5/Numberofbottles_FilledToWin", "from 1 to 3"},
        {File::Levels, "/game_levels/6/solution/0/1", "3", "/game_levels/6/solution/0/1",
         "bottle index from 0 to 2"},
        {File::Levels, "/game_levels", "[]", "/game_levels", "at least one level"},
        {File::Levels, "/game_levels", R"({"level": 1})", "/game_levels", "expected an array"},

        {File::Settings, "/shopTubes/0/objectPrefab/fillamounts", "[0, 0.2, 0.4, 0.6]",
         "/shopTubes/0/objectPrefab/fillamounts", "5 numbers"},
        {File::Settings, "/shopTubes/1/objectPrefab/fillamounts/3", "0.1",
         "/shopTubes/1/objectPrefab/fillamounts/3", "rising"},
        {File::Settings, "/shopTubes/2/objectPrefab/fillamounts/0", "0.05",
         "/shopTubes/2/objectPrefab/fillamounts/0", "0 or below"},
        {File::Settings, "/shopTubes/0/objectPrefab/rotationValues", "[50, 60, 70]",
         "/shopTubes/0/objectPrefab/rotationValues", "4 numbers"},
        {File::Settings, "/shopTubes/0/objectPrefab/timeToTotate", "1.5",
         "/shopTubes/0/objectPrefab/timeToTotate", "below 1.5"},
        {File::Settings, "/shopTubes/3/objectPrefab/rotationValues/1", "73",
         "/shopTubes/3/objectPrefab/FillAmountCurve", "to equal fillamounts[2]"},
        {File::Settings, "/shopTubes/0/objectPrefab/FillAmountCurve/linear/4/1", "0.8",
         "/shopTubes/0/objectPrefab/FillAmountCurve", "above fillamounts[4]"},
        {File::Settings, "/shopTubes/4/objectPrefab/RotationSpeedMultiplaier", nullptr,
         "/shopTubes/4/objectPrefab/RotationSpeedMultiplaier", "expected the member"},
        {File::Settings, "/shopTubes/5/objectPrefab", nullptr, "/shopTubes/5/objectPrefab",
         "expected the member"},
        {File::Settings, "/Number_count/2/N_LevelToOpen", "7", "/Number_count/2/N_LevelToOpen",
         "strictly ascending"},
        {File::Settings, "/Number_count/0/SelectedGift", R"("Coins")", "/Number_count/0/SelectedGift",
         "one of EmptyBottle"},
        {File::Settings, "/N_LevelToGetCoins/1", "8", "/N_LevelToGetCoins/1", "strictly ascending"},
        {File::Settings, "/TopElipseColor", R"(["00000000"])", "/TopElipseColor",
         "as many entries as TopBaseColor"},
        {File::Settings, "/shopCork/0/N_LevelToOpen", "1", "/shopCork/0/N_LevelToOpen", "default item"},
        {File::Settings, "/shopBackgrounds", "[]", "/shopBackgrounds", "at least one item"},
        {File::Settings, "/shopTubes/0/objectPrefab/TopElipseSize", R"({"points": [[0, 1]]})",
         "/shopTubes/0/objectPrefab/TopElipseSize", "expected a curve"},
        {File::Settings, "/curveWheel/keys/1/time", "0", "/curveWheel/keys/1", "ascending"},
        {File::Settings, "/CoinReward", "[10, 20, 30]", "/CoinReward", "4 coin amounts"},
        {File::Settings, "/NumberGift", "0", "/NumberGift", "from 2 to 360"},

        {File::Layouts, "/bottlesPositionsHolder/1/slots", "[[0, 0], [2, 0]]",
         "/bottlesPositionsHolder/1/slots", "expected 3 slots"},
        {File::Layouts, "/bottlesPositionsHolder/0/slots/1", "[4.8, 0]", "/bottlesPositionsHolder/0/slots/1",
         "on screen"},
        {File::Layouts, "/bottlesPositionsHolder/0/slots/1", "[-0.5, 1.0]",
         "/bottlesPositionsHolder/0/slots/1", "room to tap"},
        {File::Layouts, "/bottlesPositionsHolder/0/bottles", "3", "/bottlesPositionsHolder/0/bottles",
         "for 2 bottles"},
    };
    for (const BrokenCase& c : cases) {
        json doc = Base(c.file);
        // The unchanged document must parse first. Otherwise the error seen below could come from
        // the base and not from the change under test.
        ASSERT_FALSE(ParseAs(c.file, doc.dump()).has_value()) << "the base document of " << FileName(c.file);
        const json::json_pointer at(c.pointer);
        // Removal goes through the parent, with the last part of the pointer as the key. Erasing
        // by key works on JSON objects only, so a case without a value must point at an object
        // member, not at an array element.
        if (c.value == nullptr) {
            doc[at.parent_pointer()].erase(at.back());
        } else {
            // Indexing by pointer creates a missing member instead of failing, so the pointer must
            // name an existing one for the case to replace it. For example
            // "/game_levels/6/solution/0/1" turns the pour [0, 2] into [0, 3].
            doc[at] = json::parse(c.value);
        }
        const auto e = ParseAs(c.file, doc.dump());
        ASSERT_TRUE(e.has_value()) << c.pointer;
        EXPECT_EQ(e->file, FileName(c.file)) << c.pointer;
        EXPECT_EQ(e->path, c.wantPath) << c.pointer << ": " << e->message;
        EXPECT_NE(e->message.find(c.wantMessage), std::string::npos) << c.pointer << ": " << e->message;
        const std::string text = e->ToString();
        // rfind with position 0 matches only at the start, so this is a prefix test. Start and end
        // are checked apart because ToString may put a level number between the path and the
        // message.
        EXPECT_EQ(text.rfind(e->file + ": " + e->path, 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(": " + e->message)) << text;
    }
}

// Paths count levels from 0, authors from 1: the message names both.
TEST(DataLoader, ALevelPathNamesTheLevelNumberBesideIt) {
    struct Case {
        const char* file;
        const char* path;
        const char* want;
    };
    // The number is the index plus one, so 771 gives level 772. The tutorial file says "tutorial
    // step" instead, and a catalogue of another name still says "level". A path that ends at
    // "/game_levels" has no index and gets no number, nor does an index into another list such as
    // Number_count.
    const Case cases[] = {
        {"levels.json", "/game_levels/771/numberOfBottlesOnlevel",
         "levels.json: /game_levels/771/numberOfBottlesOnlevel (level 772): m"},
        {"pack.json", "/game_levels/0", "pack.json: /game_levels/0 (level 1): m"},
        {"tutorial_levels.json", "/game_levels/1/numberOfBottlesOnlevel",
         "tutorial_levels.json: /game_levels/1/numberOfBottlesOnlevel (tutorial step 2): m"},
        {"levels.json", "/game_levels", "levels.json: /game_levels: m"},
        {"game_settings.json", "/Number_count/3", "game_settings.json: /Number_count/3: m"},
    };
    // The LoadError is filled in member order: file, path, message.
    for (const Case& c : cases)
        EXPECT_EQ((LoadError{c.file, c.path, "m"}).ToString(), c.want);
}

TEST(DataLoader, TornFileIsRefusedWithItsPosition) {
    std::string text = SmallCatalogue().dump();
    // Half of the text always lacks the closing brace of the outer object, so it cannot be valid
    // JSON wherever the cut falls.
    text.resize(text.size() / 2);
    const auto r = ParseLevelCatalogue(text, "mine.json");
    ASSERT_TRUE(std::holds_alternative<LoadError>(r));
    const LoadError& e = std::get<LoadError>(r);
    EXPECT_EQ(e.file, "mine.json");
    // A document that does not parse has no members to point at, so the error carries the root
    // path, and the position is in the message instead.
    EXPECT_EQ(e.path, "/");
    EXPECT_NE(e.message.find("expected a JSON document"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("column"), std::string::npos) << e.message;
}

TEST(DataLoader, ReadsLevelsWithTheirExtras) {
    const auto r = ParseLevelCatalogue(SmallCatalogue().dump());
    ASSERT_TRUE(std::holds_alternative<GameLevelSettings>(r));
    const Level& level = std::get<GameLevelSettings>(r).game_levels[0];
    EXPECT_EQ(level.Numberofbottles_FilledToWin, 2);
    ASSERT_EQ(level.numberOfBottlesOnlevel.size(), 3u);
    EXPECT_EQ(level.numberOfBottlesOnlevel[0].bottleColors[0].ToHex(), "E53935FF");
    EXPECT_EQ(level.numberOfBottlesOnlevel[2].numberOfColorsInBottle, 0);
    ASSERT_TRUE(level.solution.has_value());
    EXPECT_EQ(*level.solution, (std::vector<Move>{{0, 2}}));
    // The catalogue has no difficulty member; a missing optional member stays without a value and
    // is not an error.
    EXPECT_FALSE(level.difficulty.has_value());
}

TEST(DataLoader, WrittenCatalogueReadsBackTheSame) {
    // std::get throws when the parser returned an error, so a shipped catalogue that does not
    // parse fails the test here.
    auto first = std::get<GameLevelSettings>(ParseLevelCatalogue(ReadText(kData / kLevelsFile)));
    const std::string written = WriteLevelCatalogue(first.game_levels);
    auto second = std::get<GameLevelSettings>(ParseLevelCatalogue(written));
    // Compares text instead of levels, so a value lost or altered between writing and reading
    // shows up. The next check is stricter: a change to the writer's format also needs the shipped
    // file written again.
    EXPECT_EQ(WriteLevelCatalogue(second.game_levels), written);
    EXPECT_EQ(written, ReadText(kData / kLevelsFile));  // the shipped file is in the written format
}

// [SECTION] Rules between files

GameData SmallGame() {
    // Joins the small catalogue to the shipped tutorial, settings and layouts. It only parses, and
    // std::get throws if a part is refused; the rules between files are left to the caller's
    // CheckConsistency.
    GameData data;
    data.levels = std::get<GameLevelSettings>(ParseLevelCatalogue(SmallCatalogue().dump()));
    data.tutorial = std::get<TutorialsLevel>(ParseTutorialLevels(ReadText(kData / kTutorialFile)));
    data.settings = std::get<GeneralGameSettings>(ParseGameSettings(ReadText(kData / kSettingsFile)));
    data.layouts = std::get<LayoutSet>(ParseLayouts(ReadText(kData / kLayoutsFile)));
    return data;
}

TEST(DataLoader, ScheduleBeyondTheCatalogueIsOnlyLogged) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local warnings, so the previous sink must be back before
    // this test returns. The message arrives as a view and is copied into a string to outlast the
    // call.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
    });
    const GameData data = SmallGame();  // seven levels against the shipped schedules
    // EXPECT, not ASSERT: an early return here would skip the restore below and leave the sink
    // pointing at a dead local.
    EXPECT_FALSE(CheckConsistency(data).has_value());
    engine::Log::SetSink(previous);
    // One warning for each of the two schedules, as both list levels above the seven present.
    // ASSERT guards the indexing that follows.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Number_count lists level 12"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("N_LevelToGetCoins lists level 8"), std::string::npos) << warnings[1];
}

TEST(DataLoader, ExtraSlotFromLevelSevenNeedsALayout) {
    GameData data = SmallGame();
    // Holder index 0 is for 2 bottles and index 1 for 3. Levels 1 to 6 need three places and still
    // fit, but level 7 needs 3 + 1 = 4, which would be the holder at index 2.
    data.layouts.bottlesPositionsHolder.resize(2);  // holders for 2 and 3 bottles only
    const auto e = CheckConsistency(data);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->file, "levels.json");
    EXPECT_EQ(e->path, "/game_levels/6/numberOfBottlesOnlevel");  // levels 1 to 6 have no extra slot
    EXPECT_NE(e->message.find("extra slot"), std::string::npos) << e->message;
}

TEST(DataLoader, LiquidColourMustBeInThePaletteAboveEntryZero) {
    GameData data = SmallGame();
    // This also leaves one colour with three layers and another with one. The expected path is
    // that of the single slot, so the palette rule must be reported ahead of the count rule.
    data.levels.game_levels[3].numberOfBottlesOnlevel[1].bottleColors[2] = *Color::FromHex("123456FF");
    auto e = CheckConsistency(data);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->path, "/game_levels/3/numberOfBottlesOnlevel/1/bottleColors/2");
    EXPECT_NE(e->message.find("123456FF"), std::string::npos) << e->message;

    // Starts again from a valid game, since the colour changed above would otherwise still be
    // refused.
    data = SmallGame();
    data.settings.TopBaseColor[0] = *Color::FromHex("E53935FF");  // code 0 would read the red liquid as empty
    e = CheckConsistency(data);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->path, "/game_levels/0/numberOfBottlesOnlevel/0/bottleColors/0");
    EXPECT_NE(e->message.find("entry 0"), std::string::npos) << e->message;
}

// Content the game cannot be played with: a colour that can never fill a bottle, a bottle that can never be
// counted, a target out of reach, and tutorial steps the scripted taps cannot win.
TEST(DataLoader, ContentRulesRefuseLevelsThatCannotBeWon) {
    // Blue has to be in the shipped palette, or the first case would meet the palette error
    // instead of the count error it expects.
    const Color blue = *Color::FromHex("1E88E5FF"), red = *Color::FromHex("E53935FF");
    struct Case {
        const char* name;
        // Edits an already parsed game, so the change bypasses the parser and only
        // CheckConsistency can refuse it.
        std::function<void(GameData&)> breakIt;
        const char* wantFile;
        const char* wantPath;
        const char* wantMessage;
    };
    // In the first case one green layer turns blue, leaving three green and one blue. The target
    // of 3 passes the parser, whose limit is the three bottles, but exceeds the two colours. The
    // tutorial cases reorder or drop steps that are valid as shipped, so the scripted pours no
    // longer fit.
    const Case cases[] = {
        {"a colour three times",
         [&](GameData& d) { d.levels.game_levels[2].numberOfBottlesOnlevel[0].bottleColors[1] = blue; },
         "levels.json", "/game_levels/2/numberOfBottlesOnlevel", "exactly 4 times, found 1E88E5 1 times"},
        {"a bottle complete at the start",
         [&](GameData& d) {
             // Both bottles are refilled so that each colour still has four layers; changing one
             // alone would break the count rule too. Both are then complete, and the first is the
             // one reported.
             auto& b = d.levels.game_levels[4].numberOfBottlesOnlevel;
             b[0].bottleColors = {red, red, red, red};
             b[1].bottleColors = {*Color::FromHex("43A047FF"), *Color::FromHex("43A047FF"),
                                  *Color::FromHex("43A047FF"), *Color::FromHex("43A047FF")};
         },
         "levels.json", "/game_levels/4/numberOfBottlesOnlevel/0", "no bottle complete at the start"},
        {"a target above the colours",
         [](GameData& d) { d.levels.game_levels[0].Numberofbottles_FilledToWin = 3; }, "levels.json",
         "/game_levels/0/Numberofbottles_FilledToWin", "at most the level's 2 colours, found 3"},
        {"two tutorial steps", [](GameData& d) { d.tutorial.game_levels.pop_back(); }, "tutorial_levels.json",
         "/game_levels", "expected the 3 tutorial steps, found 2"},
        {"step 1 not won by its one pour",
         [](GameData& d) { std::swap(d.tutorial.game_levels[0], d.tutorial.game_levels[2]); },
         "tutorial_levels.json", "/game_levels/0", "pouring bottle 0 into bottle 1"},
        {"step 2 not won by its two pours",
         [](GameData& d) {
             // The script pours into bottle 2 and then bottle 1, so swapping these two puts each
             // pour on the wrong target while the colours and counts stay the same.
             auto& b = d.tutorial.game_levels[1].numberOfBottlesOnlevel;
             std::swap(b[1], b[2]);
         },
         "tutorial_levels.json", "/game_levels/1", "bottle 0 into bottle 2, then bottle 0 into bottle 1"},
    };
    for (const Case& c : cases) {
        GameData data = SmallGame();
        c.breakIt(data);
        const auto e = CheckConsistency(data);
        ASSERT_TRUE(e.has_value()) << c.name;
        EXPECT_EQ(e->file, c.wantFile) << c.name;
        EXPECT_EQ(e->path, c.wantPath) << c.name;
        EXPECT_NE(e->message.find(c.wantMessage), std::string::npos) << c.name << ": " << e->message;
        // verify reads such content to report it level by level
        if (std::string(c.wantFile) == "levels.json") {
            // With the last argument false the same broken level is accepted, which shows that
            // these refusals come from the content rules that the flag turns off.
            EXPECT_FALSE(CheckConsistency(data, kLevelsFile, false).has_value()) << c.name;
        }
    }
}

// A pipe, a device or a folder in place of a data file: start-up says which file and what it is, and never
// waits on it or reads it until memory runs out.
TEST(DataLoader, OnlyRegularFilesAreRead) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // Opening a pipe with no writer blocks, and /dev/zero never ends, so the kind of file must be
    // found before any read. The device is reached through a symbolic link, so the check has to
    // look at the link's target. ASSERT_EQ inside the lambda leaves only the lambda.
    const std::vector<Case> cases = {
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "named pipe"},
        {"zeros", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "device"},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scratch folder, because creating the pipe or the link fails if
        // the layouts path already exists.
        const testsupport::ScratchDir scratch("levels-odd");
        const auto dir = scratch.path();
        // The other three files are good copies, so the layouts path is the only thing that can
        // make loading fail.
        for (auto name : {kSettingsFile, kLevelsFile, kTutorialFile})
            std::filesystem::copy_file(kData / name, dir / name);
        c.make(dir / kLayoutsFile);
        auto r = LoadGameData(dir);
        ASSERT_TRUE(std::holds_alternative<LoadError>(r));
        EXPECT_EQ(std::get<LoadError>(r).file, "layouts.json");
        EXPECT_NE(std::get<LoadError>(r).ToString().find(c.reason), std::string::npos)
            << std::get<LoadError>(r).ToString();
    }
}

TEST(DataLoader, LoadGameDataNamesTheFileThatFails) {
    const testsupport::ScratchDir scratch("levels");
    const auto dir = scratch.path();
    // The tutorial file is left out on purpose, so the first load has exactly one missing file to
    // name.
    for (auto name : {kSettingsFile, kLayoutsFile})
        std::filesystem::copy_file(kData / name, dir / name);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadGameData reads it.
    std::ofstream(dir / kLevelsFile) << SmallCatalogue().dump();

    auto r = LoadGameData(dir);
    ASSERT_TRUE(std::holds_alternative<LoadError>(r));
    EXPECT_EQ(std::get<LoadError>(r).file, "tutorial_levels.json");

    std::filesystem::copy_file(kData / kTutorialFile, dir / kTutorialFile);
    // Seven levels against the shipped schedules cause warnings, as tested above; an empty sink
    // keeps them out of the test output.
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    r = LoadGameData(dir);
    engine::Log::SetSink(previous);
    // The text after << is evaluated only when the check fails, so std::get<LoadError> does not
    // throw on a successful load.
    ASSERT_TRUE(std::holds_alternative<GameData>(r)) << std::get<LoadError>(r).ToString();
    EXPECT_EQ(std::get<GameData>(r).levels.game_levels.size(), 7u);

    // A catalogue brought with --levels replaces levels.json, and its own name is in the message.
    const auto mine = dir / "mine.json";
    // Only the new catalogue is broken. The levels.json in the folder still loads, so an error
    // here proves that the second argument was read in its place.
    json broken = SmallCatalogue();
    broken["game_levels"][0]["numberOfBottlesOnlevel"][0]["bottleColors"][1] = "nope";
    std::ofstream(mine) << broken.dump();
    r = LoadGameData(dir, mine);
    ASSERT_TRUE(std::holds_alternative<LoadError>(r));
    // The error carries the path as it was passed in, not just the bare file name as for files
    // found in the data folder.
    EXPECT_EQ(std::get<LoadError>(r).file, mine.string());
    EXPECT_EQ(std::get<LoadError>(r).path, "/game_levels/0/numberOfBottlesOnlevel/0/bottleColors/1");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace decant::levels
