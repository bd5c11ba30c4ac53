#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "StoreTestSupport.h"

namespace decant::store {
namespace {

namespace fs = std::filesystem;
using std::nullopt;
using testing::TempDir;

struct ChoiceCase {
    const char* name;
    std::optional<std::string> flag, xdg, home;
    std::optional<fs::path> expected;
};

class DataDirChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DataDirChoice, FollowsFlagThenXdgThenHome) {
    const auto& c = GetParam();
    EXPECT_EQ(ChooseDataDir(c.flag, c.xdg, c.home), c.expected);
}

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
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, ResolveUsesTheFlagAndCreatesIt) {
    TempDir dir;
    const fs::path wanted = dir / "given/by/flag";
    EXPECT_EQ(ResolveDataDir(wanted.string()), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST(DataDir, ResolveUsesXdgDataHome) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").string());
    ScopedEnv home("HOME", (dir / "home").string());
    EXPECT_EQ(ResolveDataDir(nullopt), dir / "xdg" / "decant");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "decant"));
    EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST(DataDir, ResolveFallsBackToHome) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", nullopt);
    ScopedEnv home("HOME", (dir / "home").string());
    EXPECT_EQ(ResolveDataDir(nullopt), dir / "home/.local/share/decant");
    EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/decant"));
}

TEST(DataDir, ResolveLogsWhenTheFolderCannotBeMade) {
    TempDir dir;
    { std::ofstream(dir / "file") << "x"; }
    testing::LogCapture log;
    EXPECT_EQ(ResolveDataDir((dir / "file").string()), dir / "file");
    EXPECT_EQ(log.Warnings(), 1u);
}

}  // namespace
}  // namespace decant::store
