/*
 * Drives the background file writer with real files in temporary folders and checks both what
 * lands on disk and what the writer reports. Work is handed over with `Write` or through a
 * `PrefStore`, and `Drain` or `Finish` makes the calling thread wait before a test looks at the
 * files, because until then a record may still be queued. Outcomes come back along two paths,
 * `TakeResult` for claimed files and `TakeNews` for the others. One test holds the writer inside
 * the file-changed hook to fix the order of events, and the last one kills a working process and
 * reads what it left.
 */
#include "platform/store/BackgroundWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <future>

#include "StoreTestSupport.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/PrefStore.h"

namespace decant::store {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempDir;

// A missing or unreadable file gives the text "<missing>", so a failed comparison shows that in
// its message and no empty optional is dereferenced.
std::string Contents(const fs::path& path) {
    return ReadFile(path).value_or("<missing>");
}

// The file-changed hook the browser build syncs its storage from, set for one test.
class ChangedFilesHook {
  public:
    // The hook is process-wide, so at most one of these should exist at a time: the destructor
    // puts back no hook at all, not an earlier one. Copying is deleted because a copy's destructor
    // would clear the hook while the first object still counts on it.
    explicit ChangedFilesHook(FileChangedHook hook) { SetFileChangedHook(std::move(hook)); }
    ~ChangedFilesHook() { SetFileChangedHook(nullptr); }
    ChangedFilesHook(const ChangedFilesHook&) = delete;
    ChangedFilesHook& operator=(const ChangedFilesHook&) = delete;
};

// Only the last of the 200 records has to reach the disk. The inner scope matters: the writer's
// destructor has to finish the queue, since nothing here calls `Drain` before the file is read.
TEST(BackgroundWriter, NewestRecordWinsAndGoingAwayDrains) {
    TempDir dir;
    const fs::path file = dir / "save.json";
    {
        BackgroundWriter writer;
        for (int i = 0; i < 200; ++i)
            writer.Write(file, "version " + std::to_string(i));
    }
    EXPECT_EQ(Contents(file), "version 199");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"}) << "no temporary file is left";
}

// Handing over a file that is already queued drops its old text and moves it to the back. Traced:
// "first" is held in the hook while board, flags and board again are queued, so the queue becomes
// flags, board. That makes three writes, not four, and "old board" never lands.
TEST(BackgroundWriter, RecordsLandInTheOrderOfTheirLastHandOver) {
    TempDir dir;
    const fs::path first = dir / "first", board = dir / "board", flags = dir / "flags";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex lock;
    std::vector<std::string> landed;
    // Runs on the writer's thread, hence the lock around `landed`. The hook is declared before the
    // writer, so the writer is destroyed first and cannot call a hook whose captured locals are
    // gone.
    ChangedFilesHook hook([&](const fs::path& path) {
        if (path == first) released.wait();  // holds the writer while the records below queue up
        std::lock_guard guard(lock);
        landed.push_back(path.filename().string());
    });
    BackgroundWriter writer;
    writer.Write(first, "1");
    writer.Write(board, "old board");
    writer.Write(flags, "the board is saved");
    writer.Write(board, "new board");  // the flag file must not land before this one
    release.set_value();
    writer.Drain();
    EXPECT_EQ(landed, (std::vector<std::string>{"first", "flags", "board"}));
    EXPECT_EQ(Contents(board), "new board");
    EXPECT_EQ(writer.written(), 3u);
}

// The 1 MiB text makes the write long enough that a `Finish` which returned early would probably
// see a missing or shorter file. Only `Finish` is called here, so the wait cannot come from
// `Drain`.
TEST(BackgroundWriter, FinishWaitsForThatFile) {
    TempDir dir;
    BackgroundWriter writer;
    writer.Write(dir / "a", std::string(1 << 20, 'x'));
    writer.Finish(dir / "a");
    EXPECT_EQ(Contents(dir / "a").size(), 1u << 20);
}

// Both failing paths lie below `plain`, which is a regular file, so their folder cannot be
// created. The claimed path must be absent from the news and wait for `TakeResult`; the unclaimed
// one must be news that names the file. The good write to "fine" adds no news, which is why
// exactly one entry is expected.
TEST(BackgroundWriter, FailuresGoToTheirOwnerOrToTheLog) {
    TempDir dir;
    std::ofstream(dir / "plain") << "a file, not a folder";
    const fs::path claimed = dir / "plain" / "prefs.json", other = dir / "plain" / "save.json";
    BackgroundWriter writer;
    writer.Claim(claimed);
    writer.Write(claimed, "x");
    writer.Write(other, "y");
    writer.Write(dir / "fine", "z");
    writer.Drain();
    const std::vector<BackgroundWriter::Result> news = writer.TakeNews();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_FALSE(news[0].ok);
    EXPECT_NE(news[0].why.find("save.json"), std::string::npos) << news[0].why;
    const auto result = writer.TakeResult(claimed);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(writer.TakeResult(claimed)) << "asking clears it";
    EXPECT_TRUE(writer.TakeNews().empty());
    EXPECT_EQ(Contents(dir / "fine"), "z");
}

// A save that could not be written is tried again until it lands (each failure counted, only the first one
// news), unless a newer record of the same file replaced it.
TEST(BackgroundWriter, AFailedWriteIsTriedAgainUntilItLands) {
    TempDir dir;
    std::ofstream(dir / "blocked") << "a file where the folder should be";
    const fs::path save = dir / "blocked" / "save.json";
    BackgroundWriter writer;
    writer.Write(save, "board 1");
    // Each round waits for one failed attempt and then queues the next. With the `Drain` after the
    // loop that makes one first attempt and three retries, the 4 expected below.
    for (int round = 0; round < 3; ++round) {
        writer.Drain();
        writer.Retry();
    }
    writer.Drain();
    EXPECT_EQ(writer.FailuresInARow(), 4);
    EXPECT_EQ(writer.TakeNews().size(), 1u) << "the retries of a failing file are not news";
    // This attempt fails as well, since the folder is still blocked. It adds no news either: the
    // list taken after the recovery holds one entry, and that one is a success.
    writer.Write(save, "board 2");  // the newer board replaces the one waiting to be tried again
    writer.Drain();
    fs::remove(dir / "blocked");
    writer.Retry();
    writer.Drain();
    EXPECT_EQ(writer.FailuresInARow(), 0);
    EXPECT_EQ(Contents(save), "board 2");
    const std::vector<BackgroundWriter::Result> news = writer.TakeNews();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_TRUE(news[0].ok);
    EXPECT_NE(news[0].why.find("written again"), std::string::npos) << news[0].why;
    // With the record landed, `Retry` has nothing to queue, so `written()` stays at 1. The failed
    // attempts were not counted there.
    writer.Retry();
    writer.Drain();
    EXPECT_EQ(writer.written(), 1u) << "nothing left to try again";
}

// In this mode `Write` does the work on the caller's thread and calls the hook before it returns.
// The vector therefore needs no lock, and the checks need no `Drain` before them.
TEST(BackgroundWriter, WithoutThreadsTheWriteIsDoneAtOnceAndTheSyncStarted) {
    TempDir dir;
    std::vector<fs::path> synced;
    ChangedFilesHook hook([&](const fs::path& path) { synced.push_back(path); });
    BackgroundWriter writer(BackgroundWriter::Mode::NoThread);
    writer.Write(dir / "prefs.json", "{}");
    EXPECT_EQ(Contents(dir / "prefs.json"), "{}") << "written before Write returns";
    EXPECT_EQ(synced, std::vector<fs::path>{dir / "prefs.json"});
    writer.Drain();  // nothing to wait for
    EXPECT_EQ(writer.written(), 1u);
}

TEST(BackgroundWriter, InstalledWriterTakesWriteFileSoon) {
    TempDir dir;
    EXPECT_TRUE(WriteFileSoon(dir / "now", "at once"));
    EXPECT_EQ(Contents(dir / "now"), "at once") << "no writer installed: written before the call returns";
    BackgroundWriter writer;
    // `Install` returns the writer that was there before. It is put back at the end of the test,
    // ahead of the local writer's destruction, so that later calls of `WriteFileSoon` do not reach
    // a dead object.
    BackgroundWriter* previous = BackgroundWriter::Install(&writer);
    EXPECT_TRUE(WriteFileSoon(dir / "later", "soon"));
    FinishWrites(dir / "later");
    EXPECT_EQ(Contents(dir / "later"), "soon");
    BackgroundWriter::Install(previous);
}

TEST(BackgroundWriter, PrefStoreHandsItsFileOverAndRetriesAFailedWrite) {
    TempDir dir;
    const fs::path blocked = dir / "blocked";
    BackgroundWriter writer;
    // The store is opened while `blocked` does not exist yet, so its file is simply missing at
    // load. The plain file is put in the way only afterwards, which makes the writes fail but not
    // the opening.
    PrefStore store(blocked / "prefs.json");
    store.WriteThrough(&writer);
    std::ofstream(blocked) << "a file where the folder should be";
    store.SetInt("Coins", 5);
    LogCapture log;
    // With a writer attached, true means that the text was handed over, not that it is on disk.
    // The store is clean from then on and learns of a failure only in a later `Flush`, which is
    // why `Flush` and `Drain` alternate below.
    EXPECT_TRUE(store.Flush());  // handed over
    EXPECT_FALSE(store.dirty());
    writer.Drain();
    store.Flush();  // learns of the failure, logs it, hands the text over again
    writer.Drain();
    store.Flush();  // fails again: not logged twice
    EXPECT_EQ(log.lines.size(), 1u) << log.All();
    fs::remove(blocked);
    writer.Drain();
    store.Flush();  // the retry goes through
    writer.Drain();
    // This last call writes nothing new; it collects the result of the write just drained, and
    // that is what puts "written again" into the log.
    store.Flush();
    EXPECT_EQ(PrefStore(blocked / "prefs.json").GetInt("Coins"), 5);
    EXPECT_NE(log.All().find("written again"), std::string::npos) << log.All();
}

TEST(BackgroundWriter, KilledWhileWritingNeverLeavesATornFile) {
    const int rounds = std::getenv("DECANT_LONG") ? 200 : 12;
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    int loaded = 0;
    // The kill delay is spread over 2000 to 21999 microseconds without random numbers: round 0
    // waits 2000, round 1 waits 9919, round 2 waits 17838. A failing round can thus be run again
    // with the same delay.
    for (int round = 0; round < rounds; ++round) {
        // Each kill comes after the first write landed, so every round has a file to read.
        const bool ready = testing::KillWhileWorking(
            [&](const std::function<void()>& onDisk) {
                BackgroundWriter writer;
                PrefStore store(file);
                store.WriteThrough(&writer);
                bool told = false;
                for (std::int32_t i = store.GetInt("counter");; ++i) {
                    store.SetInt("counter", i);
                    for (int k = 0; k < 40; ++k)
                        store.SetInt("key" + std::to_string(k), i);
                    store.Flush();
                    if (!told) {
                        // `Flush` only hands the text over, so `onDisk` may be called only after a
                        // `Drain`. Without it the kill could come before any file exists, and the
                        // load below would be `Fresh`.
                        writer.Drain();
                        told = true;
                        onDisk();
                    }
                    ::usleep(100);
                }
            },
            static_cast<useconds_t>(2000 + (round * 7919) % 20000));
        ASSERT_TRUE(ready) << "round " << round << ": the writer died before its first write";

        LogCapture log;
        PrefStore back(file);
        ASSERT_EQ(back.lastLoad(), LoadOutcome::Loaded) << "round " << round << ": " << log.All();
        // All 40 keys are set to the counter's value before each `Flush`, so a sound file holds
        // one number throughout. A mix of numbers would mean that parts of two records ended up in
        // one file.
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(back.GetInt("key" + std::to_string(k)), back.GetInt("counter"));
        ++loaded;
    }
    EXPECT_EQ(loaded, rounds);
}

}  // namespace
}  // namespace decant::store
