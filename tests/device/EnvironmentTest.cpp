/*
 * Checks that an environment file, a flat JSON object whose values are texts, is read into a
 * key-to-text map, and that a failed read leaves that map empty. The good case goes through Load
 * and a real temporary file; the malformed ones go through LoadText, which takes the text and the
 * name to report. The captured log is part of the result: a good load logs nothing, a failed one
 * logs a single line.
 */
#include "platform/device/Environment.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../store/StoreTestSupport.h"

namespace decant::device {
namespace {

using store::testing::LogCapture;
using store::testing::TempDir;

TEST(Environment, LoadsAFlatObjectOfTexts) {
    TempDir dir;
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(dir / "env.json") << R"({
            "test_mode": "1",
            "banner_high": "sim-banner-high",
            "privacy_url": "https://example.org/privacy",
            "empty": ""
        })";
    }
    LogCapture log;
    Environment env;
    ASSERT_TRUE(env.Load(dir / "env.json"));
    EXPECT_EQ(log.lines.size(), 0u) << log.All();
    EXPECT_EQ(env.values().size(), 4u);
    EXPECT_EQ(env.Get("test_mode"), "1");
    EXPECT_EQ(env.Get("banner_high"), "sim-banner-high");
    EXPECT_TRUE(env.Has("empty"));
    EXPECT_EQ(env.Get("empty", "fallback"), "");  // present but empty is not missing
    EXPECT_FALSE(env.Has("reward_low"));
    EXPECT_EQ(env.Get("reward_low"), "");
    EXPECT_EQ(env.Get("reward_low", "fallback"), "fallback");
}

struct MalformedCase {
    const char* name;
    const char* text;
    const char* mentioned;  // what the one log line must name
};

class MalformedEnvironment : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedEnvironment, LogsOneClearLineAndLeavesTheMapEmpty) {
    Environment env;
    // An entry from before the load shows that a failed load also drops older contents.
    env.Set("left over", "from before");
    LogCapture log;
    EXPECT_FALSE(env.LoadText(GetParam().text, "data/env.json"));
    EXPECT_TRUE(env.values().empty());
    // ASSERT stops here on an empty log, since the next line indexes the first entry.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.All().find("data/env.json"), std::string::npos) << log.All();
    EXPECT_NE(log.All().find(GetParam().mentioned), std::string::npos) << log.All();
}

// BooleanValue puts a good entry before the bad one, so a partly read map must not survive either.
// The path in a message is a JSON Pointer, where a slash inside a key is written ~1: the key a/b
// gives /a~1b.
INSTANTIATE_TEST_SUITE_P(
    Environment, MalformedEnvironment,
    ::testing::Values(
        MalformedCase{"Empty", "", "not valid JSON"},
        MalformedCase{"Truncated", R"({"test_mode": "1", "banner)", "not valid JSON"},
        MalformedCase{"TopIsAnArray", R"(["test_mode"])", "expected an object of texts, found an array"},
        MalformedCase{"NumberValue", R"({"test_mode": 1})", "/test_mode: expected a text, found a number"},
        MalformedCase{"BooleanValue", R"({"a": "x", "test_mode": true})",
                      "/test_mode: expected a text, found a boolean"},
        MalformedCase{"NestedObject", R"({"ads": {"banner": "x"}})",
                      "/ads: expected a text, found an object"},
        MalformedCase{"SlashInKey", R"({"a/b": null})", "/a~1b: expected a text, found null"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(Environment, MissingFileLogsAndIsEmpty) {
    TempDir dir;
    LogCapture log;
    Environment env;
    EXPECT_FALSE(env.Load(dir / "env.json"));
    EXPECT_TRUE(env.values().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.All().find("env.json: cannot be read"), std::string::npos) << log.All();
}

TEST(Environment, SetAddsOrReplaces) {
    Environment env;
    env.Set("k", "1");
    env.Set("k", "2");
    EXPECT_EQ(env.Get("k"), "2");
    env.Clear();
    EXPECT_FALSE(env.Has("k"));
}

}  // namespace
}  // namespace decant::device
