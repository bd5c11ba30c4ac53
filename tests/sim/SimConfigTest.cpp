/*
 * Checks how the simulator's settings are read from JSON text and from files. ParseSimConfig still
 * gives a config for bad input, logging the path of a bad value and keeping its default, while
 * LoadSimConfig answers empty for a file it cannot use and puts the reason in the error string. Ad
 * units are laid over shared defaults, and Unit gives the merged result.
 */
#include "platform/sim/SimConfig.h"

#include <gtest/gtest.h>

#include "../services/ServiceTestSupport.h"
#include "platform/store/AtomicFile.h"

namespace decant::sim {
namespace {

using services::testing::LogCapture;

TEST(SimConfig, TheShippedFileFillsEveryFormatAndStartsEveryService) {
    // In place before the load, so an empty log means that no value in the shipped file was
    // complained about.
    LogCapture log;
    SimConfig config =
        *LoadSimConfig(std::filesystem::path(DECANT_SOURCE_DIR) / "data" / "sim.json", nullptr);
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(config.adDefaults.load, AdUnitBehaviour::Load::Fill);
    EXPECT_FALSE(config.adDefaults.showFails);
    // With no unit entries, the defaults checked above hold for every ad unit.
    EXPECT_TRUE(config.adUnits.empty());
    EXPECT_EQ(config.dependencyStatus, sdk::DependencyStatus::Available);
    EXPECT_TRUE(config.socialInitSucceeds);
    EXPECT_EQ(config.fetchOutcome, FetchOutcome::Success);
    EXPECT_TRUE(config.networkReachable);
}

TEST(SimConfig, UnitsOverrideTheDefaultsMemberByMember) {
    // The merge reaches into nested objects: "y" gives only a currency under "paid", so its micros
    // stay at 7 from the defaults. "x" sets only its load and keeps the latency of 2.
    SimConfig config = ParseSimConfig(R"({"ads": {"defaults": {"latency": 2, "paid": {"micros": 7}},
        "units": {"x": {"load": "no_fill"}, "y": {"load": "error", "error_code": 2, "paid": {"currency": "EUR"}}}}})",
                                      "test");
    EXPECT_EQ(config.Unit("x").load, AdUnitBehaviour::Load::NoFill);
    EXPECT_EQ(config.Unit("x").latency, 2);
    EXPECT_EQ(config.Unit("y").errorCode, 2);
    EXPECT_EQ(config.Unit("y").paidMicros, 7);
    EXPECT_EQ(config.Unit("y").currency, "EUR");
    // A unit that is not listed gets the defaults, and as these name no load here, the built-in
    // Fill.
    EXPECT_EQ(config.Unit("unknown").load, AdUnitBehaviour::Load::Fill);
}

TEST(SimConfig, BadValuesLogOneLineEachAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* logged;
    };
    for (const Case& k :
         {Case{"[1, 2]", "not a JSON object"}, Case{"{torn", "not a JSON object"},
          Case{R"({"ads": {"defaults": {"latency": -1}}})", "/ads/defaults/latency"},
          Case{R"({"ads": {"defaults": {"load": "sometimes"}}})", "/ads/defaults/load"},
          Case{R"({"remote": {"outcome": 3}})", "/remote/outcome"},
          Case{R"({"ads": {"units": {"x": 5}}})", "/ads/units/x"}, Case{R"({"push": "no"})", "/push"},
          Case{R"({"ads": {"defaults": {"paid": {"micros": -4}}}})", "/ads/defaults/paid/micros"}}) {
        // New for each case, so the single line counted below belongs to this text alone.
        LogCapture log;
        SimConfig config = ParseSimConfig(k.text, "test");
        EXPECT_EQ(log.lines.size(), 1u) << k.text;
        EXPECT_TRUE(log.Has(k.logged)) << k.text;
        // Compared with a default-built config and not with fixed numbers, so the test still holds
        // when a default changes.
        SimConfig defaults;
        EXPECT_EQ(config.adDefaults.latency, defaults.adDefaults.latency);
        EXPECT_EQ(config.adDefaults.load, defaults.adDefaults.load);
        EXPECT_EQ(config.adDefaults.paidMicros, defaults.adDefaults.paidMicros);
        EXPECT_EQ(config.fetchOutcome, defaults.fetchOutcome);
    }
}

TEST(SimConfig, AFileThatCannotBeUsedIsRefusedSayingWhy) {
    store::testing::TempDir dir;
    struct Case {
        const char* name;
        const char* contents;  // nullptr: nothing written
        const char* why;
    };
    // The truncated text lacks its last brace. The array is valid JSON and so needs a reason of
    // its own, and an empty file is told apart from a missing one.
    const Case cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"empty", "", "is not valid JSON"},
        {"truncated", R"({"ads": {"init_latency": 0)", "is not valid JSON"},
        {"garbage", "\x01\x02 not json", "is not valid JSON"},
        {"array", "[1, 2]", "expected an object at the top, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / (std::string(c.name) + ".json");
        if (c.contents) store::WriteFileAtomic(file, c.contents);
        std::string error;
        EXPECT_FALSE(LoadSimConfig(file, &error).has_value());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace decant::sim
