/*
 * Checks how one analytics call is passed on to several SDKs and the console, and what happens
 * when an SDK is late, missing or fails to start. Started() brings everything up and runs half a
 * second; a test then usually takes a position with Next(), makes its calls and reads only the
 * events recorded from there on. Events sent through the manager are recorded during the call
 * itself, so no frame is needed before reading them. Starting the primary SDK also starts remote
 * config and push, which some tests use as a sign of how far the start got.
 */
#include "services/analytics/AnalyticsManager.h"

#include "../ServiceTestSupport.h"
#include "common/PrefKeys.h"
#include "services/console/Ad_event_messager.h"
#include "services/remote/Remote_Base.h"

namespace decant::services::analytics {
namespace {

using console::Ad_event_messager;

class AnalyticsManagerTest : public testing::ServiceTest {
  protected:
    // Half a second is enough for the default start-up answers. A test with a longer latency has
    // to start the manager itself, as the 5 s case below does.
    AnalyticsManager* Started(const std::string& simJson = "{}") {
        BuildEnvironment().Set("DEBUG", "true");
        InstallSims(simJson);
        ConsoleAtFixedTime();
        AnalyticsManager* a = AnalyticsManager::GetInstance();
        a->Initialize();
        Run(0.5);
        return a;
    }
    // The receivers that got the calls from `since` on, as "receiver:name".
    std::vector<std::string> Calls(std::uint64_t since) const {
        std::vector<std::string> out;
        for (const auto& e : sim::ReadRecordedEvents(folder.path(), since).events)
            out.push_back(e.receiver + ":" + e.name);
        return out;
    }
    // The position after the last recorded event. Taken after Started(), it keeps the install and
    // start events out of later comparisons.
    std::uint64_t Next() const { return sim::ReadRecordedEvents(folder.path(), 0).next; }
};

TEST_F(AnalyticsManagerTest, AStartedFacadeSendsEachEventToTheThreeSdksAndTheConsoleInOrder) {
    AnalyticsManager* a = Started();
    ASSERT_TRUE(a->IsAnalyticsInitialized);
    ASSERT_TRUE(a->IsSocialInitialized);
    std::uint64_t since = Next();
    a->custom_int("score", "value", -5);
    EXPECT_EQ(Calls(since), (std::vector<std::string>{"primary:score", "social:score", "secondary:score"}));
    auto events = sim::ReadRecordedEvents(folder.path(), since).events;
    for (const auto& e : events)
        EXPECT_EQ(e.params, (sim::TextPairs{{"value", "-5"}})) << e.receiver;
    // The front is the newest line. The console shows the event's name without its parameters.
    EXPECT_EQ(Ad_event_messager::GetInstance()->eventMessageQueue.front(),
              Ad_event_messager::GetInstance()->FormatLine("score"));
}

TEST_F(AnalyticsManagerTest, BeforeThePrimarySdkIsUsableEventsSkipItAndAreNotKept) {
    BuildEnvironment().Set("DEBUG", "true");
    // With a latency of 5 s the event below is sent long before the primary SDK is ready, and
    // Run(6) then passes that moment. An event kept for later would appear as primary:level_start.
    InstallSims(R"({"analytics": {"latency": 5}})");
    AnalyticsManager* a = AnalyticsManager::GetInstance();
    a->InitializeAnalytics();
    a->level_X_start(3);
    Run(6);
    std::vector<std::string> calls = Calls(0);
    // The min matters: resizing a shorter list to 5 would pad it with empty strings and blur the
    // failure message.
    calls.resize(std::min<std::size_t>(calls.size(), 5));  // the services started after it follow
    EXPECT_EQ(calls, (std::vector<std::string>{"secondary:level_start", "primary:install_app",
                                               "secondary:install_app", "primary:start_app",
                                               "secondary:start_app"}));
}

TEST_F(AnalyticsManagerTest, InstallAppIsSentOncePerInstallationAndStartAppEveryStart) {
    Started();
    EXPECT_TRUE(store::Prefs::HasKey(common::keys::FirstLaunch));
    EXPECT_EQ(Recorded("primary"), (std::vector<std::string>{"install_app", "start_app"}));
    // A second run: a new World and fresh services, the same store.
    std::uint64_t since = Next();
    // The first run's SDKs go before the services are reset and the second world is made, so that
    // nothing of that run answers in the new one. The preference store stays, and with it the
    // FirstLaunch key that holds back install_app.
    sims.reset();
    ResetAllSingletons();
    engine::World second;
    const sim::SimConfig defaults;
    sims = sim::InstallSimulatedSdks(second, defaults, folder.path());
    AnalyticsManager::GetInstance()->Initialize();
    for (int i = 0; i < 30; ++i)
        second.Frame(testing::kStep);
    EXPECT_EQ(Recorded("primary", since), (std::vector<std::string>{"start_app"}));
    // The second world is a local and ends before the fixture does, so the SDKs installed on it
    // have to be released first.
    sims.reset();
}

TEST_F(AnalyticsManagerTest, StartingThePrimarySdkStartsRemoteConfigAndPush) {
    Started();
    auto* remote = remote::Remote_Base::PeekInstance();
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(sims->remoteConfig.fetches(), 1);
    // The push token arrives later than the start itself, so it gets another second to reach the
    // store.
    Run(1);
    EXPECT_TRUE(store::Prefs::HasKey(common::keys::token));
}

TEST_F(AnalyticsManagerTest, UnavailableDependenciesLogOneErrorAndStartNothing) {
    testing::LogCapture log;
    AnalyticsManager* a = Started(R"({"analytics": {"dependency_status": "missing"}})");
    EXPECT_FALSE(a->IsAnalyticsInitialized);
    EXPECT_EQ(log.Count("Missing"), 1);
    EXPECT_EQ(remote::Remote_Base::PeekInstance(), nullptr);
    EXPECT_EQ(sims->remoteConfig.fetches(), 0);
    EXPECT_TRUE(Recorded("primary").empty());
}

TEST_F(AnalyticsManagerTest, SocialSdkThatFailsToStartGetsNoEvents) {
    testing::LogCapture log;
    AnalyticsManager* a = Started(R"({"social": {"init_succeeds": false}})");
    EXPECT_TRUE(a->IsSocialInitialized);  // set when the start was asked for
    EXPECT_TRUE(log.Has("Couldn't initialize"));
    a->custom_string("plain");
    // The manager's flag is true and still nothing is sent, so that flag alone must not be read as
    // "the SDK is usable".
    EXPECT_TRUE(Recorded("social").empty());
}

TEST_F(AnalyticsManagerTest, AdStepNamesAndTheUnservedFormatsSendingNothing) {
    using A = AnalyticsManager::AdType;
    using S = AnalyticsManager::EventType;
    EXPECT_EQ(AnalyticsManager::GetEventName(A::Banner, S::try_show), "ad_banner_try_show");
    EXPECT_EQ(AnalyticsManager::GetEventName(A::Interstitial, S::end), "ad_interstitial_end");
    EXPECT_EQ(AnalyticsManager::GetEventName(A::InterstitialLaunch, S::recorded),
              "ad_interstitial_launch_recorded");
    EXPECT_EQ(AnalyticsManager::GetEventName(A::Rewarded, S::click), "ad_reward_click");
    // A format that is not served gets the placeholder name "Empty"; SendAd sends nothing for such
    // a format.
    EXPECT_EQ(AnalyticsManager::GetEventName(A::MRec, S::click), "Empty");
    AnalyticsManager* a = Started();
    std::uint64_t since = Next();
    // Console lines are not among the recorded events, so they need a count of their own to show
    // that nothing was written.
    std::size_t consoleLines = Ad_event_messager::GetInstance()->eventMessageQueue.size();
    a->SendAd(A::RewardedInterstitial, S::request);
    a->SendAd(A::MRec, S::error, "x");
    EXPECT_TRUE(Calls(since).empty());
    EXPECT_EQ(Ad_event_messager::GetInstance()->eventMessageQueue.size(), consoleLines);
    a->SendAd(A::Rewarded, S::error, "Load Message: No fill.Code: 3");
    auto events = sim::ReadRecordedEvents(folder.path(), since).events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].name, "ad_reward_error");
    EXPECT_EQ(events[0].params, (sim::TextPairs{{"error", "Load Message: No fill.Code: 3"}}));
}

TEST_F(AnalyticsManagerTest, NamedOperationsSpellTheirEvents) {
    AnalyticsManager* a = Started();
    std::uint64_t since = Next();
    // The item goes into both the event name and a parameter, while the pass level below is only a
    // parameter and leaves the name the same for all levels.
    a->bonus_item_name_reward("Add_Tube");
    // The blank inside the name has to arrive unchanged.
    a->custom_string("add_ tube_buy");
    a->pass_X_reward(7);
    a->app_init("Good");
    auto events = sim::ReadRecordedEvents(folder.path(), since).events;
    std::vector<std::pair<std::string, sim::TextPairs>> secondary;
    for (auto& e : events)
        if (e.receiver == "secondary") secondary.emplace_back(e.name, e.params);
    EXPECT_EQ(secondary, (std::vector<std::pair<std::string, sim::TextPairs>>{
                             {"bonus_item_Add_Tube_reward", {{"item", "Add_Tube"}}},
                             {"add_ tube_buy", {}},
                             {"pass_reward", {{"level", "7"}}},
                             {"app_init", {{"status", "Good"}}}}));
}

TEST_F(AnalyticsManagerTest, PauseAndResumeSendBackgroundAndForeground) {
    Started();
    std::uint64_t since = Next();
    world.Pause(true);
    world.Pause(false);
    EXPECT_EQ(Recorded("primary", since), (std::vector<std::string>{"background_app", "foreground_app"}));
}

}  // namespace
}  // namespace decant::services::analytics
