/*
 * Checks how the ad unit ids are collected for the ads manager. Check() looks each key up in the
 * remote config first and in the build environment second, appends the result to the list of its
 * ad kind and writes one console line per key. The fake remote config and the environment are the
 * inputs, so they must be filled before Check() runs.
 */
#include "services/keys/KeyCheker.h"

#include "../FakeRemoteConfig.h"
#include "../ServiceTestSupport.h"
#include "platform/sdk/Sdks.h"
#include "services/ads/AdsManager.h"

namespace decant::services::keys {
namespace {

using console::Ad_event_messager;
using console::ConsoleEventType;

class KeyChekerTest : public testing::ServiceTest {
  protected:
    // remote is declared before installed_, so it is built first and destroyed last, and the
    // pointer handed over here stays valid while the registration lasts.
    KeyChekerTest() : installed_({.remoteConfig = &remote}) {}
    // Freezes the console clock before the keys are checked, so the logged lines match a later
    // FormatLine.
    ads::AdsManager* Check() {
        ConsoleAtFixedTime();
        KeyCheker::GetInstance()->Check();
        return ads::AdsManager::GetInstance();
    }
    testing::FakeRemoteConfig remote;

  private:
    sdk::ScopedSdks installed_;
};

// The remote r-high wins over the environment's value for the same key, while the medium tier
// exists only in the environment. The list still runs high, medium, low, whatever the source.
TEST_F(KeyChekerTest, RemoteIdsComeFirstThenTheEnvironmentFillsTheGapsInTierOrder) {
    remote.values = {{"reward_high", "r-high"}, {"reward_low", "r-low"}};
    BuildEnvironment().Set("reward_medium", "env-medium");
    BuildEnvironment().Set("reward_high", "env-high-unused");
    ads::AdsManager* m = Check();
    EXPECT_EQ(m->ID_rewarded_Remote, (std::vector<std::string>{"r-high", "env-medium", "r-low"}));
}

TEST_F(KeyChekerTest, FalseSwitchesATierOffButOnlyWhenSpelledExactly) {
    remote.values = {{"banner_high", "b-high"},
                     {"banner_medium", "false"},
                     {"banner_low", "b-low"},
                     {"interstitial_high", "FALSE"},
                     {"interstitial_medium", "False"}};
    ads::AdsManager* m = Check();
    EXPECT_EQ(m->ID_banner_Remote, (std::vector<std::string>{"b-high", "b-low"}));
    // Only lower-case "false" removes a tier; the other spellings pass as ids. The low tier has no
    // value in either source and still takes its place as an empty string.
    EXPECT_EQ(m->ID_interstitial_Remote, (std::vector<std::string>{"FALSE", "False", ""}));
    auto* c = Ad_event_messager::GetInstance();
    EXPECT_NE(std::find(c->adMessageQueue.begin(), c->adMessageQueue.end(),
                        c->FormatLine("<color=cyan>banner_medium</color><color=yellow> FALSE</color>")),
              c->adMessageQueue.end());
}

TEST_F(KeyChekerTest, TwelveKeysGiveTwelveLinesInEachAdViewThenInit) {
    remote.values = {{"interstitial_high", "remote-id"}, {"banner_low", "false"}};
    BuildEnvironment().Set("DEBUG", "false");
    InstallSims();  // the ad manager's Init needs an advertising SDK
    // Replaces the simulated remote config with the fake one but keeps the simulated ads, which
    // Init needs.
    sdk::Install({.ads = &sims->ads, .remoteConfig = &remote});
    ads::AdsManager* m = Check();
    auto* c = Ad_event_messager::GetInstance();
    EXPECT_EQ(c->adMessageQueue.size(), 12u);
    EXPECT_EQ(c->minimalAdMessageQueue.size(), 12u);
    EXPECT_EQ(c->adMessageQueue, c->minimalAdMessageQueue);
    // New lines go to the front, so the back holds the first key checked and the front the last.
    // reward_low is set nowhere and is still reported as ENV, and the switched-off banner_low has
    // its line too, which makes twelve.
    EXPECT_EQ(c->adMessageQueue.back(),
              c->FormatLine("<color=cyan>interstitial_high</color><color=yellow> REMOTE</color>"));
    EXPECT_EQ(c->adMessageQueue.front(),
              c->FormatLine("<color=cyan>reward_low</color><color=yellow> ENV</color>"));
    Run(0.5);
    EXPECT_TRUE(m->IsAdInit);
}

// Unlike "false", a malformed remote value does not drop the tier: it is reported once and the
// environment's id is used.
TEST_F(KeyChekerTest, ARemoteValueThatIsNoAdUnitIdFallsBackToTheEnvironment) {
    testing::LogCapture log;
    remote.values = {{"reward_high", "has blanks\nand a line break"}};
    BuildEnvironment().Set("reward_high", "env-high");
    ads::AdsManager* m = Check();
    EXPECT_EQ(m->ID_rewarded_Remote.front(), "env-high");
    EXPECT_EQ(log.Count("reward_high is not an ad unit id"), 1);
}

TEST_F(KeyChekerTest, AddIdIgnoresKeysOutsideTheTwelve) {
    auto* k = KeyCheker::GetInstance();
    k->AddIdToAdsManager("reward_extra", "x");
    // This key shares its beginning with the plain interstitial keys, yet it must reach the launch
    // list only.
    k->AddIdToAdsManager("interstitial_launch_low", "l");
    auto* m = ads::AdsManager::GetInstance();
    EXPECT_TRUE(m->ID_rewarded_Remote.empty());
    EXPECT_EQ(m->ID_interstitial_Launch_Remote, (std::vector<std::string>{"l"}));
    EXPECT_TRUE(m->ID_interstitial_Remote.empty());
}

}  // namespace
}  // namespace decant::services::keys
