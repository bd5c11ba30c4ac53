#include "platform/store/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "StoreTestSupport.h"

namespace decant::store {
namespace {

namespace fs = std::filesystem;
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

TEST(AtomicFile, UnwritableFolderLeavesTheOldFileIntact) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; covered by the size-limit test";
    TempDir dir;
    const fs::path file = dir / "sub/prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    fs::permissions(dir / "sub", fs::perms::owner_all);
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(log.Warnings(), 1u);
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
// untouched, the next write is not blocked, and the leftover can be cleaned.
TEST(AtomicFile, LeftoverTemporaryFromACrash) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    WriteRaw(dir / "prefs.json.tmp-123-0", "half writ");
    WriteRaw(dir / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-0"), "half writ");
    EXPECT_EQ(ReadFile(file), "old");
    ASSERT_TRUE(WriteFileAtomic(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    WriteRaw(dir / "other.json.tmp-1-1", "not ours");
    EXPECT_EQ(RemoveStaleTemporaries(file), 2);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"other.json.tmp-1-1", "prefs.json"}));
}

TEST(AtomicFile, KeepAsideRenamesAndReplacesAnOlderCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    WriteRaw(file, "bad one");
    ASSERT_TRUE(KeepAside(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "bad one");
    WriteRaw(file, "bad two");
    ASSERT_TRUE(KeepAside(file));
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "bad two");
    WriteRaw(file, "bad three");
    ASSERT_TRUE(KeepAside(file, ".old"));
    EXPECT_EQ(ReadFile(dir / "prefs.json.old"), "bad three");
    EXPECT_EQ(AsidePath(file), dir / "prefs.json.corrupt");
}

TEST(AtomicFile, KeepAsideClearsAFolderInTheWay) {
    TempDir dir;
    fs::create_directories(dir / "prefs.json.corrupt/junk");
    WriteRaw(dir / "prefs.json", "bad");
    ASSERT_TRUE(KeepAside(dir / "prefs.json"));
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "bad");
}

TEST(AtomicFile, KeepAsideOfNothingAnswersFalseAndLogs) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(KeepAside(dir / "missing"));
    EXPECT_EQ(log.Warnings(), 1u);
}

}  // namespace
}  // namespace decant::store
