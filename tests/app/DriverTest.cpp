/*
 * Tests the command driver by sending it JSON lines and checking the answers, and tests how the
 * game starts, or refuses to start, around it. The DriverFixture tests share one setup inside the
 * test process, the DecantBinary tests mostly run the built program through a shell and check its
 * output and exit code, and the GameApp tests prepare files on disk before creating the game. Each
 * run works in a scratch folder, declared before the game so that it is removed after it.
 */
#include "app/Driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <sys/stat.h>

#include "../store/StoreTestSupport.h"
#include "../support/ScratchDir.h"
#include "app/GameApp.h"
#include "app/StorageNotice.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// GoogleTest builds a new fixture object for each test, so no preference or scene change carries
// over to the next. Members are destroyed in reverse order: the driver, built on the app, goes
// before it.
struct DriverFixture : ::testing::Test {
    testsupport::ScratchDir scratch{"driver"};  // first: it outlives the game on it
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;
    void SetUp() override {
        Options o;
        o.command = "drive";
        o.scene = 2;
        o.dataDir = scratch.string();
        std::string error;
        app = GameApp::Create(o, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use app and
        // driver without checking them.
        ASSERT_TRUE(app) << error;
        app->Start();
        driver = std::make_unique<Driver>(*app);
    }
    json Do(const std::string& line) { return driver->Handle(line); }
};

TEST_F(DriverFixture, AdvanceRunsCeilOfSecondsOverStepFrames) {
    // With a step of 1/60 s, one second is 60 frames; the frame already run at the start makes 61.
    json a = Do(R"({"op":"advance","seconds":1})");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["frame"], 61);  // the first frame ran before the first answer
    // Game time follows the frames run and not the wall clock: 61 steps of 1/60 s.
    EXPECT_NEAR(a["time"].get<double>(), 61.0 / 60, 1e-9);
    // 0.01 s is 0.6 of a step and is rounded up to one whole frame, 61 + 1 = 62; the five frames
    // below then give 67.
    a = Do(R"({"op":"advance","seconds":0.01})");
    EXPECT_EQ(a["frame"], 62);
    a = Do(R"({"op":"frames","n":5})");
    EXPECT_EQ(a["frame"], 67);
}

TEST_F(DriverFixture, BadCommandsAnswerAnErrorAndTheDriverGoesOn) {
    // The list goes from text that is no JSON object, through missing or unknown ops, to arguments
    // that are absent, of the wrong type or out of range. 4294967296 is 2^32, which would become 0
    // if cut to 32 bits. The last two repeat a key, once at the top level and once inside the push
    // data.
    for (const char* bad :
         {"not json", "[1,2]", R"({"no":"op"})", R"({"op":"nonsense"})", R"({"op":"advance"})",
          R"({"op":"advance","seconds":-1})", R"({"op":"advance","seconds":"1"})",
          R"({"op":"frames","n":1.5})", R"({"op":"tap","x":1})", R"({"op":"tap_bottle","index":99})",
          R"({"op":"click","name":"NoSuchThing"})", R"({"op":"set_pref","key":"Coins"})",
          R"({"op":"set_pref","key":"Coins","int":4294967296})", R"({"op":"load_scene","index":42})",
          R"({"op":"push","data":{"a":1}})", R"({"op":"events","since":-3})", R"({"op":"state","op":"quit"})",
          R"({"op":"push","data":{"a":"x","a":"y"}})"}) {
        json a = Do(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a["error"].is_string()) << bad;
    }
    // If the last of two repeated keys won, the command naming both state and quit would have
    // ended the session.
    EXPECT_FALSE(driver->quit()) << "a repeated key is never acted on";
    // The same driver must still answer a good command after all the refused ones.
    EXPECT_EQ(Do(R"({"op":"state"})")["ok"], true);
}

TEST_F(DriverFixture, PrefsAreWrittenReadAndDeleted) {
    EXPECT_EQ(Do(R"({"op":"set_pref","key":"Coins","int":120})")["ok"], true);
    // 0.5 has an exact binary form, so the equality check below holds whether the value is kept as
    // float or double.
    EXPECT_EQ(Do(R"({"op":"set_pref","key":"Filled","float":0.5})")["ok"], true);
    json p = Do(R"({"op":"prefs"})");
    EXPECT_EQ(p["ints"]["Coins"], 120);
    EXPECT_EQ(p["floats"]["Filled"], 0.5);
    Do(R"({"op":"delete_pref","key":"Coins"})");
    // Deletion must remove the key itself; a value reset to 0 would still be listed.
    EXPECT_FALSE(Do(R"({"op":"prefs"})")["ints"].contains("Coins"));
}

TEST_F(DriverFixture, FindAndLoadScene) {
    json f = Do(R"({"op":"find","name":"Main Camera"})");
    EXPECT_EQ(f["found"], true);
    EXPECT_EQ(f["active"], true);
    // The text member is present but null for the camera, so a script can read it without testing
    // for the key first.
    EXPECT_TRUE(f["text"].is_null());
    // Looking for a missing name is a valid question answered with found false, while clicking a
    // missing name is an error, as the bad commands above show.
    EXPECT_EQ(Do(R"({"op":"find","name":"Nope"})")["found"], false);
    EXPECT_EQ(Do(R"({"op":"load_scene","index":0})")["ok"], true);
    EXPECT_EQ(Do(R"({"op":"state"})")["scene"], 0);
}

TEST_F(DriverFixture, QuitFlushesTheStore) {
    Do(R"({"op":"set_pref","key":"Coins","int":7})");
    EXPECT_EQ(Do(R"({"op":"quit"})")["ok"], true);
    EXPECT_TRUE(driver->quit());
    // A second store opened on the same file sees only what has reached the disk. The app is still
    // alive here, so the 7 must have been written by the quit command and not by the game's
    // destruction.
    store::PrefStore reread(app->dataDir() / "prefs.json");
    EXPECT_EQ(reread.GetInt("Coins"), 7);
}

// A screenshot goes only to a new or regular .png file in a folder that exists, never into the data folder
// (over the preference file), never cut short at a NUL; a scene index is never truncated to a valid one.
TEST_F(DriverFixture, ScreenshotAndLoadSceneRefuseWhatCouldHarm) {
    std::vector<std::string> written;
    // The hook stands in for the real picture writer: it notes the path and reports success. A
    // refused path must never get this far, which the empty list is checked for below.
    driver->screenshot = [&](const std::string& path, std::string*) {
        written.push_back(path);
        return true;
    };
    testsupport::ScratchDir outScratch("driver-shots");
    // This folder lies outside the data folder, so the cases that use it are refused for their own
    // reason and not for their place.
    const fs::path out = outScratch.path();
    const std::string data = app->dataDir().string();
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    // Each reason is a fragment the error must contain, so a refusal on other grounds fails the
    // test. The path through analytics/.. shows that the folder is judged after the dots are
    // resolved. The NUL is added as a one-character string because a literal would end at it; a C
    // call given that path would see only a.png.
    const std::vector<Case> cases = {
        {"over the preference file", data + "/prefs.json", ".png"},
        {"into the data folder", data + "/shot.png", "inside the data folder"},
        {"into a data sub-folder", data + "/analytics/../shot.png", "inside the data folder"},
        {"a NUL cutting the name", (out / "a.png").string() + std::string(1, '\0') + ".txt", "NUL"},
        {"not a png", (out / "a.txt").string(), ".png"},
        {"a folder that does not exist", (out / "new/a.png").string(), "does not exist"},
        {"a folder named like a png", out.string(), ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json a = Do(json{{"op", "screenshot"}, {"path", c.path}}.dump());
        EXPECT_EQ(a["ok"], false);
        EXPECT_NE(a.value("error", "").find(c.reason), std::string::npos) << a.dump();
    }
    // Here the name and the parent folder are both acceptable; only the kind of the existing
    // target can cause the refusal.
    fs::create_directories(out / "dir.png");
    EXPECT_EQ(Do(json{{"op", "screenshot"}, {"path", (out / "dir.png").string()}}.dump())["ok"], false);
    EXPECT_TRUE(written.empty());
    // The refusal must not create the absent folder on the way.
    EXPECT_FALSE(fs::exists(out / "new"));
    EXPECT_EQ(Do(json{{"op", "screenshot"}, {"path", (out / "a.png").string()}}.dump())["ok"], true);
    EXPECT_EQ(written, std::vector<std::string>{(out / "a.png").string()});

    // The first two are 2^32 + 2 and -2^32 + 2, and both become 2, a valid scene, when cut to 32
    // bits. The third is 2^64 - 1, which would become -1, and the last is just above the largest
    // 32-bit signed value.
    for (const char* index : {"4294967298", "-4294967294", "18446744073709551615", "2147483650"}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Do(std::string(R"({"op":"load_scene","index":)") + index + "}")["ok"], false);
    }
    EXPECT_EQ(app->world().activeScene(), 2);
}

// Shipped level 1 ([G G W W] twice, two empty): two pours fill bottle 2 with white.
TEST_F(DriverFixture, SoundsListTheEffectsFromAnIndexOnAndTheMusic) {
    const json start = Do(R"({"op":"sounds"})");
    ASSERT_EQ(start["ok"], true);
    EXPECT_EQ(start["music"]["playing"], true);
    EXPECT_NEAR(start["music"]["volume"].get<double>(), 0.17, 1e-6);
    // The answer's next is the index the following sound will get; passing it back as since leaves
    // out whatever played during start-up.
    const long long since = start["next"].get<long long>();
    // Bottle 0 gives its two whites to bottle 2, then bottle 1 gives two more, 2 + 2 = 4. The 1.5
    // s lets the first pour end before the second begins, and the 2.5 s leaves time for the sound
    // of the full bottle.
    for (const char* line : {R"({"op":"tap_bottle","index":0})", R"({"op":"tap_bottle","index":2})",
                             R"({"op":"advance","seconds":1.5})", R"({"op":"tap_bottle","index":1})",
                             R"({"op":"tap_bottle","index":2})", R"({"op":"advance","seconds":2.5})"})
        ASSERT_EQ(Do(line)["ok"], true) << line;
    const json after = Do(R"({"op":"sounds","since":)" + std::to_string(since) + "}");
    std::vector<std::string> heard;
    long long lastFrame = -1;
    for (const json& s : after["sounds"]) {
        heard.push_back(s["clip"].get<std::string>() + "@" + s["channel"].get<std::string>());
        EXPECT_GE(s["index"].get<long long>(), since);
        // Strictly rising frames mean that the list is in playing order and that no two of these
        // sounds share a frame; starting from -1 admits any first frame.
        EXPECT_GT(s["frame"].get<long long>(), lastFrame);
        lastFrame = s["frame"].get<long long>();
    }
    // The full-bottle sound comes once, after the second pour, since the first leaves bottle 2 at
    // two layers of four.
    EXPECT_EQ(heard, (std::vector<std::string>{"lift@hand", "pouring@bottle", "lift@hand", "pouring@bottle",
                                               "full_bottle@bonus"}));
    // Asking from the end of the list is valid and gives an empty array; a negative index is an
    // error.
    EXPECT_EQ(Do(R"({"op":"sounds","since":)" + after["next"].dump() + "}")["sounds"], json::array());
    EXPECT_EQ(Do(R"({"op":"sounds","since":-1})")["ok"], false);
}

// A push message's handler reads its pairs in order (the last non-empty value decides), so the driver keeps
// the order as written.
TEST(DriverPush, ThePairsOfAMessageKeepTheirWrittenOrder) {
    // No scene is chosen here, unlike in the fixture, because the consent has to be accepted
    // before the services start.
    Options o;
    o.command = "drive";
    testsupport::ScratchDir dir("driver-push");
    o.dataDir = dir.string();
    std::string error;
    auto app = GameApp::Create(o, &error);
    ASSERT_TRUE(app) << error;
    app->Start();
    Driver driver(*app);
    driver.Handle(R"({"op":"advance","seconds":1})");
    ASSERT_EQ(driver.Handle(R"({"op":"click","name":"Accept"})")["ok"], true);  // the consent
    driver.Handle(R"({"op":"advance","seconds":15})");                          // the services start
    // The skips reported from the secondary receiver since the services started.
    const json since = driver.Handle(R"({"op":"events"})")["next"];
    // Counts from the same starting index on every call, so the result is a running total: 0 after
    // the first message and 1 after the second.
    const auto skips = [&] {
        int n = 0;
        const json answer = driver.Handle(R"({"op":"events","since":)" + since.dump() + "}");
        for (const json& e : answer["events"])
            n += e["receiver"] == "secondary" && e["name"] == "push_skip";
        return n;
    };
    // Sorted by name "a" would come first and "push_skip" would decide.
    ASSERT_EQ(driver.Handle(R"({"op":"push","data":{"z":"push_skip","a":"hello"}})")["ok"], true);
    // The count is taken one second of game time after the push, so the message has frames in
    // which to be handled.
    driver.Handle(R"({"op":"advance","seconds":1})");
    EXPECT_EQ(skips(), 0);
    // The same two keys with their values exchanged: now the last written value is push_skip. With
    // keys sorted by name the two results would be swapped, 1 and then 0, so the pair of checks
    // tells the orders apart.
    ASSERT_EQ(driver.Handle(R"({"op":"push","data":{"z":"hello","a":"push_skip"}})")["ok"], true);
    driver.Handle(R"({"op":"advance","seconds":1})");
    EXPECT_EQ(skips(), 1);
}

// The binary itself, as a tester runs it.
TEST(DecantBinary, DriveAnswersOneLinePerCommand) {
    testsupport::ScratchDir dirScratch("driver-binary");
    const fs::path dir = dirScratch.path();
    // The shell's printf turns each \n of the raw string into a line break, so the program
    // receives four lines, and the single quotes protect the JSON's double quotes. Error output is
    // dropped because every line read back is parsed as JSON.
    std::string cmd = std::string("printf '") +
                      R"({"op":"state"}\n{"op":"advance","seconds":1}\n{"op":"state"}\n{"op":"nonsense"}\n)" +
                      "' | " + DECANT_BINARY + " drive --scene 2 --data-dir " + dir.string() + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::vector<json> answers;
    std::array<char, 65536> buf;
    // One fgets must take in one whole answer: a line longer than the buffer would arrive in
    // pieces and fail to parse.
    while (fgets(buf.data(), buf.size(), pipe.get()))
        answers.push_back(json::parse(buf.data()));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[1]["ok"], true);
    EXPECT_EQ(answers[2]["ok"], true);
    // Only the difference is compared, 60 frames of 1/60 s, so the check does not depend on how
    // many frames ran before the first answer.
    EXPECT_NEAR(answers[2]["time"].get<double>() - answers[0]["time"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(answers[3]["ok"], false);
    EXPECT_TRUE(answers[3]["error"].is_string());
}

TEST(DecantBinary, BadDataStopsStartUpWithExitCode2AndAMessage) {
    testsupport::ScratchDir dirScratch("driver-baddata");
    const fs::path dir = dirScratch.path();
    fs::path levels = dir / "levels.json";
    std::FILE* f = std::fopen(levels.c_str(), "w");
    // A number stands where the level's list of bottles belongs; the message must lead to exactly
    // that member.
    std::fputs(
        R"({"game_levels":[{"level_name":"x","Numberofbottles_FilledToWin":1,"numberOfBottlesOnlevel":7}]})",
        f);
    // Closing the file flushes it, so the text is complete before the program opens it.
    std::fclose(f);
    // Error output is merged in because the message is searched for below, and the empty input
    // leaves the driver no command to wait for.
    std::string cmd = std::string(DECANT_BINARY) + " drive --levels " + levels.string() + " --data-dir " +
                      dir.string() + " </dev/null 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    // The exit status is only available from pclose, so it is called by hand; release gives up the
    // pipe first, or the unique_ptr would close it a second time.
    int status = pclose(pipe.release());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("levels.json"), std::string::npos) << out;
    EXPECT_NE(out.find("/game_levels/0/numberOfBottlesOnlevel"), std::string::npos) << out;
}

}  // namespace
}  // namespace decant::app

namespace decant::app {
namespace {

// Runs the program to its end with no input and returns its standard and error output as one text.
// The exit code goes to exitCode, which must not be null.
std::string RunBinary(const std::string& args, int* exitCode) {
    std::string cmd = std::string(DECANT_BINARY) + " " + args + " </dev/null 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf;
    // Reading until the end of the output before closing keeps the program from stalling on a full
    // pipe.
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    *exitCode = WEXITSTATUS(pclose(pipe.release()));
    return out;
}

// One game per data folder: while a run holds the folder, a second one (the game or the driver) says so in
// one line and exits with its own code; once the first is gone the folder is free again.
TEST(DecantBinary, SecondRunOnAFolderSaysItIsInUse) {
    testsupport::ScratchDir dirScratch("driver-inuse");
    const fs::path dir = dirScratch.path();
    Options o;
    o.command = "drive";
    o.dataDir = dir.string();
    std::string error;
    auto first = GameApp::Create(o, &error);
    ASSERT_TRUE(first) << error;
    int code = 0;
    int inProcess = 0;
    // The folder is refused even to a second game in the same process, and the optional third
    // argument receives the code that the program would exit with.
    EXPECT_FALSE(GameApp::Create(o, &error, &inProcess));
    EXPECT_EQ(inProcess, GameApp::kExitFolderInUse);
    for (const char* command : {"drive", "play --headless --frames 5"}) {
        SCOPED_TRACE(command);
        const std::string out =
            RunBinary(std::string(command) + " --scene 2 --data-dir " + dir.string(), &code);
        EXPECT_EQ(code, GameApp::kExitFolderInUse);
        EXPECT_NE(out.find("is in use by another Decant"), std::string::npos) << out;
        // Both output streams are merged, so one line break means that nothing else was printed
        // beside the message.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    // Destroying the first game gives up the folder; the same play command that was refused above
    // must now end with 0.
    first.reset();
    RunBinary("play --headless --frames 5 --scene 2 --data-dir " + dir.string(), &code);
    EXPECT_EQ(code, 0);
}

// A preference file that cannot be read: the game tells the player, and neither it nor the saved board is
// written over. With a sound previous generation beside it, that one is played (and not written either).
TEST(GameAppStorage, UnreadablePreferencesAreNeverWrittenOverAndThePlayerIsTold) {
    // The 5000 coins mark this generation: finding at least that many later shows that it was the
    // one loaded.
    const std::string previous = R"({"ints":{"Coins":5000,"Tutorial_Complete":1}})";
    for (const bool withPrevious : {false, true}) {
        SCOPED_TRACE(withPrevious ? "with a previous generation" : "alone");
        testsupport::ScratchDir dirScratch("driver-unreadable");
        const fs::path dir = dirScratch.path();
        // A folder in place of the file cannot be read as one whatever rights the test runs with.
        // Its inner folder is looked for at the end, to show that nothing replaced it.
        fs::create_directories(dir / "prefs.json" / "inside");
        if (withPrevious) std::ofstream(dir / "prefs.json.previous") << previous;
        const std::string board = R"({"bottle_fulled_temp":0,"BootleIsUsed":false,"colorBackArr":[]})";
        std::ofstream(dir / "SaveLine.json") << board;
        Options o;
        o.command = "drive";
        o.scene = 2;
        o.dataDir = dir.string();
        std::string error;
        auto app = GameApp::Create(o, &error);
        ASSERT_TRUE(app) << error;
        // The decision not to keep progress is made during creation, before the first frame runs.
        EXPECT_FALSE(app->keepsProgress());
        app->Start();
        Driver driver(*app);
        driver.Handle(R"({"op":"advance","seconds":1})");
        // The taps and the time after them are play that could lead to a save, so the unchanged
        // files below say more than an idle run would.
        driver.Handle(R"({"op":"tap_bottle","index":0})");
        driver.Handle(R"({"op":"tap_bottle","index":1})");
        driver.Handle(R"({"op":"advance","seconds":2})");
        auto* shown = app->world().Find(StorageNotice::kObjectName);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetComponent<StorageNotice>()->Message(),
                  withPrevious ? StorageNotice::kPlayingPrevious : StorageNotice::kNotLoaded);
        // A missing Coins entry counts as 0, so the comparison is true only when the previous
        // generation was loaded.
        EXPECT_EQ(driver.Handle(R"({"op":"prefs"})")["ints"].value("Coins", 0) >= 5000, withPrevious);
        const json strip = driver.Handle(R"({"op":"find","name":"Strip"})");
        EXPECT_EQ(strip["active"], true);
        EXPECT_TRUE(app->Quit().empty());
        // The game is destroyed before the files are compared, so a write made while closing would
        // be noticed too.
        app.reset();
        EXPECT_TRUE(fs::is_directory(dir / "prefs.json" / "inside"));
        // The board is compared as text, byte for byte; even the same content written in another
        // layout would fail.
        EXPECT_EQ(store::ReadFile(dir / "SaveLine.json"), board);
        if (withPrevious) {
            EXPECT_EQ(store::ReadFile(dir / "prefs.json.previous"), previous);
        }
    }
}

}  // namespace
}  // namespace decant::app

namespace decant::app {
namespace {

// A lock that is not a file (a folder, a link to another folder's lock) would not keep a second game out:
// the run does not start, in one line naming it, with the in-use code. A lock a dead run left never blocks.
TEST(GameAppStart, ALockThatIsNotAFileRefusesToRunAndADeadRunsLockNeverBlocks) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> make;
        const char* what;  // nullptr: the run starts
    };
    // The link points to a name that does not exist, so it is the link itself that is refused,
    // whatever it leads to. The last case leaves a regular file holding the id of a process that
    // has ended, which must not count as a running game.
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& l) { fs::create_directories(l / "inside"); }, "is a folder"},
        {"link", [](const fs::path& l) { fs::create_symlink(l.parent_path() / "elsewhere", l); },
         "is a symbolic link"},
        {"dead run's lock", [](const fs::path& l) { std::ofstream(l) << store::testing::DeadPid() << "\n"; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir dir("lock");
        // The lock has to be in place before the game is created, since creation is where the
        // folder is claimed.
        c.make(dir / ".lock");
        Options o;
        o.command = "drive";
        o.dataDir = dir.string();
        std::string error;
        int code = 0;
        auto app = GameApp::Create(o, &error, &code);
        if (!c.what) {
            EXPECT_TRUE(app) << error;
            continue;
        }
        EXPECT_FALSE(app);
        EXPECT_EQ(code, GameApp::kExitFolderInUse);
        // The quote mark closes the path in the message, so this matches the full path of the lock
        // directly followed by the reason.
        EXPECT_NE(error.find((dir / ".lock").string() + "\" " + c.what), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The simulated SDKs' file and the environment file are authored data: a damaged one (or a named one that is
// missing) stops start-up in one line naming the file and what was wrong, exit 2; the default ones may be
// left out.
TEST(GameAppStart, DamagedSimOrEnvironmentFilesStopStartUpWithExitCode2) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& content)> make;
        bool simFlag;       // --sim names content/mine.json
        const char* wants;  // in the error; nullptr: the run starts
    };
    auto write = [](const fs::path& f, const char* text) { std::ofstream(f) << text; };
    // The cases cover unreadable content, wrong kinds of file, a named file that is missing, and
    // default files that are absent; only the last of these may start.
    const std::vector<Case> cases = {
        {"empty sim.json", [&](const fs::path& d) { write(d / "sim.json", ""); }, false,
         "sim.json: is not valid JSON"},
        {"truncated sim.json",
         [&](const fs::path& d) { write(d / "sim.json", R"({"ads": {"init_latency")"); }, false,
         "sim.json: is not valid JSON"},
        {"garbage sim.json", [&](const fs::path& d) { write(d / "sim.json", "\x7f\x01ELF"); }, false,
         "sim.json: is not valid JSON"},
        {"sim.json a pipe",
         [](const fs::path& d) {
             // The copied file must go first, because mkfifo fails on a name that exists. Opening
             // a pipe without a writer for reading normally blocks, so its kind has to be noticed
             // beforehand or the start would hang.
             fs::remove(d / "sim.json");
             ASSERT_EQ(::mkfifo((d / "sim.json").c_str(), 0600), 0);
         },
         false, "sim.json: cannot be read (it is a named pipe"},
        {"env.json a dangling link",
         [](const fs::path& d) {
             // A link to nothing is not the same as no file: the name is there, so start-up must
             // stop, although leaving out env.json altogether is allowed.
             fs::remove(d / "env.json");
             fs::create_symlink(d / "gone.json", d / "env.json");
         },
         false, "env.json: /: expected a readable file"},
        {"--sim file missing", [](const fs::path&) {}, true, "mine.json: cannot be read"},
        {"no sim.json nor env.json",
         [](const fs::path& d) {
             fs::remove(d / "sim.json");
             fs::remove(d / "env.json");
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir dir("startfiles");
        const fs::path content = dir / "content";
        // Every case damages a fresh copy of the shipped data, so the source tree stays untouched
        // and the remaining files are good ones.
        fs::copy(fs::path(DECANT_SOURCE_DIR) / "data", content, fs::copy_options::recursive);
        c.make(content);
        Options o;
        o.command = "drive";
        o.content = content.string();
        o.dataDir = (dir / "data").string();
        // No case creates mine.json, so naming it asks for a file that is not there, while a good
        // sim.json still lies beside it.
        if (c.simFlag) o.sim = (content / "mine.json").string();
        std::string error;
        int code = 0;
        auto app = GameApp::Create(o, &error, &code);
        if (!c.wants) {
            EXPECT_TRUE(app) << error;
            continue;
        }
        EXPECT_FALSE(app);
        EXPECT_EQ(code, GameApp::kExitBadData);
        EXPECT_NE(error.find(c.wants), std::string::npos) << error;
    }
}

// A bad member in env.json stops start-up like any other bad authored data: the file, the JSON path, exit 2.
TEST(DecantBinary, BadEnvironmentFileStopsStartUpWithExitCode2) {
    testsupport::ScratchDir dirScratch("driver-badenv");
    const fs::path dir = dirScratch.path();
    fs::path content = dir / "content";
    fs::copy(fs::path(DECANT_SOURCE_DIR) / "data", content, fs::copy_options::recursive);
    // Opening with "w" empties the copied env.json, so the two members written next are its whole
    // content.
    std::FILE* f = std::fopen((content / "env.json").c_str(), "w");
    // The first member is a proper text and the second a number, so the error has to name the
    // second.
    std::fputs(R"({"privacy_link":"https://example.org","ad_unit_banner":7})", f);
    std::fclose(f);
    int code = 0;
    const std::string out =
        RunBinary("drive --data " + content.string() + " --data-dir " + (dir / "data").string(), &code);
    EXPECT_EQ(code, GameApp::kExitBadData);
    EXPECT_NE(out.find("env.json: /ad_unit_banner: expected a text"), std::string::npos) << out;
}

}  // namespace
}  // namespace decant::app
