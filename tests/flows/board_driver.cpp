// The automation driver on the game scene with a fixture catalogue: a script taps bottles and reads the
// board.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/ScratchDir.h"

namespace decant::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

#ifdef DECANT_BINARY
// Runs the driver once over the whole script and collects what it prints. The commands go in as
// one JSON object per line, and each finished line of output becomes one answer, in order. The
// exit status is ignored and a failed popen gives an empty vector, so a driver that stops early
// shows up as too few answers.
std::vector<json> Drive(const std::vector<json>& script) {
    const testsupport::ScratchDir scratch("board-driver");
    const fs::path dir = scratch.path();
    {
        // The inner block closes the stream, which flushes the script to disk before the shell
        // opens it as the driver's input.
        std::ofstream in(dir / "script.jsonl");
        for (const json& line : script)
            in << line.dump() << "\n";
    }
    const fs::path fixture = fs::path(DECANT_SOURCE_DIR) / "tests/fixtures/board_levels.json";
    const std::string command = std::string(DECANT_BINARY) + " drive --scene 2 --levels " + fixture.string() +
                                " --data-dir " + (dir / "data").string() + " < " +
                                (dir / "script.jsonl").string() + " 2>/dev/null";
    std::vector<json> answers;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        std::string line;
        // c is an int so that EOF stays distinct from every byte value. A last piece of output
        // without a newline is dropped.
        for (int c; (c = std::fgetc(out)) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            // With exceptions off, a line that is not JSON becomes a discarded value that keeps
            // its place, so later answers do not shift.
            answers.push_back(json::parse(line, nullptr, false));
            line.clear();
        }
        ::pclose(out);
    }
    return answers;
}

json Tap(int index) {
    return {{"op", "tap_bottle"}, {"index", index}};
}

TEST(BoardState, ADriverScriptWinsTheFixtureLevelByTaps) {
    const json state = {{"op", "state"}};
    const json wait = {{"op", "advance"}, {"seconds", 2}};
    // Level 1: [R B B B], [B R R R], empty; two full bottles win.
    const std::vector<json> answers = Drive({state, Tap(0), Tap(2), state, wait, state,  //
                                             Tap(1), Tap(0), wait, Tap(1), Tap(2), wait, state});
    // One answer per command fixes the indices used below: the state commands sit at 0, 3, 5 and
    // 12 of the 13.
    ASSERT_EQ(answers.size(), 13u);
    for (const json& a : answers)
        ASSERT_TRUE(a.value("ok", false)) << a.dump();

    const json& start = answers[0];
    EXPECT_EQ(start["level"], 1);
    EXPECT_EQ(start["Numberofbottles_FilledToWin"], 2);
    ASSERT_EQ(start["bottles"].size(), 3u);
    const json& b0 = start["bottles"][0];
    EXPECT_EQ(b0["bottleColors"], json({"E53935FF", "1E88E5FF", "1E88E5FF", "1E88E5FF"}));
    for (const char* key : {"numberOfColorsInBottle", "numberOfTopColorLayers", "Full", "Active", "Set",
                            "HidenMode", "unlockedColor", "ItsGhostBonus", "_FillAmount"})
        EXPECT_TRUE(b0.contains(key)) << key;

    // Right after the second tap: the target counts the three layers, the source still holds them.
    const json& pouring = answers[3]["bottles"];
    EXPECT_EQ(pouring[2]["numberOfColorsInBottle"], 3);
    EXPECT_EQ(pouring[0]["numberOfColorsInBottle"], 4);
    EXPECT_EQ(pouring[0]["Active"], true);
    EXPECT_EQ(pouring[2]["Set"], true);

    const json& poured = answers[5]["bottles"];
    EXPECT_EQ(poured[0]["numberOfColorsInBottle"], 1);
    EXPECT_EQ(poured[0]["Active"], false);
    EXPECT_EQ(poured[2]["bottleColors"][0], "1E88E5FF");

    // Bottle 1 gave its three reds to bottle 0 (1 + 3) and its last blue to bottle 2 (3 + 1),
    // which leaves it empty.
    const json& won = answers[12];
    EXPECT_EQ(won["bottle_fulled"], 2);
    EXPECT_EQ(won["bottles"][0]["Full"], true);
    EXPECT_EQ(won["bottles"][2]["Full"], true);
    EXPECT_EQ(won["bottles"][1]["numberOfColorsInBottle"], 0);
}
#endif

}  // namespace
}  // namespace decant::app
