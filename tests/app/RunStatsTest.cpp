/*
 * Writes statistics of a small world twice through the file that DECANT_STATS_OUT names, then
 * parses both lines back. The variable belongs to the whole process, so it is cleared before the
 * checks, where a failed assertion could leave the test early and let later tests append too.
 */
#include "app/RunStats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/ScratchDir.h"

namespace decant::app {
namespace {

TEST(RunStats, OneLinePerCallToTheFileNamedByTheEnvironment) {
    const testsupport::ScratchDir scratch("stats");
    const auto file = scratch / "stats.jsonl";
    engine::World world;
    world.CreateObject("a");
    // Two objects come from this line, "c" and then "b" made with its transform, so the first
    // record counts 3 and the one after "d" counts 4.
    world.CreateObject("b", &world.CreateObject("c")->transform());
    EXPECT_TRUE(AppendRunStats(world, 1));  // unset: nothing written, no failure
    EXPECT_FALSE(std::filesystem::exists(file));

    ::setenv("DECANT_STATS_OUT", file.c_str(), 1);
    EXPECT_TRUE(AppendRunStats(world, 1));
    world.CreateObject("d");
    EXPECT_TRUE(AppendRunStats(world, 2));
    ::unsetenv("DECANT_STATS_OUT");

    std::ifstream in(file);
    std::string first, second;
    ASSERT_TRUE(std::getline(in, first) && std::getline(in, second));
    auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    EXPECT_EQ(a["levels"], 1);
    EXPECT_EQ(a["objects"], 3);
    EXPECT_EQ(b["objects"], 4);
    EXPECT_EQ(a["board_objects"], 0);  // no level controller in this world
    EXPECT_GT(a["heap_bytes"].get<long long>(), 0);
    EXPECT_GT(a["resident_bytes"].get<long long>(), 0);
    EXPECT_GE(a["peak_resident_bytes"].get<long long>(), a["resident_bytes"].get<long long>());
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace decant::app
