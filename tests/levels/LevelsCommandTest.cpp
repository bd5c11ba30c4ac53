#include "app/LevelsCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "levels/DataLoader.h"
#include "platform/engine/Log.h"

namespace decant::app {
namespace {

const std::string kSource = DECANT_SOURCE_DIR;
const std::string kMixed = kSource + "/tests/fixtures/levels_verify_mixed.json";

struct CommandRun {
    int code = 0;
    std::string out, err;
};

CommandRun Levels(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandRun r;
    r.code = RunLevelsCommand(args, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The table row of one level, from its number to the end of the line.
std::string Row(const std::string& table, int level) {
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int n = 0;
        if (words >> n && n == level) return line;
    }
    return "";
}

TEST(LevelsCommand, VerifyChecksEveryLevelAndFailsOnAny) {
    // The shipped award schedules reach beyond this small catalogue; that is only logged.
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const CommandRun r = Levels({"verify", "--catalogue", kMixed});
    engine::Log::SetSink(previous);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(Has(Row(r.out, 1), "yes")) << r.out;
    EXPECT_TRUE(Has(Row(r.out, 1), "ok")) << r.out;
    EXPECT_TRUE(Has(Row(r.out, 2), "no")) << r.out;
    EXPECT_TRUE(Has(Row(r.out, 2), "FAIL")) << r.out;
    EXPECT_TRUE(Has(Row(r.out, 3), "yes")) << r.out;  // solvable, but its stored solution is wrong
    EXPECT_TRUE(Has(Row(r.out, 3), "FAIL")) << r.out;
    EXPECT_TRUE(Has(Row(r.out, 4), "FAIL")) << r.out;
    EXPECT_TRUE(Has(r.out, "4 levels, 3 failed")) << r.out;
    EXPECT_TRUE(Has(r.err, "level 2: cannot be solved with its 2 bottles")) << r.err;
    EXPECT_TRUE(Has(r.err, "level 3: the stored solution does not replay: move 1 [0, 1] is not allowed"))
        << r.err;
    EXPECT_TRUE(Has(r.err, "level 4: bottle 0 is complete at the start")) << r.err;
    EXPECT_TRUE(Has(r.err, "level 4: colour 43A047 appears 3 times, not 4")) << r.err;
}

TEST(LevelsCommand, VerifyPassesTheShippedCatalogue) {
    const CommandRun r = Levels({"verify"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, " 0 failed")) << r.out;
    EXPECT_TRUE(Has(r.out, "level colours bottles solvable solution")) << r.out;
}

TEST(LevelsCommand, SolveReadsOneLevelOnStandardInput) {
    const std::string solvable = R"({"Numberofbottles_FilledToWin": 2, "numberOfBottlesOnlevel": [
        {"bottleColors": ["E53935FF", "E53935FF", "43A047FF", "43A047FF"], "numberOfColorsInBottle": 4},
        {"bottleColors": ["43A047FF", "43A047FF", "E53935FF", "E53935FF"], "numberOfColorsInBottle": 4},
        {"bottleColors": ["000000FF", "000000FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 0}]})";
    CommandRun r = Levels({"solve"}, solvable);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "solvable: yes")) << r.out;
    EXPECT_TRUE(Has(r.out, "moves: 3")) << r.out;

    const std::string stuck = R"({"Numberofbottles_FilledToWin": 2, "numberOfBottlesOnlevel": [
        {"bottleColors": ["E53935FF", "43A047FF", "E53935FF", "43A047FF"], "numberOfColorsInBottle": 4},
        {"bottleColors": ["43A047FF", "E53935FF", "43A047FF", "E53935FF"], "numberOfColorsInBottle": 4}]})";
    r = Levels({"solve"}, stuck);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.out, "solvable: no")) << r.out;
}

TEST(LevelsCommand, SolveALevelOfTheCatalogueAsJson) {
    const CommandRun r = Levels({"solve", "--level", "5", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto answer = nlohmann::json::parse(r.out);
    EXPECT_EQ(answer["level"], 5);
    EXPECT_EQ(answer["solvable"], "yes");
    std::vector<levels::Move> moves;
    for (const auto& m : answer["solution"])
        moves.push_back({m[0].get<int>(), m[1].get<int>()});
    EXPECT_EQ(answer["solutionLength"], moves.size());

    std::ifstream f(kSource + "/data/levels.json");
    std::stringstream text;
    text << f.rdbuf();
    const auto catalogue = std::get<levels::GameLevelSettings>(levels::ParseLevelCatalogue(text.str()));
    EXPECT_EQ(ReplaySolution(catalogue.game_levels[4], moves, false), std::nullopt);
}

TEST(LevelsCommand, BadArgumentsAndRefusedFilesExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string wantErr;
    };
    const auto broken =
        std::filesystem::temp_directory_path() / ("decant-broken-" + std::to_string(::getpid()) + ".json");
    std::ofstream(broken)
        << R"({"game_levels": [{"Numberofbottles_FilledToWin": 1, "numberOfBottlesOnlevel": [
        {"bottleColors": ["E53935FF", "E53935FF"], "numberOfColorsInBottle": 2},
        {"bottleColors": ["E53935FF", "E53935FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 2}]}]})";
    const Case cases[] = {
        {{}, "", "usage"},
        {{"frobnicate"}, "", "unknown subcommand \"frobnicate\""},
        {{"verify", "--catalogue"}, "", "--catalogue needs a value"},
        {{"verify", "--colour", "red"}, "", "unknown option \"--colour\""},
        {{"solve", "--level", "abc"}, "", "--level expects a positive whole number"},
        {{"solve", "--level", "0"}, "", "--level expects a positive whole number"},
        {{"solve", "--level", "999"}, "", "--level 999 is beyond the"},
        {{"solve"}, "{\"numberOfBottlesOnlevel\": 3}", "stdin: /numberOfBottlesOnlevel: expected an array"},
        {{"verify", "--catalogue", broken.string()},
         "",
         broken.string() +
             ": /game_levels/0/numberOfBottlesOnlevel/0/bottleColors: expected exactly 4 colours"},
        {{"verify", "--catalogue", "/nonexistent/levels.json"}, "", "expected a readable file"},
    };
    for (const Case& c : cases) {
        const CommandRun r = Levels(c.args, c.input);
        EXPECT_EQ(r.code, 2) << c.wantErr;
        EXPECT_TRUE(Has(r.err, c.wantErr)) << r.err;
    }
    std::filesystem::remove(broken);
}

// On a hidden level a layer hidden at the start never joins a top run: a stored move that pours a run of two
// from a hidden bottle is played as two pours.
TEST(LevelsCommand, ReplayPoursHiddenLayersOneAtATime) {
    const levels::Color red = *levels::Color::FromHex("E53935FF"),
                        green = *levels::Color::FromHex("43A047FF");
    const levels::Color none = levels::kEmptySlotColor;
    const levels::Level level(
        "hidden", 2,
        {levels::Bottle{"b0", {green, red, red, none}, 3}, levels::Bottle{"b1", {red, red, none, none}, 2},
         levels::Bottle{"b2", {green, green, green, none}, 3}});
    const std::vector<levels::Move> moves{{0, 1}, {0, 2}};
    EXPECT_EQ(ReplaySolution(level, moves, false), std::nullopt);
    EXPECT_EQ(ReplaySolution(level, moves, true), std::nullopt);
    const auto early = ReplaySolution(level, {{0, 1}}, true);
    ASSERT_TRUE(early.has_value());
    EXPECT_TRUE(Has(*early, "1 full bottles of the 2 needed")) << *early;
}

}  // namespace
}  // namespace decant::app
