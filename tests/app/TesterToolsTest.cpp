// The tester's bench: the driver's goto_level and its closest names, drive's record and replay, the usage
// texts, and the README's lists a script relies on.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "../store/StoreTestSupport.h"
#include "../support/CommandRuns.h"
#include "../support/ScratchDir.h"
#include "app/BoardState.h"
#include "app/Bot.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "common/PrefKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"

namespace decant::app {
namespace {

using nlohmann::json;
using TempDir = testsupport::ScratchDir;

// A driven game on a scratch folder, new for each test. Members are destroyed in reverse order, so
// the driver goes before the game it refers to, and the folder goes last.
struct GotoLevel : ::testing::Test {
    TempDir dir;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;
    // A failed assertion here makes the framework skip the test body, so no test runs with a null
    // driver.
    void SetUp() override {
        Options o;
        o.command = "drive";
        o.scene = 2;
        o.dataDir = dir.path().string();
        std::string error;
        app = GameApp::Create(o, &error);
        ASSERT_TRUE(app) << error;
        app->Start();
        driver = std::make_unique<Driver>(*app);
    }
    json Do(const std::string& line) { return driver->Handle(line); }
    // Returns the answer to goto_level itself. The two seconds advanced afterwards let the scene
    // load and anything that opens at its start appear before the caller looks at the board.
    json Go(int level, bool panels = false) {
        json a = Do(json{{"op", "goto_level"}, {"level", level}, {"panels", panels}}.dump());
        Do(R"({"op":"advance","seconds":2})");
        return a;
    }
    // Some bottle lies under a UI element: a panel is over the board.
    bool Covered() {
        // Casts a UI ray at the screen point of each bottle's centre, from index 0 until
        // BottleCentre answers false. One hit is enough. With no main camera the loop never runs
        // and the answer is false.
        auto* camera = engine::Camera::main();
        engine::Vector3 centre;
        for (int i = 0; camera && BottleCentre(app->world(), i, centre); ++i)
            if (engine::UI::Raycast(app->world(), camera->WorldToScreenPoint(centre))) return true;
        return false;
    }
};

// The levels whose start opens something over the board: the style prompts (3, 10, 15), the bonus prompts
// (7, 9) and the prize wheel (11).
TEST_F(GotoLevel, OpensTheLevelWithNoPanelOverTheBoardUnlessAsked) {
    // One game visits all seven levels in turn, so panels must also stay away after earlier
    // visits. Level 40 is the plain case beside those with a prompt or the wheel.
    for (int level : {3, 7, 9, 10, 11, 15, 40}) {
        const json a = Go(level);
        ASSERT_EQ(a["ok"], true) << a;
        const json state = Do(R"({"op":"state"})");
        EXPECT_EQ(state["scene"], 2);
        EXPECT_EQ(state["level"], level);
        EXPECT_FALSE(Covered()) << "level " << level;
    }
    for (int level : {3, 11}) {
        // Earlier visits may have stored the style grant, and a stored grant keeps level 3's
        // prompt from opening. Deleting the key makes the prompt due again. Level 11 is covered by
        // the prize wheel instead.
        Do(json{{"op", "delete_pref"}, {"key", "StyleGrant_3"}}.dump());
        Go(level, true);
        EXPECT_TRUE(Covered()) << "level " << level << " asked with its panels";
    }
}

TEST_F(GotoLevel, LoadsTheLevelFreshWithoutTheSavedBoard) {
    Go(5);
    const json fresh = Do(R"({"op":"state"})")["bottles"];
    // Levels count from 1 and the catalogue from 0, so level 5 is entry 4. The first move of its
    // solution is a pour that the untouched board allows.
    const auto& solution = *app->data().levels.game_levels[4].solution;
    Do(json{{"op", "tap_bottle"}, {"index", solution[0].from}}.dump());
    Do(json{{"op", "tap_bottle"}, {"index", solution[0].to}}.dump());
    Do(R"({"op":"advance","seconds":2})");
    // The board must really have changed and been saved; otherwise the comparison after the second
    // visit would hold even if goto_level restored the saved board.
    ASSERT_NE(Do(R"({"op":"state"})")["bottles"], fresh);
    ASSERT_EQ(app->prefs().GetInt(common::keys::DataIsSave), 1);  // the board in progress is saved
    Go(5);
    EXPECT_EQ(Do(R"({"op":"state"})")["bottles"], fresh);
    // The pour made before the reload must not be carried into the fresh attempt's count.
    EXPECT_EQ(app->prefs().GetInt(common::keys::Play_Pours), 0);
}

TEST_F(GotoLevel, BadArgumentsAnswerAnError) {
    // In order: no level, zero, a number given as text, 771, and a panels value that is not a
    // boolean. Each must be answered with an error that starts with the op's name.
    for (const char* bad :
         {R"({"op":"goto_level"})", R"({"op":"goto_level","level":0})", R"({"op":"goto_level","level":"3"})",
          R"({"op":"goto_level","level":771})", R"({"op":"goto_level","level":3,"panels":"yes"})"}) {
        const json a = Do(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a["error"].get<std::string>().starts_with("goto_level")) << a;
    }
}

TEST_F(GotoLevel, UnknownNamesAnswerTheClosestOnes) {
    Go(5);
    struct Case {
        const char* op;
        const char* name;
        const char* closest;  // null: none close enough
    };
    // A missing letter and a difference in case still find their name, while a string unlike any
    // name gets an empty list rather than a poor suggestion.
    for (const Case& c : {Case{"click", "NextLevelButon", "NextLevelButton"},
                          Case{"find", "restart", "Restart"}, Case{"click", "zzzzzzzzzzzzqqq", nullptr}}) {
        const json a = Do(json{{"op", c.op}, {"name", c.name}}.dump());
        ASSERT_TRUE(a.contains("closest")) << a;
        if (c.closest) {
            // Stops the test before the next line, because indexing an empty const JSON array is
            // undefined.
            ASSERT_FALSE(a["closest"].empty()) << a;
            EXPECT_EQ(a["closest"][0], c.closest) << a;
        } else {
            EXPECT_TRUE(a["closest"].empty()) << a;
        }
        // Only click is held to failing on an unknown name. Its error text mentions "closest: "
        // exactly when there is something to suggest.
        if (std::string(c.op) == "click") {
            EXPECT_EQ(a["ok"], false);
            EXPECT_EQ(a["error"].get<std::string>().find("closest: ") != std::string::npos,
                      c.closest != nullptr);
        }
    }
}

// A first run plays the tutorial's three steps before the game's level 1: they are told as steps, once each
// with the moves they took, and not counted as levels won.
TEST(TesterTools, TheBotTellsTutorialStepsFromLevels) {
    store::testing::LogCapture quiet;
    TempDir dir;
    Options o;
    o.command = "play";
    o.headless = true;
    o.dataDir = dir.path().string();
    std::string error;
    auto app = GameApp::Create(o, &error);
    ASSERT_TRUE(app) << error;
    app->Start();
    Bot bot(*app);
    std::vector<std::string> lines;
    std::vector<std::string> whole;
    bot.report = [&](const std::string& line) {
        // Cuts at the first colon, so "level 1 won: 9 moves" is kept as "level 1 won". The order
        // can then be compared without fixing move counts, which are checked on the whole lines.
        lines.push_back(line.substr(0, line.find(':')));
        whole.push_back(line);
    };
    // At most 7200 frames, so a stuck bot fails the checks below instead of hanging. Tutorial
    // steps leave levelsWon at 0, which keeps the loop going through all three.
    for (int frame = 0; frame < 60 * 120 && bot.levelsWon() < 1; ++frame) {
        app->Frame(o.step);
        bot.Tick();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"tutorial step 1 done", "tutorial step 2 done",
                                               "tutorial step 3 done", "level 1 won"}));
    EXPECT_EQ(bot.levelsWon(), 1);
    // Each told when its own board was won, with the pours it took: none at the moment the next one is named.
    for (const std::string& line : whole)
        EXPECT_EQ(line.find(": 0 moves"), std::string::npos) << line;
    app->Quit();
}

using BinaryRun = testsupport::CommandRun;

// The input becomes printf's format inside single quotes: a backslash and n in it turn into a line
// break, and it must contain no single quote or percent sign.
BinaryRun Binary(const std::string& args, const std::string& input = "") {
    return testsupport::Shell("printf '" + input + "' | " + DECANT_BINARY + " " + args);
}

TEST(TesterTools, EveryCommandPrintsItsUsageOnHelp) {
    struct Case {
        const char* args;
        int code;
        const char* want;
    };
    // Help exits with 0, and a command line that cannot be carried out exits with 2.
    for (const Case& c :
         {Case{"--help", 0, "usage: decant play"}, Case{"-h", 0, "decant drive"},
          Case{"play --help", 0, "usage: decant play"}, Case{"drive --help", 0, "--replay FILE"},
          Case{"levels --help", 0, "decant levels show N"},
          Case{"levels diff --help", 0, "decant levels diff A B"},
          Case{"frobnicate", 2, "unknown command 'frobnicate'"}, Case{"", 2, "no command given"},
          Case{"drive --record a --replay b", 2, "do not go together"}}) {
        const BinaryRun r = Binary(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.want), std::string::npos) << c.args << ": " << r.out;
    }
}

TEST(TesterTools, AReplayRunsTheRecordAndStopsAtTheFirstAnswerThatDiffers) {
    TempDir dir;
    const std::string record = (dir / "run.jsonl").string();
    // Raw strings keep each \n as two characters for printf to turn into line breaks. That makes
    // six lines, and the last, though not JSON, is answered too, hence the six answers expected of
    // the replay.
    const std::string script =
        R"({"op":"goto_level","level":5}\n{"op":"tap_bottle","index":0}\n{"op":"tap_bottle","index":1}\n)"
        R"({"op":"advance","seconds":1}\n{"op":"state"}\nnot json\n)";
    const BinaryRun recorded =
        Binary("drive --scene 2 --seed 9 --data-dir " + (dir / "a").string() + " --record " + record, script);
    ASSERT_EQ(recorded.code, 0) << recorded.out;

    // Every run gets a data folder of its own, so nothing stored while recording can affect the
    // replay.
    BinaryRun r = Binary("drive --replay " + record + " --data-dir " + (dir / "b").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("replay: 6 answers, all as recorded"), std::string::npos) << r.out;

    // One recorded answer changed: the replay names it and stops there.
    std::ifstream in(record);
    std::stringstream lines;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n == 4) line.replace(line.find("\"frame\":"), 8, "\"frame\":1");
        lines << line << '\n';
    }
    in.close();
    // The temporary stream closes at the end of this statement, so the record is complete on disk
    // before the replay opens it.
    std::ofstream(record) << lines.str();
    r = Binary("drive --replay " + record + " --data-dir " + (dir / "c").string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("replay: answer 4 (record line 5) differs"), std::string::npos) << r.out;
    // Only the state op after the changed answer would print bottles, so their absence shows that
    // the replay stopped.
    EXPECT_EQ(r.out.find("\"bottles\""), std::string::npos) << "the run goes no further";

    // A record from elsewhere chooses the game, never where the replay writes; a record never replaces a
    // file of the data folder.
    struct Bad {
        std::string header;
        std::string args;
        const char* want;
    };
    const std::string e = (dir / "e").string();
    for (const Bad& b :
         {Bad{R"({"op":"state"})", "--replay " + record, "is not a record of decant drive --record"},
          Bad{R"({"record":"decant drive","seed":1,"args":["--state-out","/tmp/x"]})", "--replay " + record,
              "the record's flag \"--state-out\" is not one a replay takes"},
          Bad{R"({"record":"decant drive","seed":1,"args":["--levels"]})", "--replay " + record,
              "the record's --levels has no value"},
          Bad{"", "--record " + e + "/prefs.json", "is inside the data folder"}}) {
        // A header replaces the whole record for its case. The last case leaves it empty because
        // it tests where a record may be written, not what one contains.
        if (!b.header.empty()) std::ofstream(record) << b.header << "\n";
        r = Binary("drive --data-dir " + e + " " + b.args);
        // Refused arguments or headers exit with 2, unlike the 1 of a replay whose answers differ.
        EXPECT_EQ(r.code, 2) << b.args;
        EXPECT_NE(r.out.find(b.want), std::string::npos) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(e + "/prefs.json"));
}

// An unreadable file gives an empty string, which fails every lookup in the test below.
std::string Readme() {
    std::ifstream f(std::string(DECANT_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

TEST(TesterTools, TheReadmeListsEveryPreferenceKeyAndDriverOp) {
    const std::string readme = Readme();
    for (const char* key : common::keys::AllKeys)
        EXPECT_NE(readme.find(std::string("`") + key + "`"), std::string::npos) << key;
    // This list is kept by hand, so a new op is checked only once added here. The surrounding bars
    // require a table cell, not just a mention in the text.
    for (const char* op : {"advance", "frames", "tap", "drag", "wheel", "tap_bottle", "click", "state",
                           "find", "prefs", "set_pref", "delete_pref", "events", "screenshot", "load_scene",
                           "goto_level", "sounds", "push", "quit"})
        EXPECT_NE(readme.find(std::string("| `") + op + "` |"), std::string::npos) << op;
}

}  // namespace
}  // namespace decant::app
