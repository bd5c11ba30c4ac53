// The designer's level tools: import of a hand-made level, the text preview, the catalogue diff, the
// generator's budget check and candidates, and build-catalogue's recipe and its refusal to drop levels.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../store/StoreTestSupport.h"
#include "../support/CommandRuns.h"
#include "../support/ScratchDir.h"
#include "app/LevelsCommand.h"
#include "common/PuzzleCode.h"
#include "levels/DataLoader.h"

namespace decant::app {
namespace {

using TempDir = testsupport::ScratchDir;

using testsupport::CommandRun;
using testsupport::Has;
using testsupport::ReadText;

CommandRun Levels(const std::vector<std::string>& args) {
    return testsupport::RunLevels(args);
}

std::string Read(const std::filesystem::path& file) {
    return ReadText(file);
}

// Binary mode keeps the bytes as given, which the byte-for-byte comparisons of packs rely on. The
// stream is a temporary, so it is flushed and closed before the next statement runs a command on
// the file.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Takes the first count levels of the shipped catalogue. The count must not exceed its size,
// because resize would then pad the list with default levels; a catalogue that does not parse
// makes std::get throw.
std::vector<common::Level> Shipped(std::size_t count = 770) {
    auto all = std::get<common::GameLevelSettings>(
                   levels::ParseLevelCatalogue(Read(std::string(DECANT_SOURCE_DIR) + "/data/levels.json")))
                   .game_levels;
    all.resize(count);
    return all;
}

// A pack that does not parse is recorded as a failure and answered with an empty list, so callers
// check the size before they index into it.
std::vector<common::Level> Catalogue(const std::filesystem::path& file) {
    auto parsed = levels::ParseLevelCatalogue(Read(file));
    if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
        ADD_FAILURE() << e->ToString();
        return {};
    }
    return std::get<common::GameLevelSettings>(parsed).game_levels;
}

// Two colours in two mixed bottles and two empty ones: solvable, and safe after any first pour.
const char* kHandMade = R"({"level_name": "hand made", "Numberofbottles_FilledToWin": 2,
  "numberOfBottlesOnlevel": [
    {"bottleColors": ["E53935FF", "43A047FF", "E53935FF", "43A047FF"], "numberOfColorsInBottle": 4},
    {"bottleColors": ["43A047FF", "E53935FF", "43A047FF", "E53935FF"], "numberOfColorsInBottle": 4},
    {"bottleColors": ["000000FF", "000000FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 0},
    {"bottleColors": ["000000FF", "000000FF", "000000FF", "000000FF"], "numberOfColorsInBottle": 0}]})";

TEST(LevelTools, SaveFromAFileStoresTheLevelProvenWithItsSolutionAndDifficulty) {
    TempDir dir;
    const auto pack = dir / "pack.json", level = dir / "level.json";
    Write(pack, levels::WriteLevelCatalogue(Shipped(30)));
    Write(level, kHandMade);
    // At the end, and over a hidden level (28), where every first pour must keep it solvable.
    for (const auto& [at, count] : {std::pair{"31", 31u}, std::pair{"28", 31u}}) {
        const CommandRun r =
            Levels({"save", "--from", level.string(), "--level", at, "--catalogue", pack.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto levels = Catalogue(pack);
        // The first save appends level 31 to 30 levels; the second replaces level 28, so the pack
        // stays at 31.
        ASSERT_EQ(levels.size(), count);
        const common::Level& saved = levels[static_cast<std::size_t>(std::stoi(at) - 1)];
        EXPECT_EQ(saved.level_name, "hand made");
        ASSERT_TRUE(saved.solution && saved.difficulty);
        EXPECT_EQ(saved.difficulty->solutionLength, static_cast<int>(saved.solution->size()));
        EXPECT_GT(saved.difficulty->statesExplored, 0);
        EXPECT_TRUE(VerifyLevel(saved, std::stoi(at)).ok());
    }
    const auto levels = Catalogue(pack);
    // Level 1 was not saved over, so after both saves it must still be written as the same text as
    // in the shipped catalogue.
    EXPECT_EQ(levels::WriteLevelCatalogue({levels[0]}), levels::WriteLevelCatalogue(Shipped(1)));
}

TEST(LevelTools, SaveFromAFileHoldingAPuzzleCodeStoresItsBoard) {
    TempDir dir;
    const auto pack = dir / "pack.json", codeFile = dir / "code.txt";
    Write(pack, levels::WriteLevelCatalogue(Shipped(30)));
    const common::Level source = Shipped(12)[11];
    const std::string code = common::PuzzleCodeOf(source, true);
    ASSERT_FALSE(code.empty());
    // Blanks before the code and a newline after it must not keep save from reading it.
    Write(codeFile, "  " + code + "\n");
    const CommandRun r =
        Levels({"save", "--from", codeFile.string(), "--level", "31", "--catalogue", pack.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "hidden lower layers are not kept")) << r.out;
    const auto levels = Catalogue(pack);
    ASSERT_EQ(levels.size(), 31u);
    // The saved board is compared by encoding it again with the same arguments: an equal code
    // shows that the trip through file, import and catalogue kept what the code holds.
    EXPECT_EQ(common::PuzzleCodeOf(levels[30], true), code);
    EXPECT_TRUE(levels[30].solution && levels[30].difficulty);
}

TEST(LevelTools, RefusedInputsSayWhyAndLeaveTheCatalogueAsItWas) {
    store::testing::LogCapture quiet;  // the award schedules reach beyond a small catalogue: only logged
    TempDir dir;
    const auto pack = dir / "pack.json";
    const std::string packText = levels::WriteLevelCatalogue(Shipped(30));
    Write(pack, packText);
    auto file = [&](const std::string& name, const std::string& text) {
        Write(dir / name, text);
        return (dir / name).string();
    };
    std::string level(kHandMade);
    // Eighty characters end inside the key "numberOfBottlesOnlevel", so the text is no complete
    // JSON document.
    const std::string torn = file("torn.json", level.substr(0, 80));
    std::string three = level;
    // The 46 characters are four quoted colours of 10 and three separators of 2. Turning the last
    // E53935FF of the second bottle into 43A047FF leaves three layers of the one colour and makes
    // 2 + 3 = 5 of the other, the count the message names.
    three.replace(three.find("\"43A047FF\", \"E53935FF\", \"43A047FF\", \"E53935FF\""), 46,
                  "\"43A047FF\", \"E53935FF\", \"43A047FF\", \"43A047FF\"");
    const std::string threeFile = file("three.json", three);
    // Both bottles are full and there is no third, so no first pour is possible. The case gives no
    // --level, and the message's level 31 is the place after the pack's 30 levels.
    const std::string stuck = file("stuck.json",
                                   R"({"Numberofbottles_FilledToWin": 2, "numberOfBottlesOnlevel": [
        {"bottleColors": ["E53935FF", "43A047FF", "E53935FF", "43A047FF"], "numberOfColorsInBottle": 4},
        {"bottleColors": ["43A047FF", "E53935FF", "43A047FF", "E53935FF"], "numberOfColorsInBottle": 4}]})");
    const std::string good = file("good.json", level);
    const std::string badCode = file("code.txt", "1ZZZ-ZZZZ\n");
    const std::string p = pack.string();
    // The second entry's budget has two parts where three are needed. It is entry 1 counting from
    // 0 and comes after 20 planned levels, so the message names it both /levels/1 and level 22.
    const std::string recipe = file("recipe.json", R"({"planned_levels": 20, "levels": [
        {"colors": 4, "bottles": 6, "budget": "1/2/1", "seed": 1}, {"colors": 4, "bottles": 6, "budget": "1/2", "seed": 2}]})");
    const std::string badSum = file("sum.json", R"({"planned_levels": 20, "levels": [
        {"colors": 14, "bottles": 16, "budget": "0/0/15", "seed": 1}]})");
    const std::string extra = file("extra.json", R"({"planned_levels": 20, "colours": 3})");
    // With no further levels listed the build makes just the 20 planned ones, fewer than the
    // pack's 30, which is refused unless --drop-levels is given.
    const std::string fewer = file("fewer.json", R"({"planned_levels": 20})");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string wantErr;
    };
    // The exit code is checked beside the text because it does not follow from the kind of mistake
    // alone: save at level 40 of the 30-level pack answers 1, while show of level 31 answers 2.
    const Case cases[] = {
        {{"save", "--from", (dir / "none.json").string(), "--catalogue", p}, 2, "expected a readable file"},
        {{"save", "--from", torn, "--catalogue", p}, 2, "torn.json"},
        {{"save", "--from", badCode, "--catalogue", p}, 2, "code.txt: puzzle code: checksum does not match"},
        {{"save", "--from", threeFile, "--catalogue", p},
         1,
         "three.json: /numberOfBottlesOnlevel: expected every liquid colour exactly 4 times, found 43A047 5"},
        {{"save", "--from", stuck, "--catalogue", p}, 1, "level 31: cannot be solved with its 2 bottles"},
        {{"save", "--from", good, "--level", "40", "--catalogue", p}, 1, "expected 1 to 31"},
        {{"save", "--from", good}, 2, "save needs --catalogue FILE"},
        {{"save", "--from", good, "--colors", "3", "--catalogue", p}, 2, "generator's options do not apply"},
        {{"show", "--catalogue", p}, 2, "show expects one level number"},
        {{"show", "0", "--catalogue", p}, 2, "level 0 is not in the catalogue, which has levels 1 to 30"},
        {{"show", "31", "--catalogue", p}, 2, "levels 1 to 30"},
        {{"show", "3", "--png", (dir / "x.jpg").string(), "--catalogue", p}, 2, "must name a .png file"},
        {{"show", "3", "--png", (dir / "x.png").string(), "--catalogue", p}, 1, "no front end to draw with"},
        {{"show", "3", "--window", "10x10", "--catalogue", p}, 2, "--window expects WxH"},
        {{"diff", p}, 2, "diff expects two catalogue files"},
        {{"diff", p, torn}, 2, "torn.json"},
        {{"generate", "--level", "20", "--colors", "14", "--bottles", "16", "--budget", "0/0/13"},
         2,
         "deals 13 coloured bottles, but 14 colours fill exactly 14: make it add up to 14, e.g. --budget "
         "1/0/13"},
        {{"generate", "--level", "20", "--colors", "14", "--bottles", "14", "--budget", "0/0/14"},
         2,
         "--bottles from 15 to 16"},
        {{"generate", "--level", "3", "--colors", "4", "--bottles", "18", "--budget", "1/2/1"},
         2,
         "--bottles from 5 to 17"},
        {{"generate", "--level", "9", "--colors", "4", "--bottles", "6", "--budget", "1/2/1", "--keep",
          "medium"},
         2,
         "--keep expects hardest or easiest"},
        {{"generate", "--level", "9", "--colors", "4", "--bottles", "6", "--budget", "1/2/1", "--candidates",
          "0"},
         2,
         "--candidates expects a whole number from 1 to 100"},
        {{"build-catalogue", "--recipe", (dir / "none.json").string(), "--catalogue", p},
         2,
         "expected a readable"},
        {{"build-catalogue", "--recipe", recipe, "--catalogue", p},
         2,
         "/levels/1/budget (level 22): expected"},
        {{"build-catalogue", "--recipe", badSum, "--catalogue", p},
         2,
         "/levels/0 (level 21): the budget 0/0/15"},
        {{"build-catalogue", "--recipe", extra, "--catalogue", p}, 2, "/colours: expected only"},
        {{"build-catalogue", "--recipe", fewer, "--catalogue", p},
         1,
         "holds 30 levels and the build makes 20; give a --recipe for levels 21 to 30, or --drop-levels"},
        {{"build-catalogue", "--catalogue", torn}, 1, "cannot be read to count its levels"},
    };
    for (const Case& c : cases) {
        const CommandRun r = Levels(c.args);
        EXPECT_EQ(r.code, c.code) << c.wantErr << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.wantErr)) << r.err;
        EXPECT_EQ(Read(pack), packText) << c.wantErr;
    }
    // On request the pack is rebuilt shorter.
    const CommandRun dropped =
        Levels({"build-catalogue", "--recipe", fewer, "--drop-levels", "--catalogue", p});
    // The same recipe was refused in the table; --drop-levels is the one difference. The result is
    // compared as bytes with a pack of the first 20 shipped levels.
    ASSERT_EQ(dropped.code, 0) << dropped.err;
    EXPECT_EQ(Read(pack), levels::WriteLevelCatalogue(Shipped(20)));
}

// A recipe's further levels each come from their own seed, so the pack is the same bytes every time and
// its planned levels are the shipped ones.
TEST(LevelTools, ARecipeMakesTheSamePackEveryTime) {
    TempDir dir;
    const auto recipe = dir / "recipe.json", a = dir / "a.json", b = dir / "b.json";
    // The first entry sets candidates and keep, the second leaves both out, so both forms of an
    // entry are covered.
    Write(recipe, R"({"planned_levels": 30, "levels": [
        {"colors": 6, "bottles": 8, "budget": "1/3/2", "seed": 11, "candidates": 3, "keep": "hardest"},
        {"colors": 5, "bottles": 7, "budget": "2/2/1", "seed": 12}]})");
    for (const auto& out : {a, b}) {
        const CommandRun r =
            Levels({"build-catalogue", "--recipe", recipe.string(), "--catalogue", out.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(Has(r.out, "wrote 32 levels")) << r.out;
        // The generator's own lines contain "Range ="; they are shown with --verbose and must stay
        // out of a normal run's error output.
        EXPECT_FALSE(Has(r.err, "Range =")) << r.err;
    }
    EXPECT_EQ(Read(a), Read(b));
    const auto levels = Catalogue(a);
    ASSERT_EQ(levels.size(), 32u);
    // The 30 planned levels are compared as one written catalogue; the two from the recipe follow
    // at indices 30 and 31, as levels 31 and 32. Six colours need six full bottles to win, and the
    // second entry asked for seven bottles.
    EXPECT_EQ(levels::WriteLevelCatalogue({levels.begin(), levels.begin() + 30}),
              levels::WriteLevelCatalogue(Shipped(30)));
    EXPECT_EQ(levels[30].Numberofbottles_FilledToWin, 6);
    EXPECT_EQ(levels[31].numberOfBottlesOnlevel.size(), 7u);
    EXPECT_TRUE(VerifyLevel(levels[31], 32).ok());
}

TEST(LevelTools, ShowPrintsBottomFirstAndMarksHiddenLayers) {
    const auto shipped = Shipped(13);
    // Level 12 is played hidden and level 13 is open, so one loop covers both forms of the
    // preview.
    for (int n : {12, 13}) {
        const CommandRun r = Levels({"show", std::to_string(n)});
        ASSERT_EQ(r.code, 0) << r.err;
        const bool hidden = n == 12;
        EXPECT_EQ(Has(r.out, "hidden level"), hidden) << r.out;
        // The bottle lines start right after the heading, whose text with its newline is 13
        // characters long. From there one line per bottle is expected, in the catalogue's order.
        std::istringstream lines(r.out.substr(r.out.find("bottom first\n") + 13));
        const common::Level& level = shipped[static_cast<std::size_t>(n - 1)];
        for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
            std::string line;
            ASSERT_TRUE(std::getline(lines, line)) << r.out;
            std::istringstream words(line);
            std::size_t index = 0;
            words >> index;
            EXPECT_EQ(index, b);
            const auto& bottle = level.numberOfBottlesOnlevel[b];
            const int layers = common::LiquidLayers(bottle);
            for (int i = 0; i < layers; ++i) {
                std::string word;
                words >> word;
                const std::string colour =
                    bottle.bottleColors[static_cast<std::size_t>(i)].ToHex().substr(0, 6);
                // On a hidden level just the top layer goes unmarked: with four layers, words 0 to
                // 2 end in "*" and word 3 does not. This holds even where the layer below has the
                // top one's colour.
                EXPECT_EQ(word, colour + (hidden && i < layers - 1 ? "*" : "")) << line;
            }
            if (layers == 0) {
                EXPECT_TRUE(Has(line, "(empty)")) << line;
            }
        }
    }
}

TEST(LevelTools, DiffListsAddedRemovedAndChangedLevels) {
    TempDir dir;
    auto base = Shipped(10);
    auto other = base;
    // Each edit touches another level and another part of it: the difficulty of level 3, the
    // set-up of level 5 and the solution of level 7. Swapping two bottles already counts as a new
    // set-up, since their order is part of the level.
    other[2].difficulty->statesExplored += 1;
    std::swap(other[4].numberOfBottlesOnlevel[0], other[4].numberOfBottlesOnlevel[1]);
    other[6].solution->pop_back();
    other.push_back(Shipped(11)[10]);
    other.push_back(Shipped(12)[11]);
    const auto a = dir / "a.json", b = dir / "b.json", shorter = dir / "short.json";
    Write(a, levels::WriteLevelCatalogue(base));
    Write(b, levels::WriteLevelCatalogue(other));
    Write(shorter, levels::WriteLevelCatalogue(Shipped(7)));

    CommandRun r = Levels({"diff", a.string(), b.string()});
    // As with the usual diff tool, 1 means the files differ and 0 that they are the same.
    EXPECT_EQ(r.code, 1);
    // The figures come from the first file, before statesExplored was raised by one; what follows
    // them on the line is not checked.
    const std::string states = std::to_string(base[2].difficulty->solutionLength) + " pours/" +
                               std::to_string(base[2].difficulty->statesExplored);
    EXPECT_TRUE(Has(r.out, "changed: level 3: difficulty " + states)) << r.out;
    // The newline right after the part's name shows that no other part of the level is listed as
    // changed.
    EXPECT_TRUE(Has(r.out, "changed: level 5: set-up\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "changed: level 7: solution\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "added: levels 11-12 (2 levels)")) << r.out;
    EXPECT_TRUE(Has(r.out, "2 added, 0 removed, 3 changed, 7 the same")) << r.out;

    r = Levels({"diff", a.string(), shorter.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.out, "removed: levels 8-10 (3 levels)")) << r.out;
    r = Levels({"diff", a.string(), a.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(Has(r.out, "0 added, 0 removed, 0 changed, 10 the same")) << r.out;
}

TEST(LevelTools, GenerateKeepsTheHardestOrEasiestCandidateAndGivesItsSeed) {
    std::map<std::string, std::int64_t> states;
    for (const char* keep : {"hardest", "easiest"}) {
        const CommandRun r =
            Levels({"generate", "--level", "41", "--colors", "7", "--bottles", "9", "--budget", "1/3/3",
                    "--seed", "77", "--candidates", "5", "--keep", keep, "--json"});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto level = nlohmann::json::parse(r.out);
        // The seed printed is the one asked for in both runs, although hardest and easiest keep
        // different candidates out of the same five.
        EXPECT_EQ(level["seed"], 77);
        states[keep] = level["difficulty"]["statesExplored"].get<std::int64_t>();
        EXPECT_FALSE(Has(r.err, "Range =")) << r.err;
    }
    // Strictly more: the test needs a seed whose five candidates do not all take the same number
    // of states.
    EXPECT_GT(states["hardest"], states["easiest"]);
    const CommandRun verbose = Levels({"generate", "--level", "41", "--colors", "7", "--bottles", "9",
                                       "--budget", "1/3/3", "--seed", "77", "--verbose"});
    EXPECT_TRUE(Has(verbose.err, "Range =")) << verbose.err;
}

}  // namespace
}  // namespace decant::app
