// The start-up scene from the first frame to the next scene: consent, the services, the bar, the launch
// interstitial and the time limits.

#include "startup_support.h"

#include "services/settings/ExternalLinks.h"

namespace decant::shell {

namespace keys = common::keys;
namespace {

using testing::SimJson;
using testing::StartupRun;
using Ads = services::ads::AdsManager;

// Every launch tier answers the same way.
std::string LaunchUnits(const std::string& behaviour) {
    return R"({"launch-high": )" + behaviour + R"(, "launch-medium": )" + behaviour + R"(, "launch-low": )" +
           behaviour + "}";
}

TEST(Loader, FirstRunWaitsForConsentThenRunsAsIfGiven) {
    StartupRun run;
    run.Start();
    run.Run(20);

    engine::GameObject* panel = run.world.Find("GDRP");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(run.scene(), app::kStartupScene);
    EXPECT_EQ(run.bar(), 0.0f);
    // Nothing has started: no SDK was asked anything and nothing was reported.
    EXPECT_EQ(run.EventCount(), 0u);
    EXPECT_EQ(run.sims->remoteConfig.fetches(), 0);
    EXPECT_TRUE(run.sims->ads.loads.empty());
    EXPECT_FALSE(run.adsInitialised());
    auto* analytics = services::analytics::AnalyticsManager::PeekInstance();
    EXPECT_TRUE(!analytics || (!analytics->IsAnalyticsInitialized && !analytics->IsSocialInitialized));

    // The links open the configured pages and start nothing either.
    ASSERT_TRUE(run.Click("PolicyOpen"));
    ASSERT_TRUE(run.Click("TermOpen"));
    EXPECT_EQ(run.device->urls,
              (std::vector<std::string>{services::settings::PrivacyUrl(), services::settings::TermsUrl()}));
    run.Run(2);
    EXPECT_EQ(run.EventCount(), 0u);
    EXPECT_FALSE(store::Prefs::HasKey(keys::GDRP));

    ASSERT_TRUE(run.Click("Accept"));
    EXPECT_EQ(store::Prefs::GetInt(keys::GDRP, 0), 1);
    EXPECT_FALSE(panel->activeInHierarchy());
    // Sent before the primary SDK is usable: the secondary receiver has it.
    EXPECT_EQ(run.Events("secondary", "terms_accepted").size(), 1u);

    ASSERT_TRUE(run.RunUntil([&] { return run.scene() != app::kStartupScene; }, 20));
    EXPECT_EQ(run.scene(), app::kTutorialScene);
    // "app_init" follows the load, once.
    EXPECT_TRUE(run.Events("primary", "app_init").empty());
    run.Run(0.5);
    auto appInit = run.Events("primary", "app_init");
    ASSERT_EQ(appInit.size(), 1u);
    EXPECT_EQ(appInit[0].params, (sim::TextPairs{{"status", "Good"}}));
    EXPECT_EQ(run.Events("primary", "install_app").size(), 1u);
    EXPECT_EQ(run.world.FindObjectOfType<Loader>(), nullptr);
}

struct LaunchAdCase {
    const char* name;
    std::string units;
    bool barWithinLimit;  // true: the bar starts before the 10 s limit; false: exactly at it
};

TEST(Loader, FirstLaunchWhoseLaunchInterstitialDoesNotLoad) {
    const std::vector<LaunchAdCase> cases = {
        {"every tier unfilled: the bar starts once the loading gives up",
         LaunchUnits(R"({"load": "no_fill"})"), true},
        {"no answer at all: the bar starts 10 s after the ad SDK initialised",
         LaunchUnits(R"({"latency": 1000})"), false},
    };
    for (const LaunchAdCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartupRun run(SimJson(c.units));
        store::Prefs::SetInt(keys::GDRP, 1);
        store::Prefs::SetInt(keys::Tutorial_Complete, 1);
        run.Start();
        ASSERT_TRUE(run.RunUntil([&] { return run.adsInitialised(); }, 5));
        double initialised = run.now();
        ASSERT_TRUE(run.RunUntil([&] { return run.bar().value_or(0) > 0; }, 15));
        double barStart = run.now();
        if (c.barWithinLimit) {
            EXPECT_LT(barStart, initialised + 5);
            EXPECT_TRUE(Ads::GetInstance()->interstitial_Launch_failed);
        } else {
            EXPECT_NEAR(barStart, initialised + Loader::kAdInitLimitSeconds, 2 * testing::kStep);
        }
        bool shown = false;
        ASSERT_TRUE(run.RunUntilStartupLeft(&shown));
        EXPECT_FALSE(shown);
        EXPECT_EQ(run.scene(), app::kGameScene);
        EXPECT_EQ(store::Prefs::GetInt(keys::first_launch_interstitial, 0), 1);
        run.Run(0.5);
        EXPECT_TRUE(run.Events("primary", "ad_interstitial_launch_run").empty());
        EXPECT_EQ(run.Events("primary", "app_init").size(), 1u);
    }
}

TEST(Loader, FirstLaunchInterstitialLoadingDuringTheBarIsShownThenTheSceneFollows) {
    // Requested when the ad SDK initialises; the 10 s limit starts the bar before it answers, and it
    // loads while the bar fills.
    StartupRun run(SimJson(LaunchUnits(R"({"latency": 10.7})")));
    store::Prefs::SetInt(keys::GDRP, 1);
    run.Start();
    ASSERT_TRUE(run.RunUntil([&] { return run.bar().value_or(0) > 0; }, 15));
    Ads* ads = Ads::GetInstance();
    EXPECT_FALSE(ads->IsReady(Ads::AdType::InterstitialLaunch));
    ASSERT_TRUE(run.RunUntil([&] { return ads->IsReady(Ads::AdType::InterstitialLaunch); }, 2));
    ASSERT_LT(run.bar().value_or(1), 1.0f);

    ASSERT_TRUE(run.RunUntil([&] { return run.adShowing(); }, 2));
    EXPECT_EQ(run.bar(), 1.0f);
    EXPECT_EQ(store::Prefs::GetInt(keys::first_launch_interstitial, 0), 1);
    double shownAt = run.now();
    ASSERT_TRUE(run.RunUntil([&] { return run.scene() != app::kStartupScene; }, 2));
    EXPECT_NEAR(run.now() - shownAt, Loader::kLaunchAdSeconds, 2 * testing::kStep);
    EXPECT_EQ(run.scene(), app::kTutorialScene);
    EXPECT_TRUE(run.adShowing());  // the advert stays over the next scene until it is closed
    EXPECT_EQ(run.Loads("launch-"), 1);
}

TEST(Loader, LaterLaunchNeverWaitsForNorShowsTheLaunchInterstitial) {
    // A launch interstitial that would take long: a later launch must not wait for it.
    StartupRun run(SimJson(LaunchUnits(R"({"latency": 8})")));
    store::Prefs::SetInt(keys::GDRP, 1);
    store::Prefs::SetInt(keys::first_launch_interstitial, 1);
    run.Start();
    ASSERT_TRUE(run.RunUntil([&] { return run.bar().value_or(0) > 0; }, 5));
    double barStart = run.now();
    EXPECT_LT(barStart, 2.5);  // the first poll after the services were ready
    Ads* ads = Ads::GetInstance();
    EXPECT_FALSE(ads->IsRequest(Ads::AdType::InterstitialLaunch));
    bool shown = false;
    ASSERT_TRUE(run.RunUntilStartupLeft(&shown));
    // The bar takes its 1.5 s, then the scene loads (async: a frame or two).
    EXPECT_NEAR(run.now() - barStart, Loader::kBarSeconds, 3 * testing::kStep);
    EXPECT_FALSE(shown);
    run.Run(5);
    EXPECT_EQ(run.Loads("launch-"), 0);
    EXPECT_TRUE(run.Events("primary", "ad_interstitial_launch_try_show").empty());
}

struct StuckCase {
    const char* name;
    std::string extra;  // added to the simulated configuration
    bool firstLaunch;
};

TEST(Loader, ServicesThatNeverGetReadyStillReachTheGame15SecondsAfterTheStart) {
    const std::vector<StuckCase> cases = {
        {"ad SDK never initialises, later launch", "", false},
        {"ad SDK never initialises, first launch", "", true},
        {"primary analytics unavailable (nothing behind it starts)",
         R"(, "analytics": {"dependency_status": "unavailable_other"})", true},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartupRun run(SimJson("{}", "", c.extra));
        if (c.extra.empty()) run.UseNeverInitialisingAds();
        store::Prefs::SetInt(keys::GDRP, 1);
        store::Prefs::SetInt(keys::Tutorial_Complete, 1);
        if (!c.firstLaunch) store::Prefs::SetInt(keys::first_launch_interstitial, 1);
        run.Start();
        double started = run.now();
        ASSERT_TRUE(run.RunUntil([&] { return run.bar().value_or(0) > 0; }, 20));
        EXPECT_NEAR(run.now() - started, Loader::kStartLimitSeconds, 2 * testing::kStep);
        EXPECT_FALSE(run.adsInitialised());
        EXPECT_NE(run.log.All().find("not ready 15 s after the start"), std::string::npos);
        ASSERT_TRUE(run.RunUntil([&] { return run.scene() != app::kStartupScene; }, 3));
        EXPECT_EQ(run.scene(), app::kGameScene);
        EXPECT_FALSE(run.adShowing());
        EXPECT_EQ(store::Prefs::GetInt(keys::first_launch_interstitial, 0), 1);
        run.Run(0.5);
        EXPECT_EQ(run.Events("secondary", "app_init").size(), 1u);
    }
}

struct LateAdsCase {
    const char* name;
    const char* launchUnit;  // how the launch interstitial's ids answer
    bool shown;              // it loads within the 10 s limit and shows when the bar is full
};

TEST(Loader, AnAdSdkInitialisingLateStillGetsItsTenSecondsForTheLaunchInterstitial) {
    // First launch, the ad SDK initialising about 12 s in: from then on only the 10 s limit counts, so the 15
    // s limit from the start neither cuts the launch interstitial's loading short nor starts the bar a second
    // time. One bar that only grows, one scene load, one report.
    const std::vector<LateAdsCase> cases = {
        {"it loads 5 s after the initialisation", R"({"latency": 5})", true},
        {"it never answers", R"({"latency": 1000})", false},
    };
    for (const LateAdsCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartupRun run(SimJson(LaunchUnits(c.launchUnit), R"(, "init_latency": 11.5)"));
        store::Prefs::SetInt(keys::GDRP, 1);
        store::Prefs::SetInt(keys::Tutorial_Complete, 1);
        run.Start();
        ASSERT_TRUE(run.RunUntil([&] { return run.adsInitialised(); }, 14));
        const double initialised = run.now();
        ASSERT_GT(initialised, Loader::kStartLimitSeconds - Loader::kAdInitLimitSeconds);
        ASSERT_TRUE(run.RunUntil([&] { return run.bar().value_or(0) > 0; }, 12));
        const double barStart = run.now();
        EXPECT_EQ(run.log.All().find("not ready 15 s after the start"), std::string::npos);
        Ads* ads = Ads::GetInstance();
        if (c.shown) {
            EXPECT_TRUE(ads->IsReady(Ads::AdType::InterstitialLaunch));
            EXPECT_LT(barStart, initialised + 5 + Loader::kPollSeconds + 2 * testing::kStep);
        } else {
            EXPECT_NEAR(barStart, initialised + Loader::kAdInitLimitSeconds, 2 * testing::kStep);
        }

        float last = 0;
        bool shrank = false, shown = false;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                if (auto fill = run.bar()) {
                    shrank = shrank || *fill < last;
                    last = *fill;
                }
                shown = shown || run.adShowing();
                return run.scene() == app::kGameScene;
            },
            3));
        EXPECT_FALSE(shrank);
        EXPECT_EQ(shown, c.shown);
        engine::Weak<engine::GameObject> stand(run.world.Find("GameStandIn"));
        ASSERT_TRUE(stand);
        run.Run(12);
        EXPECT_TRUE(stand);  // the game scene was not loaded a second time
        EXPECT_EQ(run.Events("secondary", "app_init").size(), 1u);
    }
}

}  // namespace
}  // namespace decant::shell
