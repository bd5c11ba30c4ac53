#include "app/Driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/StorageNotice.h"
#include "platform/engine/Log.h"

namespace decant::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("decant-driver-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct DriverFixture : ::testing::Test {
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;
    void SetUp() override {
        Options o;
        o.command = "drive";
        o.scene = 2;
        o.dataDir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        std::string error;
        app = GameApp::Create(o, &error);
        ASSERT_TRUE(app) << error;
        app->Start();
        driver = std::make_unique<Driver>(*app);
    }
    json Do(const std::string& line) { return driver->Handle(line); }
};

TEST_F(DriverFixture, AdvanceRunsCeilOfSecondsOverStepFrames) {
    json a = Do(R"({"op":"advance","seconds":1})");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["frame"], 61);  // the first frame ran before the first answer
    EXPECT_NEAR(a["time"].get<double>(), 61.0 / 60, 1e-9);
    a = Do(R"({"op":"advance","seconds":0.01})");
    EXPECT_EQ(a["frame"], 62);
    a = Do(R"({"op":"frames","n":5})");
    EXPECT_EQ(a["frame"], 67);
}

TEST_F(DriverFixture, BadCommandsAnswerAnErrorAndTheDriverGoesOn) {
    for (const char* bad :
         {"not json", "[1,2]", R"({"no":"op"})", R"({"op":"nonsense"})", R"({"op":"advance"})",
          R"({"op":"advance","seconds":-1})", R"({"op":"advance","seconds":"1"})",
          R"({"op":"frames","n":1.5})", R"({"op":"tap","x":1})", R"({"op":"tap_bottle","index":99})",
          R"({"op":"click","name":"NoSuchThing"})", R"({"op":"set_pref","key":"Coins"})",
          R"({"op":"set_pref","key":"Coins","int":4294967296})", R"({"op":"load_scene","index":42})",
          R"({"op":"push","data":{"a":1}})", R"({"op":"events","since":-3})"}) {
        json a = Do(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a["error"].is_string()) << bad;
    }
    EXPECT_EQ(Do(R"({"op":"state"})")["ok"], true);
}

TEST_F(DriverFixture, PrefsAreWrittenReadAndDeleted) {
    EXPECT_EQ(Do(R"({"op":"set_pref","key":"Coins","int":120})")["ok"], true);
    EXPECT_EQ(Do(R"({"op":"set_pref","key":"Filled","float":0.5})")["ok"], true);
    json p = Do(R"({"op":"prefs"})");
    EXPECT_EQ(p["ints"]["Coins"], 120);
    EXPECT_EQ(p["floats"]["Filled"], 0.5);
    Do(R"({"op":"delete_pref","key":"Coins"})");
    EXPECT_FALSE(Do(R"({"op":"prefs"})")["ints"].contains("Coins"));
}

TEST_F(DriverFixture, FindAndLoadScene) {
    json f = Do(R"({"op":"find","name":"Main Camera"})");
    EXPECT_EQ(f["found"], true);
    EXPECT_EQ(f["active"], true);
    EXPECT_TRUE(f["text"].is_null());
    EXPECT_EQ(Do(R"({"op":"find","name":"Nope"})")["found"], false);
    EXPECT_EQ(Do(R"({"op":"load_scene","index":0})")["ok"], true);
    EXPECT_EQ(Do(R"({"op":"state"})")["scene"], 0);
}

TEST_F(DriverFixture, QuitFlushesTheStore) {
    Do(R"({"op":"set_pref","key":"Coins","int":7})");
    EXPECT_EQ(Do(R"({"op":"quit"})")["ok"], true);
    EXPECT_TRUE(driver->quit());
    store::PrefStore reread(app->dataDir() / "prefs.json");
    EXPECT_EQ(reread.GetInt("Coins"), 7);
}

// A screenshot goes only to a new or regular .png file in a folder that exists, never into the data folder
// (over the preference file), never cut short at a NUL; a scene index is never truncated to a valid one.
TEST_F(DriverFixture, ScreenshotAndLoadSceneRefuseWhatCouldHarm) {
    std::vector<std::string> written;
    driver->screenshot = [&](const std::string& path, std::string*) {
        written.push_back(path);
        return true;
    };
    const fs::path out = FreshDir("shots");
    const std::string data = app->dataDir().string();
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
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
    fs::create_directories(out / "dir.png");
    EXPECT_EQ(Do(json{{"op", "screenshot"}, {"path", (out / "dir.png").string()}}.dump())["ok"], false);
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(fs::exists(out / "new"));
    EXPECT_EQ(Do(json{{"op", "screenshot"}, {"path", (out / "a.png").string()}}.dump())["ok"], true);
    EXPECT_EQ(written, std::vector<std::string>{(out / "a.png").string()});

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
    const long long since = start["next"].get<long long>();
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
        EXPECT_GT(s["frame"].get<long long>(), lastFrame);
        lastFrame = s["frame"].get<long long>();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"pouring@bottle", "pouring@bottle", "full_bottle@bonus"}));
    EXPECT_EQ(Do(R"({"op":"sounds","since":)" + after["next"].dump() + "}")["sounds"], json::array());
    EXPECT_EQ(Do(R"({"op":"sounds","since":-1})")["ok"], false);
}

// A push message's handler reads its pairs in order (the last non-empty value decides), so the driver keeps
// the order as written.
TEST(DriverPush, ThePairsOfAMessageKeepTheirWrittenOrder) {
    Options o;
    o.command = "drive";
    o.dataDir = FreshDir("push").string();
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
    const auto skips = [&] {
        int n = 0;
        const json answer = driver.Handle(R"({"op":"events","since":)" + since.dump() + "}");
        for (const json& e : answer["events"])
            n += e["receiver"] == "secondary" && e["name"] == "push_skip";
        return n;
    };
    // Sorted by name "a" would come first and "push_skip" would decide.
    ASSERT_EQ(driver.Handle(R"({"op":"push","data":{"z":"push_skip","a":"hello"}})")["ok"], true);
    driver.Handle(R"({"op":"advance","seconds":1})");
    EXPECT_EQ(skips(), 0);
    ASSERT_EQ(driver.Handle(R"({"op":"push","data":{"z":"hello","a":"push_skip"}})")["ok"], true);
    driver.Handle(R"({"op":"advance","seconds":1})");
    EXPECT_EQ(skips(), 1);
}

// The binary itself, as a tester runs it.
TEST(DecantBinary, DriveAnswersOneLinePerCommand) {
    fs::path dir = FreshDir("binary");
    std::string cmd = std::string("printf '") +
                      R"({"op":"state"}\n{"op":"advance","seconds":1}\n{"op":"state"}\n{"op":"nonsense"}\n)" +
                      "' | " + DECANT_BINARY + " drive --scene 2 --data-dir " + dir.string() + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::vector<json> answers;
    std::array<char, 65536> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        answers.push_back(json::parse(buf.data()));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[1]["ok"], true);
    EXPECT_EQ(answers[2]["ok"], true);
    EXPECT_NEAR(answers[2]["time"].get<double>() - answers[0]["time"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(answers[3]["ok"], false);
    EXPECT_TRUE(answers[3]["error"].is_string());
}

TEST(DecantBinary, BadDataStopsStartUpWithExitCode2AndAMessage) {
    fs::path dir = FreshDir("baddata");
    fs::path levels = dir / "levels.json";
    std::FILE* f = std::fopen(levels.c_str(), "w");
    std::fputs(
        R"({"game_levels":[{"level_name":"x","Numberofbottles_FilledToWin":1,"numberOfBottlesOnlevel":7}]})",
        f);
    std::fclose(f);
    std::string cmd = std::string(DECANT_BINARY) + " drive --levels " + levels.string() + " --data-dir " +
                      dir.string() + " </dev/null 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    int status = pclose(pipe.release());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("levels.json"), std::string::npos) << out;
    EXPECT_NE(out.find("/game_levels/0/numberOfBottlesOnlevel"), std::string::npos) << out;
}

}  // namespace
}  // namespace decant::app

namespace decant::app {
namespace {

std::string RunBinary(const std::string& args, int* exitCode) {
    std::string cmd = std::string(DECANT_BINARY) + " " + args + " </dev/null 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    *exitCode = WEXITSTATUS(pclose(pipe.release()));
    return out;
}

// One game per data folder: while a run holds the folder, a second one (the game or the driver) says so in
// one line and exits with its own code; once the first is gone the folder is free again.
TEST(DecantBinary, SecondRunOnAFolderSaysItIsInUse) {
    fs::path dir = FreshDir("inuse");
    Options o;
    o.command = "drive";
    o.dataDir = dir.string();
    std::string error;
    auto first = GameApp::Create(o, &error);
    ASSERT_TRUE(first) << error;
    int code = 0;
    int inProcess = 0;
    EXPECT_FALSE(GameApp::Create(o, &error, &inProcess));
    EXPECT_EQ(inProcess, GameApp::kExitFolderInUse);
    for (const char* command : {"drive", "play --headless --frames 5"}) {
        SCOPED_TRACE(command);
        const std::string out =
            RunBinary(std::string(command) + " --scene 2 --data-dir " + dir.string(), &code);
        EXPECT_EQ(code, GameApp::kExitFolderInUse);
        EXPECT_NE(out.find("is in use by another Decant"), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    first.reset();
    RunBinary("play --headless --frames 5 --scene 2 --data-dir " + dir.string(), &code);
    EXPECT_EQ(code, 0);
}

// A preference file that cannot be read: the game tells the player, and neither it nor the saved board is
// written over.
TEST(GameAppStorage, UnreadablePreferencesAreNeverWrittenOverAndThePlayerIsTold) {
    fs::path dir = FreshDir("unreadable");
    fs::create_directories(dir / "prefs.json" / "inside");
    const std::string board = R"({"bottle_fulled_temp":0,"BootleIsUsed":false,"colorBackArr":[]})";
    std::FILE* f = std::fopen((dir / "SaveLine.json").c_str(), "w");
    std::fputs(board.c_str(), f);
    std::fclose(f);
    Options o;
    o.command = "drive";
    o.scene = 2;
    o.dataDir = dir.string();
    std::string error;
    auto app = GameApp::Create(o, &error);
    ASSERT_TRUE(app) << error;
    EXPECT_FALSE(app->keepsProgress());
    app->Start();
    Driver driver(*app);
    driver.Handle(R"({"op":"advance","seconds":1})");
    driver.Handle(R"({"op":"tap_bottle","index":0})");
    driver.Handle(R"({"op":"tap_bottle","index":1})");
    driver.Handle(R"({"op":"advance","seconds":2})");
    auto* shown = app->world().Find(StorageNotice::kObjectName);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetComponent<StorageNotice>()->Message(), StorageNotice::kNotLoaded);
    const json strip = driver.Handle(R"({"op":"find","name":"Strip"})");
    EXPECT_EQ(strip["active"], true);
    app->Quit();
    app.reset();
    EXPECT_TRUE(fs::is_directory(dir / "prefs.json" / "inside"));
    std::FILE* in = std::fopen((dir / "SaveLine.json").c_str(), "r");
    char buf[256] = {};
    std::fgets(buf, sizeof buf, in);
    std::fclose(in);
    EXPECT_EQ(std::string(buf), board);
}

}  // namespace
}  // namespace decant::app
