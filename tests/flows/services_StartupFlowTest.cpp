// The services started as the start-up scene starts them, on the shipped simulated SDKs and environment:
// analytics, then remote configuration and push, then the ad unit lists and the ad network, then a
// rewarded ad watched to its end through the overlay, an interstitial across a scene load, and a push
// message from the inbox.
#include <fstream>

#include "../services/ServiceTestSupport.h"
#include "common/PrefKeys.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/push/Messaging_Base.h"
#include "services/remote/Remote_Base.h"

namespace decant::services {
namespace {

using ads::AdsManager;
using AdType = AdsManager::AdType;

// Tests call StartAsTheGameDoes(), let time pass with Run(), then check effects from outside:
// objects in the world, stored preferences and the event names recorded under the test's folder.
class ServicesStartupFlow : public testing::ServiceTest {
  protected:
    // The environment and the simulated SDKs are in place before the scene loads and analytics is
    // initialized. A failed ASSERT here leaves only this helper, not the test that called it.
    void StartAsTheGameDoes() {
        const std::filesystem::path content = std::filesystem::path(DECANT_SOURCE_DIR) / "data";
        ASSERT_TRUE(LoadBuildEnvironment(content));
        sims = sim::InstallSimulatedSdks(world, *sim::LoadSimConfig(content / "sim.json", nullptr),
                                         folder.path());
        // Each scene holds one named object, so a test can tell by name which scene is loaded and
        // that the earlier one's objects are gone.
        world.RegisterScene(0, [](engine::World& w) { w.CreateObject("startup scenery"); });
        world.RegisterScene(2, [](engine::World& w) { w.CreateObject("game scenery"); });
        world.LoadSceneNow(0);
        analytics::AnalyticsManager::GetInstance()->Initialize();
    }
    // `since` is a position in the recording, taken from ReadRecordedEvents(...).next; 0 reads
    // from the start.
    std::vector<std::string> Names(const std::string& receiver, std::uint64_t since = 0) const {
        return Recorded(receiver, since);
    }
    static bool Contains(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(ServicesStartupFlow, AFirstRunBringsEveryServiceUpAndARewardedAdPaysOut) {
    StartAsTheGameDoes();
    Run(3);
    auto* analytics = analytics::AnalyticsManager::PeekInstance();
    auto* remote = remote::Remote_Base::PeekInstance();
    AdsManager* ads = AdsManager::PeekInstance();
    ASSERT_TRUE(analytics && remote && ads);
    EXPECT_TRUE(analytics->IsAnalyticsInitialized);
    EXPECT_TRUE(remote->fetchHasEnd);
    EXPECT_TRUE(ads->IsAdInit);
    EXPECT_EQ(ads->ID_rewarded_Remote,
              (std::vector<std::string>{"sim-reward-high", "sim-reward-medium", "sim-reward-low"}));
    EXPECT_TRUE(ads->IsReady(AdType::InterstitialLaunch));
    EXPECT_TRUE(ads->IsReady(AdType::Interstitial));
    EXPECT_TRUE(ads->IsReady(AdType::Rewarded));
    EXPECT_FALSE(ads->interstitial_Launch_failed);
    // The token needs a network: the start without one, tested below, leaves no such key.
    EXPECT_EQ(store::Prefs::GetInt(common::keys::token), 1);
    std::vector<std::string> primary = Names("primary");
    ASSERT_GE(primary.size(), 2u);
    EXPECT_EQ(primary[0], "install_app");
    EXPECT_EQ(primary[1], "start_app");
    for (const char* step : {"ad_interstitial_launch_upload", "ad_interstitial_upload", "ad_reward_upload"})
        EXPECT_TRUE(Contains(primary, step)) << step;

    int rewards = 0;
    ads->OnRewarded.Add([&] { ++rewards; });
    // Taken before the ad is shown, so the list below leaves out the start-up events, which
    // already include an ad_reward_upload.
    std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
    ads->Show(AdType::Rewarded);
    Run(1);
    ASSERT_NE(world.Find("AdOverlay"), nullptr);
    // With the second already run this makes 5.5 s, past the countdown, so closing the ad pays the
    // reward.
    Run(4.5);  // the shipped countdown is 5 s
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(rewards, 1);
    Run(1);
    std::vector<std::string> after = Names("primary", since);
    // The whole sequence in order: the last two names are the next rewarded ad being requested and
    // loaded after the close.
    std::vector<std::string> expected = {"ad_reward_try_show", "ad_reward_run",   "ad_reward_recorded",
                                         "app_revenue",        "sum_app_revenue", "ad_reward_end",
                                         "ad_reward_request",  "ad_reward_upload"};
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Names("revenue", since).size(), 1u);
}

TEST_F(ServicesStartupFlow, AnInterstitialShownBeforeASceneLoadStaysUpInTheNextScene) {
    StartAsTheGameDoes();
    Run(3);
    AdsManager* ads = AdsManager::PeekInstance();
    ASSERT_TRUE(ads && ads->IsReady(AdType::Interstitial));
    ads->Show(AdType::Interstitial);
    // Asked for while the overlay is up; the scene changes during the run that follows. The
    // overlay has to outlive the objects of the scene it was opened in.
    world.LoadScene(2);
    Run(0.5);
    EXPECT_NE(world.Find("game scenery"), nullptr);
    EXPECT_EQ(world.Find("startup scenery"), nullptr);
    ASSERT_NE(world.Find("AdOverlay"), nullptr);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);
    Run(1);
    EXPECT_TRUE(ads->IsReady(AdType::Interstitial));  // loaded again after the close
}

TEST_F(ServicesStartupFlow, ABannerRequestedByTheGameSceneShowsAlongTheBottom) {
    StartAsTheGameDoes();
    Run(3);
    AdsManager* ads = AdsManager::PeekInstance();
    ads->Request(AdType::Banner);
    Run(1);
    engine::GameObject* banner = world.Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_GT(banner->GetComponent<engine::UIRect>()->Center().y, 1100);
    ads->DestroyBanner();
    // The banner is looked for after a frame has run, so its removal may wait for that frame.
    world.Frame(testing::kStep);
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
}

TEST_F(ServicesStartupFlow, APushMessageDroppedInTheInboxBecomesItsEvent) {
    StartAsTheGameDoes();
    Run(3);
    ASSERT_TRUE(push::Messaging_Base::PeekInstance()->subscribed());
    std::filesystem::create_directories(folder.path() / "inbox");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Run() lets the inbox be read.
    std::ofstream(folder.path() / "inbox" / "m.json") << R"({"payload": "push_market_start_app"})";
    std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
    Run(1);
    EXPECT_EQ(Names("primary", since), (std::vector<std::string>{"push_market_start_app"}));
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Market), 1);
}

TEST_F(ServicesStartupFlow, WithoutNetworkTheStartStillEndsAndTheAdWalksGiveUp) {
    // Set before the start, so the first fetch and ad requests already find no network.
    device->SetNetworkReachable(false);
    StartAsTheGameDoes();
    Run(5);
    auto* remote = remote::Remote_Base::PeekInstance();
    AdsManager* ads = AdsManager::PeekInstance();
    ASSERT_TRUE(remote && ads);
    // The flag says that the fetch is over, not that it succeeded.
    EXPECT_TRUE(remote->fetchHasEnd);
    EXPECT_EQ(remote->spin_time_restart, 180);
    EXPECT_TRUE(ads->IsAdInit);
    EXPECT_TRUE(ads->interstitial_Launch_failed);
    EXPECT_FALSE(ads->IsReady(AdType::Rewarded));
    EXPECT_FALSE(store::Prefs::HasKey(common::keys::token));
    // A rewarded ad asked for now shows the pop-up and raises nothing.
    int notified = 0;
    // Both handlers raise the same count, so 0 rules out a reward and a failure notice alike.
    ads->OnRewarded.Add([&] { ++notified; });
    ads->OnFailReward.Add([&] { ++notified; });
    ads->Show(AdType::Rewarded);
    world.Frame(testing::kStep);
    EXPECT_NE(world.Find("NoInternetPopUp"), nullptr);
    EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace decant::services
