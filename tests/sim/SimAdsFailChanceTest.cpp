// The simulated ad network failing loads and shows at random, the same calls for the same seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/FrameRunner.h"
#include "../support/ScratchDir.h"
#include "platform/engine/World.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimContext.h"

namespace decant::sim {
namespace {

using testsupport::kStep;

// "L" a failed load, "S" a load whose show failed, "." an ad shown, one letter per rewarded request.
std::string Outcomes(const std::string& configText, int requests) {
    // Each call has its own folder, world and ad network, so two runs share nothing but the config
    // text. The order matters: ads is built on context and context on world, and they are
    // destroyed in reverse.
    const testsupport::ScratchDir scratch("sim-fail-chance");
    engine::World world;
    SimContext context(world, ParseSimConfig(configText, "test"), scratch.path());
    SimAds ads(context);
    std::string outcomes;
    for (int i = 0; i < requests; ++i) {
        ads.LoadRewarded("unit", sdk::AdRequest{},
                         [&](std::shared_ptr<sdk::IRewardedAd> ad, const sdk::AdError* e) {
                             if (e) {
                                 EXPECT_EQ(e->code, 0);
                                 outcomes += 'L';
                                 return;
                             }
                             ASSERT_TRUE(ad);
                             bool failed = false;
                             // Subscribed before Show so that an early failure is not missed. The
                             // flag is read after one frame, which gives the show time to report.
                             ad->FailedToShow.Add([&failed](const sdk::AdError&) { failed = true; });
                             ad->Show(nullptr);
                             world.Frame(kStep);
                             outcomes += failed ? 'S' : '.';
                             // A shown ad leaves its overlay in the world; it is removed before
                             // the next request.
                             if (auto* overlay = world.Find("AdOverlay")) world.Destroy(overlay);
                         });
        // Gives the load time to answer. A request that never does leaves the string short, which
        // the size check on 60 letters catches.
        for (int f = 0; f < 3; ++f)
            world.Frame(kStep);
    }
    return outcomes;
}

TEST(SimAds, FailChanceFailsLoadsAndShowsAtRandomTheSameWayForASeed) {
    const std::string half = R"({"ads": {"seed": 7, "defaults": {"latency": 0, "fail_chance": 0.5}}})";
    std::string first = Outcomes(half, 60);
    ASSERT_EQ(first.size(), 60u);
    // A second run with the same seed must repeat every letter, while seed 8 below must give
    // another string.
    EXPECT_EQ(Outcomes(half, 60), first);
    EXPECT_NE(first.find('L'), std::string::npos) << first;
    EXPECT_NE(first.find('S'), std::string::npos) << first;
    EXPECT_NE(first.find('.'), std::string::npos) << first;
    EXPECT_NE(Outcomes(R"({"ads": {"seed": 8, "defaults": {"latency": 0, "fail_chance": 0.5}}})", 60), first);

    EXPECT_EQ(Outcomes(R"({"ads": {"defaults": {"latency": 0}}})", 10), std::string(10, '.'));
    // With a chance of 1 every load fails, so no show is reached and no "S" can appear.
    EXPECT_EQ(Outcomes(R"({"ads": {"defaults": {"latency": 0, "fail_chance": 1}}})", 10),
              std::string(10, 'L'));
}

TEST(SimConfig, AFailChanceOutsideZeroToOneOrABadSeedKeepsTheDefault) {
    // Both values are out of range: the chance falls back to 0 and the seed stays unset.
    SimConfig config = ParseSimConfig(R"({"ads": {"seed": -3, "defaults": {"fail_chance": 1.5}}})", "test");
    EXPECT_EQ(config.adDefaults.failChance, 0);
    EXPECT_FALSE(config.adsSeed.has_value());  // the run's seed, as when none is given
    SimConfig fixture =
        *LoadSimConfig(std::filesystem::path(DECANT_SOURCE_DIR) / "tests/fixtures/sim_failing.json", nullptr);
    // Strictly between 0 and 1, so that the fixture can give failures as well as successes.
    EXPECT_GT(fixture.adDefaults.failChance, 0);
    EXPECT_LT(fixture.adDefaults.failChance, 1);
}

}  // namespace
}  // namespace decant::sim
