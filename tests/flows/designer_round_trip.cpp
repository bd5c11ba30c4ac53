// A level designer's round trip through the binary, as docs/levels.md tells it: a recipe makes a pack, the
// pack verifies, a level of it is shown and drawn, played to its win through the driver, and the pack is
// compared with the shipped catalogue and plotted.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/CommandRuns.h"
#include "../support/ScratchDir.h"
#include "levels/DataLoader.h"

namespace decant {
namespace {

using nlohmann::json;

using testsupport::Has;
using testsupport::Shell;
const auto& Read = testsupport::ReadText;

TEST(DesignerRoundTrip, RecipePackVerifyShowPlayDiffAndPlot) {
    testsupport::ScratchDir dir;
    const std::string decant = DECANT_BINARY, source = DECANT_SOURCE_DIR;
    const std::string recipe = (dir / "pack.recipe.json").string(), pack = (dir / "pack.json").string();
    std::ofstream(recipe) << R"({"levels": [
        {"colors": 8, "bottles": 10, "budget": "2/3/3", "seed": 1},
        {"colors": 6, "bottles": 8, "budget": "2/2/2", "seed": 2, "candidates": 2, "keep": "easiest"},
        {"colors": 10, "bottles": 12, "budget": "2/4/4", "seed": 3, "candidates": 3}]})";

    testsupport::CommandRun r =
        Shell(decant + " levels build-catalogue --recipe " + recipe + " --catalogue " + pack);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "wrote 773 levels to " + pack)) << r.out;

    r = Shell(decant + " levels verify --catalogue " + pack);
    EXPECT_EQ(r.code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_TRUE(Has(r.out, "773 levels, 0 failed")) << r.out.substr(r.out.size() - 300);

    // Level 772 is a hidden level: its hidden layers are marked, and it is drawn as the game shows it.
    const std::string png = (dir / "772.png").string();
    r = Shell("SDL_VIDEODRIVER=offscreen " + decant + " levels show 772 --catalogue " + pack + " --png " +
              png);
#ifdef DECANT_HAVE_SDL
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Read(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
#endif
    EXPECT_TRUE(Has(r.out, "level 772 of " + pack)) << r.out;
    EXPECT_TRUE(Has(r.out, "hidden level")) << r.out;
    EXPECT_TRUE(Has(r.out, "* ")) << r.out;

    // Level 771 played to its win by its stored solution, a pour every two seconds (each settles first).
    const auto levels =
        std::get<common::GameLevelSettings>(levels::ParseLevelCatalogue(Read(pack))).game_levels;
    ASSERT_EQ(levels.size(), 773u);
    const common::Level& level = levels[770];
    ASSERT_TRUE(level.solution.has_value());
    std::ostringstream script;
    script << R"({"op":"goto_level","level":771})" << '\n';
    for (const common::Move& m : *level.solution)
        script << json{{"op", "tap_bottle"}, {"index", m.from}} << '\n'
               << json{{"op", "tap_bottle"}, {"index", m.to}} << '\n'
               << R"({"op":"advance","seconds":2})" << '\n';
    script << R"({"op":"state"})" << '\n';
    std::ofstream(dir / "play.jsonl") << script.str();
    r = Shell(decant + " drive --scene 2 --seed 1 --levels " + pack + " --data-dir " +
                  (dir / "data").string() + " < " + (dir / "play.jsonl").string(),
              false);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    const json state = json::parse(last, nullptr, false);
    ASSERT_TRUE(state.is_object()) << last;
    EXPECT_EQ(state["level"], 771);
    EXPECT_EQ(state["bottle_fulled"], level.Numberofbottles_FilledToWin)
        << "the stored solution wins level 771";

    r = Shell(decant + " levels diff " + source + "/data/levels.json " + pack);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r.out, "added: levels 771-773 (3 levels)")) << r.out;
    EXPECT_TRUE(Has(r.out, "3 added, 0 removed, 0 changed, 770 the same")) << r.out;

    const std::string svg = (dir / "pack.svg").string();
    r = Shell("python3 " + source + "/tools/plot_difficulty.py " + pack + " " + svg + " --from 765 --to 773");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "levels 765-773, 3 differ")) << r.out;
    const std::string drawn = Read(svg);
    std::size_t rings = 0;
    for (std::size_t at = drawn.find("class=\"differs\""); at != std::string::npos;
         at = drawn.find("class=\"differs\"", at + 1))
        ++rings;
    EXPECT_EQ(rings, 6u) << "three levels, ringed in both panels";
}

}  // namespace
}  // namespace decant
