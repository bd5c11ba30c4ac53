#include "platform/store/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "StoreTestSupport.h"

namespace decant::store {
namespace {

namespace fs = std::filesystem;
using testing::DeadPid;
using testing::LogCapture;
using testing::TempDir;

void WriteRaw(const fs::path& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

TEST(AtomicFile, WritesAndReadsBackByteForByte) {
    TempDir dir;
    const std::string contents("line one\nline two\0with a zero\xff", 30);
    ASSERT_TRUE(WriteFileAtomic(dir / "file.txt", contents));
    EXPECT_EQ(ReadFile(dir / "file.txt"), contents);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"file.txt"});  // no temporary left
}

TEST(AtomicFile, ReplacesAnOlderFile) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "f", "a much longer first version"));
    ASSERT_TRUE(WriteFileAtomic(dir / "f", "short"));
    EXPECT_EQ(ReadFile(dir / "f"), "short");
    ASSERT_TRUE(WriteFileAtomic(dir / "f", ""));
    EXPECT_EQ(ReadFile(dir / "f"), "");
}

TEST(AtomicFile, CreatesTheParentFolders) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "a/b/c/file.json", "{}"));
    EXPECT_EQ(ReadFile(dir / "a/b/c/file.json"), "{}");
}

TEST(AtomicFile, ReadFileAnswersNothingForMissingFoldersAndOddFiles) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(ReadFile(dir / "missing", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    fs::create_directory(dir / "folder");
    EXPECT_EQ(ReadFile(dir / "folder", &error), std::nullopt);
    EXPECT_EQ(error, "it is a folder");
}

// The whole text, and no more: a file of known size, an empty one, and one whose size says nothing (the
// kernel's files have size 0) that is read until its end; the limit holds either way.
TEST(AtomicFile, ReadFileReadsTheWholeTextWhateverTheSizeSays) {
    TempDir dir;
    const std::string text(100000, 'x');
    ASSERT_TRUE(WriteFileAtomic(dir / "big", text));
    EXPECT_EQ(ReadFile(dir / "big"), text);
    ASSERT_TRUE(WriteFileAtomic(dir / "empty", ""));
    EXPECT_EQ(ReadFile(dir / "empty"), std::string());
    std::string error;
    EXPECT_EQ(ReadFile(dir / "big", &error, text.size() - 1), std::nullopt);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;

    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    const std::optional<std::string> status = ReadFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->rfind("Name:", 0), 0u) << *status;
    EXPECT_EQ(status->back(), '\n');
    EXPECT_EQ(ReadFile("/proc/self/status", &error, 16), std::nullopt);
    EXPECT_NE(error.find("larger than 16"), std::string::npos) << error;
}

// A failing write must leave the old file whole, remove its temporary file, answer false and log once.
TEST(AtomicFile, FailedRenameLeavesTheOldContents) {
    TempDir dir;
    // A non-empty folder where the file should go: the temporary file is written, the rename fails.
    fs::create_directories(dir / "target/inside");
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(dir / "target", "new"));
    EXPECT_EQ(log.Warnings(), 1u);
    EXPECT_NE(log.All().find("old file is unchanged"), std::string::npos) << log.All();
    EXPECT_TRUE(fs::is_directory(dir / "target/inside"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"target"});
}

TEST(AtomicFile, FailedTemporaryWriteLeavesTheOldFileIntact) {
    // The temporary file cannot grow past a few bytes (a full disk, as far as write() can tell). This works
    // for root too, which ignores folder permissions.
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old contents"));
    LogCapture log;
    bool written = true;
    {
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = 4;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        written = WriteFileAtomic(file, "new contents, longer than the limit");
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(file), "old contents");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(log.Warnings(), 1u);
    EXPECT_NE(log.All().find("writing the temporary file failed"), std::string::npos) << log.All();
}

// A folder that refuses new files (read-only, or full): the old file stays. Made to fail through the call
// seam, so it runs as root too.
TEST(AtomicFile, UnwritableFolderLeavesTheOldFileIntact) {
    TempDir dir;
    const fs::path file = dir / "sub/prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    ScopedFileCalls calls;
    const FileCalls real = CurrentFileCalls();
    calls.calls().open = [](const char*, int, mode_t) { return errno = EROFS, -1; };
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    calls.calls().open = real.open;
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(log.Warnings(), 1u);
    EXPECT_NE(log.All().find("cannot create a temporary file"), std::string::npos) << log.All();
}

// The temporary file reaches the disk before it replaces the old one: write, then flush, then rename.
TEST(AtomicFile, FlushesBeforeTheRename) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    ScopedFileCalls calls;
    const FileCalls real = CurrentFileCalls();
    std::vector<std::string> order;
    calls.calls().write = [&](int fd, const void* d, std::size_t n) {
        order.push_back("write");
        return real.write(fd, d, n);
    };
    calls.calls().fsync = [&](int fd) {
        order.push_back("flush");
        return real.fsync(fd);
    };
    calls.calls().rename = [&](const char* a, const char* b) {
        order.push_back("rename");
        return real.rename(a, b);
    };
    ASSERT_TRUE(WriteFileAtomic(file, "new"));
    EXPECT_EQ(order, (std::vector<std::string>{"write", "flush", "rename"}));
    EXPECT_EQ(ReadFile(file), "new");

    // A flush that fails stops the replace.
    calls.calls().fsync = [](int) { return errno = EIO, -1; };
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(file, "newer"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
}

// The replaced file is kept as the previous generation; the file itself never goes missing.
TEST(AtomicFile, KeepingThePreviousGeneration) {
    TempDir dir;
    const fs::path file = dir / "prefs.json", previous = dir / "prefs.json.previous";
    ASSERT_TRUE(WriteFileAtomicKeepingPrevious(file, previous, "one"));
    EXPECT_FALSE(fs::exists(previous)) << "nothing was replaced";
    ASSERT_TRUE(WriteFileAtomicKeepingPrevious(file, previous, "two"));
    ASSERT_TRUE(WriteFileAtomicKeepingPrevious(file, previous, "three"));
    EXPECT_EQ(ReadFile(file), "three");
    EXPECT_EQ(ReadFile(previous), "two");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.previous"}));
}

// Only regular files are read, and only up to a size: a pipe never hangs the reader, a device is never read
// until memory runs out.
TEST(AtomicFile, ReadsOnlyRegularFilesUpToASize) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zeros");
    WriteRaw(dir / "big", std::string(2000, 'x'));
    struct Case {
        const char* name;
        std::size_t limit;
        const char* reason;
    };
    for (const Case& c : {Case{"pipe", kMaxReadBytes, "named pipe"}, Case{"zeros", kMaxReadBytes, "device"},
                          Case{"big", 1000, "larger than 1000 bytes"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadFile(dir / c.name, &error, c.limit));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFile(dir / "big", nullptr, 2000)->size(), 2000u);
}

TEST(AtomicFile, ParentThatIsAFileFailsWithoutThrowing) {
    TempDir dir;
    WriteRaw(dir / "plain", "x");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir / "plain/child.json", "{}", &error));
    EXPECT_NE(error.find("cannot create its folder"), std::string::npos) << error;
}

TEST(AtomicFile, ErrorOutParameterReplacesTheLogLine) {
    TempDir dir;
    fs::create_directories(dir / "target/inside");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir / "target", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(log.lines.size(), 0u);
}

// A crash between writing the temporary file and renaming it leaves the temporary behind: the file itself is
// untouched, the next write is not blocked, and the leftover of a process that is gone can be cleaned. A
// live process's temporary (this one's too) may still be in the middle of its write and stays.
TEST(AtomicFile, LeftoverTemporaryFromACrash) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    const pid_t gone = DeadPid();
    WriteRaw(dir / ("prefs.json.tmp-" + std::to_string(gone) + "-0"), "half writ");
    const std::string own = "prefs.json.tmp-" + std::to_string(::getpid()) + "-77";
    const std::string parent = "prefs.json.tmp-" + std::to_string(::getppid()) + "-0";
    WriteRaw(dir / own, "being written");
    WriteRaw(dir / parent, "being written");
    EXPECT_EQ(ReadFile(file), "old");
    ASSERT_TRUE(WriteFileAtomic(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    WriteRaw(dir / "other.json.tmp-1-1", "not ours");
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    std::vector<std::string> want = {"other.json.tmp-1-1", "prefs.json", own, parent};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.Names(), want);
}

// A file kept aside never replaces an older one: names ".corrupt", ".corrupt.2" ... ".corrupt.5", then the
// oldest goes.
TEST(AtomicFile, KeepAsideNeverReplacesAnOlderCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    for (int i = 1; i <= kAsideKept + 1; ++i) {
        WriteRaw(file, "bad " + std::to_string(i));
        fs::path kept;
        ASSERT_TRUE(KeepAside(file, ".corrupt", nullptr, &kept));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadFile(kept), "bad " + std::to_string(i));
        if (i == 1) {
            EXPECT_EQ(kept, dir / "prefs.json.corrupt");
        }
        if (i == 2) {
            EXPECT_EQ(kept, dir / "prefs.json.corrupt.2");
        }
    }
    std::vector<std::string> contents;
    for (const std::string& name : dir.Names())
        contents.push_back(*ReadFile(dir / name));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"bad 2", "bad 3", "bad 4", "bad 5", "bad 6"}));
    WriteRaw(file, "bad seven");
    ASSERT_TRUE(KeepAside(file, ".old"));
    EXPECT_EQ(ReadFile(dir / "prefs.json.old"), "bad seven");
    EXPECT_EQ(AsidePath(file), dir / "prefs.json.corrupt");
}

TEST(AtomicFile, KeepAsideNeverDeletesAFolderInTheWay) {
    TempDir dir;
    fs::create_directories(dir / "prefs.json.corrupt/junk");
    WriteRaw(dir / "prefs.json", "bad");
    fs::path kept;
    ASSERT_TRUE(KeepAside(dir / "prefs.json", ".corrupt", nullptr, &kept));
    EXPECT_EQ(kept, dir / "prefs.json.corrupt.2");
    EXPECT_EQ(ReadFile(kept), "bad");
    EXPECT_TRUE(fs::is_directory(dir / "prefs.json.corrupt/junk"));
}

TEST(AtomicFile, KeepAsideOfNothingAnswersFalseAndLogs) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(KeepAside(dir / "missing"));
    EXPECT_EQ(log.Warnings(), 1u);
}

}  // namespace
}  // namespace decant::store
