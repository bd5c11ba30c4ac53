/*
 * Checks how the folder for saved data is picked and made ready. `ChooseDataDir` is tested as a
 * plain function of flag, XDG and home values, without touching the disk; `ResolveDataDir` is
 * tested with real folders and environment variables, where it also creates the folder and tries
 * it out. When no usable folder results, the tests look at the texts meant for the log and for the
 * player. Tests that depend on the environment set it through `ScopedEnv`, because those variables
 * belong to the whole process.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "StoreTestSupport.h"
#include "platform/store/AtomicFile.h"

namespace decant::store {
namespace {

namespace fs = std::filesystem;
using std::nullopt;
using testing::TempDir;

struct ChoiceCase {
    const char* name;
    // An empty optional means that the value is not given or not set, while an empty string means
    // given but empty. The table holds both forms because they have to lead to the same choice.
    std::optional<std::string> flag, xdg, home;
    // `nullopt` here means that no folder can be chosen at all.
    std::optional<fs::path> expected;
};

class DataDirChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DataDirChoice, FollowsFlagThenXdgThenHome) {
    const auto& c = GetParam();
    EXPECT_EQ(ChooseDataDir(c.flag, c.xdg, c.home), c.expected);
}

// The flag is used exactly as given, even when relative, while the other two get a suffix:
// "/x/data" becomes "/x/data/decant" and "/home/p" becomes "/home/p/.local/share/decant". A
// relative XDG value is skipped in favour of home. The lambda turns each `name` into part of the
// test's name, so names must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    DataDir, DataDirChoice,
    ::testing::Values(
        ChoiceCase{"FlagWins", "/tmp/mine", "/x/data", "/home/p", fs::path("/tmp/mine")},
        ChoiceCase{"RelativeFlagAsGiven", "saves", "/x/data", "/home/p", fs::path("saves")},
        ChoiceCase{"EmptyFlagIsNoFlag", "", "/x/data", "/home/p", fs::path("/x/data/decant")},
        ChoiceCase{"XdgDataHome", nullopt, "/x/data", "/home/p", fs::path("/x/data/decant")},
        ChoiceCase{"EmptyXdgFallsToHome", nullopt, "", "/home/p", fs::path("/home/p/.local/share/decant")},
        ChoiceCase{"RelativeXdgIsIgnored", nullopt, "rel/data", "/home/p",
                   fs::path("/home/p/.local/share/decant")},
        ChoiceCase{"Home", nullopt, nullopt, "/home/p", fs::path("/home/p/.local/share/decant")},
        ChoiceCase{"Nothing", nullopt, nullopt, nullopt, nullopt},
        ChoiceCase{"EmptyHome", nullopt, nullopt, "", nullopt}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Sets (or unsets) an environment variable for the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string before the variable changes, because the pointer
        // from `getenv` may become invalid with the next `setenv` or `unsetenv`.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left empty, so that later tests see
    // the same environment as before.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// Three missing levels are asked for, so the folders have to be created one inside another. The
// folder must be empty afterwards, which shows that whatever was written to try it out has been
// removed.
TEST(DataDir, ResolveUsesTheFlagAndCreatesIt) {
    TempDir dir;
    const fs::path wanted = dir / "given/by/flag";
    const ResolvedDataDir choice = ResolveDataDir(wanted.string());
    EXPECT_EQ(choice.path, wanted);
    EXPECT_TRUE(choice.usable()) << choice.problem;
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"given"}) << "the check leaves nothing behind";
    EXPECT_TRUE(fs::is_empty(wanted));
}

// Home is set too, but to a folder that must not appear: only the chosen folder may be created,
// not every candidate.
TEST(DataDir, ResolveUsesXdgDataHome) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").string());
    ScopedEnv home("HOME", (dir / "home").string());
    EXPECT_EQ(ResolveDataDir(nullopt).path, dir / "xdg" / "decant");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "decant"));
    EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST(DataDir, ResolveFallsBackToHome) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", nullopt);
    ScopedEnv home("HOME", (dir / "home").string());
    EXPECT_EQ(ResolveDataDir(nullopt).path, dir / "home/.local/share/decant");
    EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/decant"));
}

// No folder is guessed (none in the working folder): the problem says where progress would go and why not.
TEST(DataDir, WithoutHomeOrXdgNoFolderIsChosen) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", nullopt);
    ScopedEnv home("HOME", nullopt);
    const ResolvedDataDir choice = ResolveDataDir(nullopt);
    EXPECT_TRUE(choice.path.empty()) << choice.path;
    EXPECT_FALSE(choice.usable());
    EXPECT_NE(choice.problem.find("$HOME/.local/share/decant"), std::string::npos) << choice.problem;
    EXPECT_NE(choice.problem.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos);
    EXPECT_FALSE(choice.notice.empty());
    // A relative path, so this looks in the working folder of the test process.
    EXPECT_FALSE(fs::exists("decant-data"));
}

struct ProblemCase {
    const char* name;
    bool fileInTheWay;  // else the seam refuses every new file, as a read-only mount does
    const char* reason;
};

class DataDirProblem : public ::testing::TestWithParam<ProblemCase> {};

// Even when the folder cannot be used, `path` keeps the wanted folder; only `usable()` tells the
// difference.
TEST_P(DataDirProblem, NamesTheFolderAndWhy) {
    TempDir dir;
    const fs::path wanted = dir / "decant";
    ScopedFileCalls calls;
    if (GetParam().fileInTheWay) {
        std::ofstream(wanted) << "x";
    } else {
        // The comma expression sets `errno` and then returns -1, as a failing `open` does. The
        // folder itself can still be created, so this reaches the later step of writing into it,
        // and it works for root as well, whom file permissions would not stop.
        calls.calls().open = [](const char*, int, mode_t) { return errno = EROFS, -1; };
    }
    const ResolvedDataDir choice = ResolveDataDir(wanted.string(), nullopt, nullopt);
    EXPECT_EQ(choice.path, wanted);
    EXPECT_FALSE(choice.usable());
    // The two texts serve different readers, yet each must name the folder and the reason by
    // itself.
    for (const std::string& text : {choice.problem, choice.notice}) {
        EXPECT_NE(text.find(wanted.string()), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DataDir, DataDirProblem,
    ::testing::Values(ProblemCase{"AFileInTheWay", true, "cannot be created"},
                      ProblemCase{"ReadOnly", false, "cannot be written (Read-only file system)"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace decant::store
