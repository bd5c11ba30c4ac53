#include "app/StorageNotice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "../store/StoreTestSupport.h"
#include "../support/FrameRunner.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/engine/World.h"
#include "platform/store/AtomicFile.h"

namespace decant::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::kStep;

// A full disk: while saving keeps failing the player is told, and the notice goes once a write succeeds.
TEST(StorageNotice, ShowsWhileSavingKeepsFailing) {
    store::testing::TempDir dir;
    store::PrefStore prefs(dir / "prefs.json");
    engine::World world;
    SaveFailureWatch watch(&prefs, nullptr);
    StorageNotice* notice = BuildStorageNotice(world, &watch, "");
    world.onFrameEnd = [&] {
        prefs.Flush();
        watch.EndOfFrame();
    };
    store::ScopedFileCalls calls;
    const store::FileCalls real = store::CurrentFileCalls();
    calls.calls().write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
    store::testing::LogCapture log;
    for (int frame = 0; frame < StorageNotice::kFailingFramesBeforeNotice + 2; ++frame) {
        prefs.SetInt("Coins", frame);  // something to save every frame
        world.Frame(kStep);
    }
    EXPECT_EQ(notice->Message(), StorageNotice::kCannotSave);
    EXPECT_TRUE(notice->strip->activeSelf());
    calls.calls().write = real.write;
    prefs.SetInt("Coins", 1);
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(notice->Message(), "");
    EXPECT_FALSE(notice->strip->activeSelf());
    EXPECT_EQ(store::PrefStore(dir / "prefs.json").GetInt("Coins"), 1);
}

// The run's notice, or nullptr when none was built.
StorageNotice* NoticeOf(GameApp& app) {
    engine::GameObject* shown = app.world().Find(StorageNotice::kObjectName);
    return shown ? shown->GetComponent<StorageNotice>() : nullptr;
}

std::unique_ptr<GameApp> GameOn(const fs::path& dir) {
    Options o;
    o.command = "drive";
    o.scene = kGameScene;
    o.dataDir = dir.string();
    std::string error;
    auto app = GameApp::Create(o, &error);
    EXPECT_TRUE(app) << error;
    if (app) app->Start();
    return app;
}

// Every open that `refuse` picks fails with `err`; `refused` counts them.
void RefuseOpens(store::ScopedFileCalls& calls, int err, std::atomic<int>& refused,
                 std::function<bool(std::string_view path, int flags)> refuse) {
    calls.calls().open = [=, &refused, open = store::CurrentFileCalls().open](const char* path, int flags,
                                                                              mode_t mode) {
        if (refuse(path, flags)) {
            ++refused;
            errno = err;
            return -1;
        }
        return open(path, flags, mode);
    };
}

// Level 1 starts with two mixed bottles and two empty ones: a first pour into an empty bottle always goes.
void PourOnce(Driver& driver) {
    driver.Handle(R"({"op":"advance","seconds":1})");
    driver.Handle(R"({"op":"tap_bottle","index":0})");
    driver.Handle(R"({"op":"tap_bottle","index":2})");
    driver.Handle(R"({"op":"advance","seconds":1.5})");
}

// A disk that refuses the save file (and only it): the game plays on, says once saving has kept failing that
// progress cannot be saved, keeps trying, and once a write lands the notice goes and the board is on disk.
TEST(StorageNotice, ShowsWhileTheSaveFileCannotBeWrittenAndGoesOnceItIs) {
    store::testing::TempDir dir;
    std::atomic<bool> full{true};
    std::atomic<int> refused{0};
    store::ScopedFileCalls calls;  // outlives the game and its writer thread
    RefuseOpens(calls, ENOSPC, refused, [&](std::string_view path, int flags) {
        return full && (flags & O_CREAT) && path.find("SaveLine.json") != std::string_view::npos;
    });
    store::testing::LogCapture log;
    auto app = GameOn(dir.path());
    ASSERT_TRUE(app);
    Driver driver(*app);
    PourOnce(driver);
    app->writer().Drain();
    ASSERT_GT(refused.load(), 0) << "the pour was saved";
    // Frame by frame, each one's write finished before the next: the writer thread keeps pace with frames.
    auto frame = [&] {
        driver.Handle(R"({"op":"frames","n":1})");
        app->writer().Drain();
    };
    for (int i = 0; i < 10 * StorageNotice::kFailingFramesBeforeNotice && !NoticeOf(*app); ++i)
        frame();
    // Once a frame, however the frames before ran against the writer thread.
    const int before = refused.load();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(refused.load() - before, 10) << "the save is tried again every frame";
    StorageNotice* notice = NoticeOf(*app);
    ASSERT_TRUE(notice) << log.All();
    EXPECT_EQ(notice->Message(), StorageNotice::kCannotSave);
    EXPECT_TRUE(notice->strip->activeSelf());
    EXPECT_FALSE(fs::exists(dir / "SaveLine.json"));
    int warned = 0;
    for (const auto& line : log.lines)
        warned += line.text.find("SaveLine.json") != std::string::npos;
    EXPECT_EQ(warned, 1) << "a failure that goes on is logged once\n" << log.All();

    full = false;
    frame();  // tried again, and written
    frame();  // the notice sees it
    EXPECT_EQ(notice->Message(), "");
    EXPECT_FALSE(notice->strip->activeSelf());
    EXPECT_NE(store::ReadFile(dir / "SaveLine.json").value_or("").find("colorBackArr"), std::string::npos);
    EXPECT_NE(log.All().find("written again"), std::string::npos) << log.All();
}

// The preference file replaced by a folder mid-run, on a disk whose writes are slow: the notice goes by the
// frames that pass while saving fails, however few attempts the writer thread finished meanwhile; quitting
// then names the file that could not be written.
TEST(StorageNotice, CountsFailingFramesNotFinishedWritesAndQuitNamesWhatWasLost) {
    store::testing::TempDir dir;
    store::ScopedFileCalls calls;  // outlives the game and its writer thread
    calls.calls().fsync = [fsync = store::CurrentFileCalls().fsync](int fd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return fsync(fd);
    };
    store::testing::LogCapture log;
    auto app = GameOn(dir.path());
    ASSERT_TRUE(app);
    Driver driver(*app);
    driver.Handle(R"({"op":"advance","seconds":1})");
    app->writer().Drain();
    fs::remove(dir / "prefs.json");
    fs::create_directories(dir / "prefs.json" / "inside");
    driver.Handle(R"({"op":"set_pref","key":"Coins","int":77})");
    driver.Handle(R"({"op":"frames","n":1})");
    app->writer().Drain();  // the first failure is known
    driver.Handle(R"({"op":"advance","seconds":1})");
    StorageNotice* notice = NoticeOf(*app);
    ASSERT_TRUE(notice) << log.All();
    EXPECT_EQ(notice->Message(), StorageNotice::kCannotSave);
    std::istringstream in(R"({"op":"quit"})");
    std::ostringstream out;
    EXPECT_EQ(driver.Run(in, out), 1) << "the run does not end as a success";
    const json answer = json::parse(out.str());
    EXPECT_EQ(answer["ok"], false) << answer;
    EXPECT_EQ(answer["unwritten"], json::array({(dir / "prefs.json").string()})) << answer;
    EXPECT_EQ(app->Quit(), std::vector<fs::path>{dir / "prefs.json"});
    EXPECT_NE(log.All().find("could not be written"), std::string::npos) << log.All();
}

// A data folder that cannot be written (a read-only mount; refused through the seam, as root may write
// anywhere): one line at start names it and why, the player is told, and the run plays on what the folder
// holds without writing to it.
TEST(StorageNotice, AnUnwritableFolderIsNamedAtStartAndNothingIsWritten) {
    store::testing::TempDir dir;
    {
        store::PrefStore seeded(dir / "prefs.json");
        seeded.SetInt("Coins", 120);
        seeded.Flush();
    }
    const std::string inside = dir.path().string() + "/";
    std::atomic<int> refused{0};
    store::ScopedFileCalls calls;
    RefuseOpens(calls, EROFS, refused, [&](std::string_view path, int flags) {
        return (flags & (O_CREAT | O_WRONLY | O_RDWR)) && path.rfind(inside, 0) == 0;
    });
    store::testing::LogCapture log;
    auto app = GameOn(dir.path());
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->keepsProgress());
    Driver driver(*app);
    PourOnce(driver);
    EXPECT_EQ(driver.Handle(R"({"op":"state"})")["coins"], 120) << "what the folder holds is played";
    StorageNotice* notice = NoticeOf(*app);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->Message().find(dir.path().string()), std::string::npos) << notice->Message();
    EXPECT_NE(notice->Message().find("Read-only file system"), std::string::npos) << notice->Message();
    EXPECT_TRUE(notice->strip->activeSelf());
    int named = 0;
    for (const auto& line : log.lines)
        named +=
            line.text.find("\"" + dir.path().string() + "\" but it cannot be written") != std::string::npos;
    EXPECT_EQ(named, 1) << log.All();
    driver.Handle(R"({"op":"set_pref","key":"Coins","int":7})");
    app->Quit();
    app.reset();
    EXPECT_EQ(refused.load(), 1) << "only the check at start tried to write";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(store::PrefStore(dir / "prefs.json").GetInt("Coins"), 120);
}

// With no home folder known (no --data-dir, no XDG_DATA_HOME, no HOME), the binary says at start where
// progress would go and why it cannot, shows the player the notice and plays on writing nothing, not even
// into the folder it was started in.
TEST(StorageNotice, NoHomeFolderIsSaidAtStartAndTheRunPlaysOnInMemory) {
    store::testing::TempDir cwd;
    const std::string commands = R"({"op":"advance","seconds":1})"
                                 "\n"
                                 R"({"op":"tap_bottle","index":0})"
                                 "\n"
                                 R"({"op":"tap_bottle","index":2})"
                                 "\n"
                                 R"({"op":"advance","seconds":1})"
                                 "\n"
                                 R"({"op":"find","name":"StorageNotice"})"
                                 "\n"
                                 R"({"op":"quit"})"
                                 "\n";
    const std::string cmd = "cd " + cwd.path().string() + " && printf '%s' '" + commands +
                            "' | env -u HOME -u XDG_DATA_HOME " + DECANT_BINARY + " drive --scene 2 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    EXPECT_EQ(WEXITSTATUS(pclose(pipe.release())), 0) << out;
    EXPECT_NE(out.find("progress would be kept in $XDG_DATA_HOME/decant or $HOME/.local/share/decant, but "
                       "neither XDG_DATA_HOME nor HOME is set"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(R"("found":true)"), std::string::npos) << "the notice is shown\n" << out;
    EXPECT_TRUE(cwd.Names().empty()) << "nothing written where the game was started";
}

}  // namespace
}  // namespace decant::app
