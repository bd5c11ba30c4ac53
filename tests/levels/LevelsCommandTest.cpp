/*
 * Runs the levels subcommands and judges them by exit code, output text and what is left in the
 * file. Each command goes through one helper that takes the arguments and the standard input.
 * Commands that read work on a fixture or on the shipped catalogue; commands that write get a
 * scratch file, mostly a cut of that catalogue, parsed afresh afterwards so that a refusal can be
 * shown to have changed nothing. Solutions are replayed as pours instead of being compared move by
 * move. Level numbers count from 1 and list positions from 0, so level 12 is shipped[11].
 */
#include "app/LevelsCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../store/StoreTestSupport.h"
#include "../support/CommandRuns.h"
#include "../support/ShippedData.h"
#include "levels/DataLoader.h"
#include "platform/engine/Log.h"

namespace decant::app {
namespace {

const std::string kSource = DECANT_SOURCE_DIR;
const std::string kMixed = kSource + "/tests/fixtures/levels_verify_mixed.json";

using testsupport::CommandRun;
using testsupport::Has;

CommandRun Levels(std::vector<std::string> args, const std::string& input = "") {
    return testsupport::RunLevels(args, input);
}

// The table row of one level, from its number to the end of the line.
std::string Row(const std::string& table, int level) {
    // Takes the first line that starts with this number. The heading starts with a word and is
    // passed over; the closing line "4 levels, 3 failed" starts with a number too, so the table's
    // row must come before it. No match gives an empty text.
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
    // The log sink is shared by the whole program, so it is put back right after the command and
    // later tests log as before.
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
    // Each value under its own heading.
    const auto column = [&](int level, const std::string& heading) {
        std::istringstream head(r.out.substr(0, r.out.find('\n'))), row(Row(r.out, level));
        std::string name, value;
        while (head >> name && row >> value)
            if (name == heading) return value;
        return std::string("<none>");
    };
    EXPECT_EQ(column(1, "colours"), "2") << r.out;
    EXPECT_EQ(column(1, "bottles"), "4") << r.out;
    EXPECT_EQ(column(2, "bottles"), "2") << r.out;
    EXPECT_EQ(column(1, "solvable"), "yes") << r.out;
    EXPECT_EQ(column(2, "solvable"), "no") << r.out;
    EXPECT_EQ(column(1, "stored"), "-") << r.out;
    EXPECT_EQ(column(1, "result"), "ok") << r.out;
    EXPECT_TRUE(Has(r.err, "level 2: cannot be solved with its 2 bottles")) << r.err;
    EXPECT_TRUE(Has(r.err, "level 3: the stored solution does not replay: move 1 [0, 1] is not allowed"))
        << r.err;
    // Both faults of level 4 are reported, so the check of a level goes on after its first
    // failure.
    EXPECT_TRUE(Has(r.err, "level 4: bottle 0 is complete at the start")) << r.err;
    EXPECT_TRUE(Has(r.err, "level 4: colour 43A047 appears 3 times, not 4")) << r.err;
}

TEST(LevelsCommand, VerifyPassesTheShippedCatalogue) {
    const CommandRun r = Levels({"verify"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The blank before the 0 matters: without it "10 failed" would pass as well.
    EXPECT_TRUE(Has(r.out, " 0 failed")) << r.out;
    EXPECT_TRUE(Has(r.out, "level colours bottles solvable solution")) << r.out;
}

TEST(LevelsCommand, SolveReadsOneLevelOnStandardInput) {
    // Three pours win: bottle 0's two 43A047 layers go to the empty bottle, bottle 1's two E53935
    // layers go onto bottle 0, and the first two then go back onto bottle 1.
    const std::string solvable = R"({"Numberofbottles_FilledToWin": 2, "numberOfBottlesOnlevel": [
        {"bottleColors": ["E53935FF", "E53935FF", "43A047FF", "43A047FF"], "numberOfColorsInBottle": 4},
        {"bottleColors": ["43A047FF", "43A047FF", "E53935FF", "E53935FF"], "numberOfColorsInBottle": 4},
        {"bottleColors": ["000000FF", "000000FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 0}]})";
    CommandRun r = Levels({"solve"}, solvable);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "solvable: yes")) << r.out;
    EXPECT_TRUE(Has(r.out, "moves: 3")) << r.out;

    // Both bottles are full, so no pour is possible. Unsolvable is an answer with exit code 1,
    // while unreadable input gives 2.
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
    std::vector<common::Move> moves;
    for (const auto& m : answer["solution"])
        moves.push_back({m[0].get<int>(), m[1].get<int>()});
    EXPECT_EQ(answer["solutionLength"], moves.size());

    std::ifstream f(kSource + "/data/levels.json");
    std::stringstream text;
    text << f.rdbuf();
    const auto catalogue = std::get<common::GameLevelSettings>(levels::ParseLevelCatalogue(text.str()));
    // The solution is played on the catalogue's own copy of level 5 as an open level; no value in
    // the answer means the moves were allowed and the level is won. Another winning solution than
    // the stored one passes too.
    EXPECT_EQ(ReplaySolution(catalogue.game_levels[4], moves, false), std::nullopt);
}

TEST(LevelsCommand, BadArgumentsAndRefusedFilesExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string wantErr;
    };
    const store::testing::TempDir scratch;
    // The first bottle lists two colours where four are required. The expected message gives the
    // place twice: as a pointer counting from 0 and as a level counting from 1.
    const auto broken = scratch / "broken.json";
    std::ofstream(broken)
        << R"({"game_levels": [{"Numberofbottles_FilledToWin": 1, "numberOfBottlesOnlevel": [
        {"bottleColors": ["E53935FF", "E53935FF"], "numberOfColorsInBottle": 2},
        {"bottleColors": ["E53935FF", "E53935FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 2}]}]})";
    // All these rows must answer 2, whether the command line, the standard input or the file is at
    // fault. The middle column is what the command reads on standard input, and just the row with
    // "stdin:" in its message fills it.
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
             ": /game_levels/0/numberOfBottlesOnlevel/0/bottleColors (level 1): expected exactly 4 colours"},
        {{"verify", "--catalogue", "/nonexistent/levels.json"}, "", "expected a readable file"},
        {{"generate", "--level", "5"}, "", "expected --level N --colors C --bottles B --budget"},
        {{"generate", "--level", "5", "--colors", "4", "--bottles", "6", "--budget", "1/2"},
         "",
         "--budget expects 2RUNS/3RUNS/4RUNS"},
        {{"generate", "--colors", "0"}, "", "--colors expects a whole number from 1 to 255"},
        {{"save", "--level", "5", "--colors", "4", "--bottles", "6", "--budget", "1/2/1"},
         "",
         "save needs --catalogue FILE"},
        {{"recolor", "E53935FF", "--catalogue", kMixed}, "", "recolor expects FROM TO"},
        {{"recolor", "red", "blue", "--catalogue", kMixed}, "", "colours as RRGGBBAA"},
        {{"extend"}, "", "extend needs --catalogue FILE"},
    };
    for (const Case& c : cases) {
        const CommandRun r = Levels(c.args, c.input);
        EXPECT_EQ(r.code, 2) << c.wantErr;
        EXPECT_TRUE(Has(r.err, c.wantErr)) << r.err;
    }
    std::filesystem::remove(broken);
}

// A move is one pour of the game: on a hidden level a layer hidden at the start never joins a top run, so
// moving bottle 0's two reds takes two moves there.
TEST(LevelsCommand, ReplayPlaysEachMoveAsOnePourOfTheGame) {
    const engine::Color red = *engine::Color::FromHex("E53935FF"),
                        green = *engine::Color::FromHex("43A047FF");
    const engine::Color none = common::kEmptySlotColor;
    // Colours are listed from the bottom up, so bottle 0 holds green under two reds, bottle 1 two
    // reds and bottle 2 three greens. Two full bottles win.
    const common::Level level(
        "hidden", 2,
        {common::Bottle{"b0", {green, red, red, none}, 3}, common::Bottle{"b1", {red, red, none, none}, 2},
         common::Bottle{"b2", {green, green, green, none}, 3}});
    struct Case {
        std::vector<common::Move> moves;
        bool hidden;
        const char* problem;  // nullptr: it wins
    };
    // Open play pours both reds at once, fills bottle 1 and then bottle 2. On a hidden level the
    // first move takes one red, so 0 to 2 would put red on green; a second 0 to 1 is needed first.
    // In open play that second pour is refused, as bottle 1 is already full. Messages count moves
    // from 1 and bottles from 0.
    const Case cases[] = {
        {{{0, 1}, {0, 2}}, false, nullptr},
        {{{0, 1}, {0, 2}}, true, "move 2 [0, 2] is not allowed"},
        {{{0, 1}, {0, 1}, {0, 2}}, true, nullptr},
        {{{0, 1}, {0, 1}, {0, 2}}, false, "move 2 [0, 1] is not allowed"},
        {{{0, 1}}, true, "0 full bottles of the 2 needed"},
        {{{3, 0}}, false, "move 1 [3, 0] is not allowed"},  // bottle 3 is one past the last
        {{{0, 3}}, false, "move 1 [0, 3] is not allowed"},
        {{{-1, 0}}, false, "move 1 [-1, 0] is not allowed"},
    };
    for (const Case& c : cases) {
        const auto problem = ReplaySolution(level, c.moves, c.hidden);
        if (!c.problem) {
            EXPECT_EQ(problem, std::nullopt) << c.moves.size() << " moves, hidden " << c.hidden;
        } else {
            ASSERT_TRUE(problem.has_value()) << c.problem;
            EXPECT_TRUE(Has(*problem, c.problem)) << *problem;
        }
    }
}

// A hidden level is held to the builder's rules: at most 12 colours, and a solution as the game plays it.
TEST(LevelsCommand, VerifyHoldsHiddenLevelsToTheBuildersRules) {
    const auto& shipped = testsupport::ShippedData().levels.game_levels;
    // Level 98's 14 colours, played as a hidden level.
    const LevelCheck big = VerifyLevel(shipped[97], 16);
    ASSERT_FALSE(big.ok());
    EXPECT_TRUE(Has(big.failures.front(), "a hidden level has 14 colours, at most 12"))
        << big.failures.front();
    // The number passed decides how the level is played: 16 is hidden and 98 is not. The same
    // level passes under its own number, so the refusal above comes from hidden play alone.
    EXPECT_TRUE(VerifyLevel(shipped[97], 98).ok());
    EXPECT_TRUE(VerifyLevel(shipped[97], 16, {}, false).ok()) << "verify --open plays no level hidden";
    // The solver's solution for a hidden level is one of the game's.
    const LevelCheck hidden = VerifyLevel(shipped[11], 12);
    ASSERT_TRUE(hidden.ok());
    EXPECT_EQ(ReplaySolution(shipped[11], hidden.solution, true), std::nullopt);
    // `solve --level 12` plays it hidden too.
    const CommandRun solved = Levels({"solve", "--level", "12", "--json"});
    ASSERT_EQ(solved.code, 0) << solved.err;
    const nlohmann::json answer = nlohmann::json::parse(solved.out);
    std::vector<common::Move> moves;
    for (const auto& m : answer["solution"])
        moves.push_back({m[0].get<int>(), m[1].get<int>()});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(ReplaySolution(shipped[11], moves, true), std::nullopt) << solved.out;
}

}  // namespace
}  // namespace decant::app

namespace decant::app {
namespace {

// A temporary catalogue file made of the first levels of the shipped one.
struct TempCatalogue {
    store::testing::TempDir dir;
    std::filesystem::path path;
    // The shipped catalogue is cut to its first levels, so level numbers and their hidden or open
    // play stay as they are. The writing stream is a temporary, which closes the file before a
    // command opens it.
    explicit TempCatalogue(std::size_t levels, const std::string& tag) {
        path = dir / (tag + ".json");
        auto all = Shipped();
        all.resize(levels);
        std::ofstream(path) << levels::WriteLevelCatalogue(all);
    }
    // Parses the file again on each call, so the answer shows what the last command left there. A
    // file that does not parse is recorded as a failure and gives an empty list.
    std::vector<common::Level> Read() const {
        std::ifstream f(path);
        std::stringstream text;
        text << f.rdbuf();
        auto r = levels::ParseLevelCatalogue(text.str());
        if (auto* c = std::get_if<common::GameLevelSettings>(&r)) return c->game_levels;
        ADD_FAILURE() << std::get<levels::LoadError>(r).ToString();
        return {};
    }
    static std::vector<common::Level> Shipped() {
        std::ifstream f(kSource + "/data/levels.json");
        std::stringstream text;
        text << f.rdbuf();
        return std::get<common::GameLevelSettings>(levels::ParseLevelCatalogue(text.str())).game_levels;
    }
};

// Levels are compared as the text the catalogue writer makes of them, so one comparison covers the
// set-up, solution and difficulty together.
std::string Text(const common::Level& level) {
    return levels::WriteLevelCatalogue({level});
}

// The generator's own lines and the warnings about schedules beyond a small catalogue are not under test.
using QuietLog = store::testing::LogCapture;

TEST(LevelsCommand, GenerateIsRepeatableForASeed) {
    QuietLog quiet;
    const std::vector<std::string> args{"generate", "--level",  "9",     "--colors", "4",  "--bottles",
                                        "6",        "--budget", "1/2/1", "--seed",   "42", "--json"};
    const CommandRun a = Levels(args), b = Levels(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    auto level = levels::ParseLevel(a.out, "out");
    ASSERT_TRUE(std::holds_alternative<common::Level>(level)) << a.out;
    const auto& l = std::get<common::Level>(level);
    EXPECT_EQ(l.level_name, "new Level_v3_9");
    EXPECT_EQ(l.numberOfBottlesOnlevel.size(), 6u);
    ASSERT_TRUE(l.solution.has_value());
    EXPECT_EQ(ReplaySolution(l, *l.solution, false), std::nullopt);
}

TEST(LevelsCommand, SaveStoresAProvenLevelAndRefusesAGap) {
    QuietLog quiet;
    TempCatalogue file(30, "save");
    CommandRun r = Levels({"save", "--level", "31", "--colors", "5", "--bottles", "7", "--budget", "2/2/1",
                           "--seed", "3", "--catalogue", file.path.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto levels = file.Read();
    ASSERT_EQ(levels.size(), 31u);
    EXPECT_EQ(levels[30].numberOfBottlesOnlevel.size(), 7u);
    EXPECT_TRUE(levels[30].solution.has_value());
    EXPECT_TRUE(levels[30].difficulty.has_value());
    EXPECT_TRUE(VerifyLevel(levels[30], 31).ok());

    // Level 33 would leave level 32 missing.
    r = Levels({"save", "--level", "33", "--colors", "5", "--bottles", "7", "--budget", "2/2/1", "--seed",
                "3", "--catalogue", file.path.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.err, "level 33 cannot be saved into the 31 levels")) << r.err;
    // A budget that leaves bottles undealt is refused before the generator runs, with one that fits.
    r = Levels({"save", "--level", "2", "--colors", "5", "--bottles", "7", "--budget", "1/1/1", "--seed", "3",
                "--catalogue", file.path.string()});
    // The budget deals 1 + 1 + 1 = 3 coloured bottles for 5 colours. The suggestion adds the
    // missing 2 to the first part, 3/1/1, and level 2 must still be the shipped one.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "make it add up to 5, e.g. --budget 3/1/1")) << r.err;
    EXPECT_EQ(Text(file.Read()[1]), Text(TempCatalogue::Shipped()[1]));
    // Level 12 is played hidden: 13 colours are more than a hidden level may have.
    r = Levels({"save", "--level", "12", "--colors", "13", "--bottles", "15", "--budget", "13/0/0", "--seed",
                "3", "--catalogue", file.path.string()});
    // This budget adds up to 13 and 15 bottles leave two empty, so the arguments pass; the hidden
    // level's colour limit refuses it, with exit code 1 instead of 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.err, "at most 12 are allowed")) << r.err;
    EXPECT_EQ(Text(file.Read()[11]), Text(TempCatalogue::Shipped()[11]));
}

TEST(LevelsCommand, RecolorRepaintsEveryLevelUnlessALevelWouldBreak) {
    QuietLog quiet;
    TempCatalogue file(12, "recolor");
    const auto before = file.Read();
    // A palette colour absent from the first twelve levels, and one they use.
    std::set<std::string> used;
    // Just the filled layers count: the slots beyond them are empty and their entries are no
    // liquid.
    for (const auto& l : before)
        for (const auto& b : l.numberOfBottlesOnlevel)
            for (int i = 0; i < b.numberOfColorsInBottle; ++i)
                used.insert(b.bottleColors[static_cast<std::size_t>(i)].ToHex());
    const std::string from = before[0].numberOfBottlesOnlevel[0].bottleColors[0].ToHex();
    // Ends up as the last palette colour that none of the levels uses; it cannot collide with a
    // colour already on a board, so the first repaint is one that must succeed.
    std::string unused;
    for (const char* c :
         {"E53935FF", "FB8C00FF", "FDD835FF", "43A047FF", "1E88E5FF", "8E24AAFF", "EC407AFF", "26C6DAFF",
          "C0CA33FF", "6D4C41FF", "283593FF", "00897BFF", "9E9E9EFF", "9CCC65FF", "B39DDBFF", "F5F5F5FF"}) {
        if (!used.count(c)) unused = c;
    }
    ASSERT_FALSE(unused.empty());

    CommandRun r = Levels({"recolor", from, unused, "--catalogue", file.path.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto after = file.Read();
    EXPECT_EQ(after[0].numberOfBottlesOnlevel[0].bottleColors[0].ToHex(), unused);
    EXPECT_TRUE(VerifyLevel(after[0], 1).ok());  // the stored solution still wins

    // Repainting into a colour level 1 already holds would give it eight layers of one colour.
    const std::string other = after[0].numberOfBottlesOnlevel[0].bottleColors[2].ToHex();
    // The refused repaint needs two different colours of level 1: layer 0 was just repainted, and
    // layer 2 of the same bottle must hold another one.
    ASSERT_NE(other, unused);
    r = Levels({"recolor", unused, other, "--catalogue", file.path.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.err, "would break level 1")) << r.err;
    EXPECT_EQ(Text(file.Read()[0]), Text(after[0]));

    // 12345678 is a well-formed colour that no level holds: nothing is repainted, and that gives
    // 1, where a malformed colour such as "red" gives 2.
    r = Levels({"recolor", "12345678", unused, "--catalogue", file.path.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.out, "0 layers repainted")) << r.out;
}

TEST(LevelsCommand, ExtendRepeatsLevels602To670As702To770) {
    QuietLog quiet;
    // 701 is the least extend accepts: the copies start at level 702, and 701 + 69 = 770 levels
    // result.
    TempCatalogue file(701, "extend");
    const CommandRun r = Levels({"extend", "--catalogue", file.path.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shipped = TempCatalogue::Shipped();
    const auto levels = file.Read();
    ASSERT_EQ(levels.size(), 770u);
    EXPECT_EQ(Text(levels[700]), Text(shipped[700]));
    // Positions 601 to 669 are levels 602 to 670; their copies sit 100 further on, at positions
    // 701 to 769.
    for (std::size_t i = 601; i <= 669; ++i)
        EXPECT_EQ(Text(levels[i + 100]), Text(shipped[i])) << i;

    TempCatalogue short_(30, "extend-short");
    const CommandRun refused = Levels({"extend", "--catalogue", short_.path.string()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(Has(refused.err, "needs at least 701 levels")) << refused.err;
}

// The shipped catalogue is the generator's output for the fixed seed, byte for byte.
TEST(LevelsCommand, BuildCatalogueRemakesTheShippedFile) {
    const store::testing::TempDir scratch;
    const auto out = scratch / "catalogue.json";
    const CommandRun r = Levels({"build-catalogue", "--catalogue", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream made(out), shipped(kSource + "/data/levels.json");
    std::stringstream a, b;
    a << made.rdbuf();
    b << shipped.rdbuf();
    // A plain truth test keeps a failure message short; EXPECT_EQ would print both whole
    // catalogues.
    EXPECT_TRUE(a.str() == b.str()) << "run `decant levels build-catalogue` and commit data/levels.json";
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace decant::app
