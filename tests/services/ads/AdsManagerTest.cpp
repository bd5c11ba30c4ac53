/*
 * Drives the ad manager through a simulated ad network: requests that walk a queue of ids, shows,
 * closes made by clicking the overlay's button, and the rewards, failures and events that follow.
 * Manager() installs the simulation, gives four formats the ids a, b, c and counts the reward
 * events; a test then calls Request, Show or Init and runs frames until the delayed answers
 * arrive. Results are read from the manager's state, the ids the network was asked to load, the
 * console and the events recorded in the fixture's folder. The last test swaps in a network whose
 * answers are broken.
 */
#include "services/ads/AdsManager.h"

#include "../ServiceTestSupport.h"
#include "common/PrefKeys.h"

namespace decant::services::ads {
namespace {

using AdType = AdsManager::AdType;
using console::Ad_event_messager;
using console::ConsoleEventType;

class AdsManagerTest : public testing::ServiceTest {
  protected:
    // Simulated SDKs answering as `units` says (ids not named there fill), and an ad manager whose lists
    // are a, b, c for every format.
    AdsManager* Manager(const std::string& units = "{}", const std::string& defaults = "{}") {
        // Both arguments are pasted in as they are, so each must be a complete JSON object. With
        // the default arguments the text is {"ads": {"init_latency": 0, "defaults": {}, "units":
        // {}}}.
        InstallSims(R"({"ads": {"init_latency": 0, "defaults": )" + defaults + R"(, "units": )" + units +
                    "}}");
        ConsoleAtFixedTime();
        AdsManager* m = AdsManager::GetInstance();
        for (auto* list : {&m->ID_interstitial_Remote, &m->ID_interstitial_Launch_Remote,
                           &m->ID_rewarded_Remote, &m->ID_banner_Remote})
            *list = {"a", "b", "c"};
        // UpdateQueueKey carries the edited lists into the queues and current ids that requests
        // use, so it has to come after the assignments.
        for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::InterstitialLaunch, AdType::Rewarded})
            m->UpdateQueueKey(t);
        // Calling Manager() twice on one living manager would add a second handler and count each
        // reward double. Tests that loop therefore get rid of the old manager first.
        rewarded = m->OnRewarded.Add([this] { ++rewards; });
        failed = m->OnFailReward.Add([this] { ++failures; });
        return m;
    }

    // The console's key-status lines of the Ad view, oldest first.
    std::vector<std::string> KeyLines() const {
        std::vector<std::string> out;
        // PeekInstance does not make a console just because it was asked for, so a test without
        // one gets an empty list.
        auto* c = Ad_event_messager::PeekInstance();
        if (!c) return out;
        // New lines go in at the front of the queue, so the walk runs backwards to return them in
        // time order.
        for (auto it = c->adMessageQueue.rbegin(); it != c->adMessageQueue.rend(); ++it)
            if (it->find("request with key ad key") != std::string::npos) out.push_back(*it);
        return out;
    }

    int rewards = 0;
    int failures = 0;
    engine::Event<>::Token rewarded = 0, failed = 0;
};

// For ("Rewarded", 3, "a") the yellow part reads "Rewarded request with key ad key (3) " and the
// red part "a". The blank before the closing tag belongs to the compared text.
std::string KeyLine(const char* format, int count, const char* id) {
    return std::string("<color=yellow>") + format + " request with key ad key (" + std::to_string(count) +
           ") </color> <color=red>" + id + "</color>";
}

struct WalkCase {
    const char* name;
    const char* units;
    // The exact ids expected at the network, in order; an id that is skipped, repeated or asked
    // for too many times fails the case.
    std::vector<std::string> loads;
    bool gaveUp;
    const char* used;  // the id whose ad is held, or "" for none
};

class AdsManagerWalk : public AdsManagerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(AdsManagerWalk, WalksDownTheTiersOnNoFillOnly) {
    const WalkCase& k = GetParam();
    AdsManager* m = Manager(k.units);
    m->Request(AdType::Rewarded);
    // An id is asked for only after the one before it was refused, so this has to cover three
    // answers in a row.
    Run(3);
    EXPECT_EQ(sims->ads.loads, k.loads);
    // The flag is read after a rewarded walk: despite its name it is also set when this format
    // gives up.
    EXPECT_EQ(m->interstitial_Launch_failed, k.gaveUp);
    EXPECT_FALSE(m->IsRequest(AdType::Rewarded));
    EXPECT_EQ(m->IsReady(AdType::Rewarded), std::string(k.used) != "");
    if (std::string(k.used) != "") {
        EXPECT_EQ(m->rewardedAd->ToString(), "SimulatedAdapter(" + std::string(k.used) + ")");
    }
    // The walk starts again from the highest tier.
    EXPECT_EQ(m->id_rewarded_RemoteQ, (std::deque<std::string>{"a", "b", "c"}));
    std::vector<std::string> lines = KeyLines();
    const char* ids[] = {"a", "b", "c"};
    // Fatal on a mismatch, because the loop below indexes the three-entry ids array by line
    // number.
    ASSERT_EQ(lines.size(), k.loads.size());
    // The number in brackets falls by one per step: (3) with a, (2) with b, (1) with c. FirstFills
    // and OtherErrorStops leave only the (3) line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], Ad_event_messager::GetInstance()->FormatLine(
                                KeyLine("Rewarded", 3 - static_cast<int>(i), ids[i])));
}

// Ids missing from units fill, so in OtherErrorStops b and c would have given an ad. The walk
// still ends after a, because its answer is an error other than no fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsManagerWalk,
    ::testing::Values(
        WalkCase{"ThirdFills",
                 R"({"a": {"load": "no_fill"}, "b": {"load": "no_fill"}})",
                 {"a", "b", "c"},
                 false,
                 "c"},
        WalkCase{"NoneFills",
                 R"({"a": {"load": "no_fill"}, "b": {"load": "no_fill"}, "c": {"load": "no_fill"}})",
                 {"a", "b", "c"},
                 true,
                 ""},
        WalkCase{"OtherErrorStops", R"({"a": {"load": "error", "error_code": 2}})", {"a"}, true, ""},
        WalkCase{"FirstFills", "{}", {"a"}, false, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, AfterAWalkTheNextRequestStartsAgainAtTheFirstId) {
    AdsManager* m = Manager(R"({"a": {"load": "no_fill"}, "b": {"load": "no_fill"}})");
    m->Request(AdType::Interstitial);
    Run(3);
    ASSERT_TRUE(m->IsReady(AdType::Interstitial));
    m->Show(AdType::Interstitial);
    Run(0.1);
    // Closing the ad is what starts the second walk; Request is not called again. The second a, b,
    // c shows that it begins at the top and not at c, the id that filled.
    ASSERT_TRUE(Click("AdCloseButton"));
    Run(3);
    EXPECT_EQ(sims->ads.loads, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(AdsManagerTest, ASecondRequestWhileALoadIsInFlightDoesNothing) {
    AdsManager* m = Manager();
    m->Request(AdType::Interstitial);
    // No frame runs between these three calls, so the first load is still unanswered when the
    // other two arrive.
    m->Request(AdType::Interstitial);
    m->Show(AdType::Interstitial);  // not ready: asks again, refused too
    Run(2);
    EXPECT_EQ(sims->ads.loads.size(), 1u);
}

TEST_F(AdsManagerTest, RewardedClosedAfterItsRewardRaisesOnRewardedOnceAndLoadsAgain) {
    AdsManager* m = Manager(R"({"a": {"countdown": 2}})");
    m->Request(AdType::Rewarded);
    Run(1);
    ASSERT_TRUE(m->IsReady(AdType::Rewarded));
    m->Show(AdType::Rewarded);
    // 2.5 s outlasts the 2 s countdown, so the reward is earned while the overlay is still open.
    Run(2.5);
    EXPECT_TRUE(m->isWaitingForReward);
    EXPECT_EQ(rewards, 0);  // earned, paid out only on close
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(m->isWaitingForReward);
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);
    // Already two loads with no frame run since the click: the close handler itself asks for the
    // next ad.
    EXPECT_EQ(sims->ads.loads.size(), 2u);
    Run(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, RewardedClosedBeforeItsRewardRaisesNothingAndLoadsAgain) {
    AdsManager* m = Manager(R"({"a": {"countdown": 5}})");
    m->Request(AdType::Rewarded);
    Run(1);
    m->Show(AdType::Rewarded);
    Run(1);
    ASSERT_TRUE(Click("AdCloseButton"));
    // Closed 1 s into a 5 s countdown. Six more seconds pass the moment the countdown would have
    // ended, so a reward left scheduled would show up here.
    Run(6);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(sims->ads.loads.size(), 2u);
}

TEST_F(AdsManagerTest, TheOverlaySwallowsPressesMeantForTheGameBelow) {
    AdsManager* m = Manager();
    engine::GameObject* under = world.CreateObject("GameButton");
    under->AddComponent<engine::Canvas>();
    under->transform().setPosition({360, 640, 0});
    under->AddComponent<engine::UIRect>()->size = {300, 300};
    under->AddComponent<engine::Image>();
    int gameClicks = 0;
    under->AddComponent<engine::Button>()->onClick.Add([&] { ++gameClicks; });
    m->Request(AdType::Interstitial);
    Run(1);
    m->Show(AdType::Interstitial);
    Run(0.1);
    // The click has to succeed and the handler still must not run: the full-screen ad lies above
    // the button and takes the press.
    ASSERT_TRUE(Click("GameButton"));
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdsManagerTest, ShowOfRewardedWithNothingReadyShowsThePopUpAndRequests) {
    // The 1 s latency keeps the load unanswered during the single frame below, so IsRequest can
    // still be seen as true.
    AdsManager* m = Manager(R"({"a": {"latency": 1}})");
    m->Show(AdType::Rewarded);
    world.Frame(testing::kStep);
    EXPECT_NE(world.Find("NoInternetPopUp"), nullptr);
    EXPECT_TRUE(m->IsRequest(AdType::Rewarded));
    // Neither counter can go below zero, so a zero sum rules out both. Having nothing to show is
    // not reported as a failed reward here, unlike a show that fails.
    EXPECT_EQ(rewards + failures, 0);
    ASSERT_TRUE(Click("ClosePopUp"));
    EXPECT_EQ(world.Find("NoInternetPopUp"), nullptr);
}

TEST_F(AdsManagerTest, ShowFailureRaisesOnFailRewardAndRefillsTheQueue) {
    AdsManager* m = Manager(R"({"a": {"show": "fail", "show_error_code": 1, "show_error_message": "busy"}})");
    m->Request(AdType::Rewarded);
    Run(1);
    m->Show(AdType::Rewarded);
    Run(0.2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);
    EXPECT_EQ(m->id_rewarded_RemoteQ.size(), 3u);
    // As the last event it also shows that no new request was reported within these 0.2 s.
    EXPECT_EQ(Recorded("secondary").back(), "ad_reward_error");
}

TEST_F(AdsManagerTest, ShowOfBannerWhileABannerLoadsOnlyReportsTheTry) {
    AdsManager* m = Manager();
    m->Request(AdType::Banner);
    Run(0.1);
    // Ad steps are recorded a frame after they happen, so the request's own events must have
    // arrived before this position is taken. Otherwise they would be counted as caused by Show.
    std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
    m->Show(AdType::Banner);
    Run(0.1);
    EXPECT_EQ(Recorded("secondary", since), (std::vector<std::string>{"ad_banner_try_show"}));
    Run(1);
    EXPECT_EQ(sims->ads.loads.size(), 1u);
    // The banner comes up from the first load alone; Show neither started a second load nor was
    // needed to display it.
    EXPECT_NE(world.Find("AdBanner"), nullptr);
}

TEST_F(AdsManagerTest, ShowOfRewardedInterstitialOrMRecSendsNothingAndLoadsNothing) {
    AdsManager* m = Manager();
    BuildEnvironment().Set("DEBUG", "true");
    for (AdType t : {AdType::RewardedInterstitial, AdType::MRec}) {
        m->Show(t);
        m->Request(t);
        EXPECT_FALSE(m->IsReady(t));
        EXPECT_FALSE(m->IsRequest(t));
        // For a format without a list of ids the answer is the text "error", not an empty string.
        EXPECT_EQ(m->MoveKey(t), "error");
    }
    Run(1);
    EXPECT_TRUE(sim::ReadRecordedEvents(folder.path(), 0).events.empty());
    EXPECT_TRUE(sims->ads.loads.empty());
    EXPECT_TRUE(Ad_event_messager::GetInstance()->adMessageQueue.empty());
}

TEST_F(AdsManagerTest, AnalyticsStepsArePostedAndArriveInALaterFrame) {
    AdsManager* m = Manager();
    // Nothing is ready, so Show also makes a request. That is why one call gives two events below.
    m->Show(AdType::Interstitial);
    EXPECT_TRUE(sim::ReadRecordedEvents(folder.path(), 0).events.empty());
    world.Frame(testing::kStep);
    EXPECT_EQ(Recorded("secondary"),
              (std::vector<std::string>{"ad_interstitial_try_show", "ad_interstitial_request"}));
    Run(1);
    EXPECT_EQ(Recorded("secondary").back(), "ad_interstitial_upload");
}

struct PaidCase {
    // Millionths of the currency unit: 250000 / 1000000 = 0.25. A float holds 0.25 exactly, so
    // only the 1-micro case can tell single from double precision.
    std::int64_t micros;
    const char* value;
};

class AdsManagerPaid : public AdsManagerTest, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(AdsManagerPaid, APaidImpressionGivesOneRevenuePairInSinglePrecision) {
    AdsManager* m = Manager("{}", R"({"paid": {"micros": )" + std::to_string(GetParam().micros) + "}}");
    auto* analytics = analytics::AnalyticsManager::GetInstance();
    // Set by hand so that the primary SDK receives events without the full start, which would also
    // bring up remote config and push and record the install and start events.
    analytics->IsAnalyticsInitialized = true;
    analytics->InitializeSocial();
    Run(0.5);
    ASSERT_TRUE(sims->social.IsInitialized());
    std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
    m->Request(AdType::Rewarded);
    Run(1);
    m->Show(AdType::Rewarded);
    Run(0.5);
    std::vector<sim::RecordedEvent> revenue;
    for (auto& e : sim::ReadRecordedEvents(folder.path(), 0).events)
        if (e.receiver == "primary" && e.name.find("revenue") != std::string::npos) revenue.push_back(e);
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0].name, "app_revenue");
    EXPECT_EQ(revenue[1].name, "sum_app_revenue");
    for (auto& e : revenue) {
        EXPECT_EQ(e.params, (sim::TextPairs{{"source", analytics::AnalyticsManager::kAdNetworkName},
                                            {"ad_format", "Rewarded"},
                                            {"value", GetParam().value},
                                            {"currency", "USD"}}));
    }
    EXPECT_EQ(Recorded("revenue"),
              (std::vector<std::string>{analytics::AnalyticsManager::kRevenueEventToken}));
    // The revenue road skips the social SDK; the secondary one gets its own ad-revenue report.
    for (const std::string& name : Recorded("social", since))
        EXPECT_EQ(name.find("revenue"), std::string::npos) << name;
    int secondaryRevenue = 0;
    for (auto& e : sim::ReadRecordedEvents(folder.path(), 0).events) {
        if (e.receiver == "secondary" && e.name == "ad_revenue") {
            ++secondaryRevenue;
            EXPECT_EQ(e.params[0], (std::pair<std::string, std::string>{"amount", GetParam().value}));
        }
    }
    EXPECT_EQ(secondaryRevenue, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsManagerPaid,
                         // 1 micro: the float quotient widened, not the decimal 1e-06.
                         ::testing::Values(PaidCase{250000, "0.25"}, PaidCase{1, "9.999999974752427e-07"}),
                         [](const ::testing::TestParamInfo<PaidCase>& info) {
                             // Named by the micros because a test name may hold only letters,
                             // digits and underscores, which rules out a value such as "0.25".
                             return "Micros" + std::to_string(info.param.micros);
                         });

TEST_F(AdsManagerTest, InitGrantsConsentAndLoadsTheLaunchInterstitialOnlyWhileItsKeyIsAbsent) {
    // The pass without the key has to come first, since nothing removes the key from the store
    // between the passes.
    for (bool keyPresent : {false, true}) {
        // Each pass needs a manager that was never initialized. The reset forgets the old one,
        // Destroy removes its object, and the frame lets that finish before Manager() asks for a
        // new instance.
        ResetAllSingletons();
        if (auto* old = world.Find("AdsManager")) world.Destroy(old);
        world.Frame(testing::kStep);
        if (keyPresent) store::Prefs::SetInt(common::keys::first_launch_interstitial, 1);
        AdsManager* m = Manager(R"({"a": {"latency": 0.1}})");
        int initialized = 0;
        m->OnInitialize.Add([&] { ++initialized; });
        m->Init();
        // Checked before any frame runs: consent has to be in place when Init returns, not when
        // the network later reports that it is ready.
        EXPECT_TRUE(sims->ads.consent.first && sims->ads.consent.second && sims->ads.consent.thirdMetaData);
        EXPECT_EQ(sims->ads.consent.thirdKey, "gdpr.consent");
        Run(0.1);
        EXPECT_TRUE(m->IsAdInit);
        EXPECT_EQ(initialized, 1);
        Run(1);
        // launch (while absent), then interstitial and rewarded 0.2 s later; never the banner
        std::size_t expected = keyPresent ? 2u : 3u;
        EXPECT_EQ(sims->ads.loads.size(), expected) << keyPresent;
        EXPECT_EQ(m->IsReady(AdType::InterstitialLaunch), !keyPresent);
        EXPECT_EQ(world.Find("AdBanner"), nullptr);
    }
}

// The launch interstitial and the in-game one keep their own lists and their own current ids.
TEST_F(AdsManagerTest, TheLaunchAndInGameInterstitialsLoadFromTheirOwnLists) {
    AdsManager* m = Manager();
    m->ID_interstitial_Remote = {"in-game"};
    m->ID_interstitial_Launch_Remote = {"launch"};
    for (AdType t : {AdType::Interstitial, AdType::InterstitialLaunch})
        m->UpdateQueueKey(t);
    EXPECT_EQ(m->ID_interstitial, "in-game");
    EXPECT_EQ(m->ID_interstitial_Launch, "launch");
    m->Request(AdType::InterstitialLaunch);
    Run(1);
    m->Request(AdType::Interstitial);
    Run(1);
    EXPECT_EQ(sims->ads.loads, (std::vector<std::string>{"launch", "in-game"}));
}

TEST_F(AdsManagerTest, TheLaunchInterstitialIsNotLoadedAgainAfterItsClose) {
    AdsManager* m = Manager();
    m->Init();
    Run(1);
    ASSERT_TRUE(m->IsReady(AdType::InterstitialLaunch));
    // Taken after the start-up loads of the other formats, so any increase below could only come
    // from closing the launch ad.
    std::size_t loads = sims->ads.loads.size();
    m->Show(AdType::InterstitialLaunch);
    Run(0.1);
    ASSERT_TRUE(Click("AdCloseButton"));
    Run(2);
    EXPECT_EQ(sims->ads.loads.size(), loads);
    EXPECT_FALSE(m->IsReady(AdType::InterstitialLaunch));
}

TEST_F(AdsManagerTest, TheInspectorReportsItsOpeningInTheLog) {
    testing::LogCapture log;
    AdsManager* m = Manager();
    m->OpenInspector();
    Run(0.1);
    EXPECT_TRUE(log.Has("Ad Inspector opened successfully."));
}

TEST_F(AdsManagerTest, InterstitialClosedWhileAwaitedCountsAsAReward) {
    AdsManager* m = Manager();
    // While this flag is set an interstitial pays like a rewarded ad: a failure if nothing is
    // ready, a reward on close. Either outcome clears it, so it is set again before the second
    // show.
    m->awaitInterstitial = true;
    m->Show(AdType::Interstitial);  // nothing ready yet
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(m->awaitInterstitial);
    // No Request is needed, because the failed Show above already asked for an ad.
    Run(1);
    m->awaitInterstitial = true;
    m->Show(AdType::Interstitial);
    Run(0.1);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(m->awaitInterstitial);
}

}  // namespace
}  // namespace decant::services::ads

namespace decant::services::ads {
namespace {

// The simulated network, but with no request object, or with load answers carrying neither ad nor error.
class BrokenAds : public sim::SimAds {
  public:
    using SimAds::SimAds;
    bool noRequest = false;
    std::unique_ptr<sdk::AdRequest> CreateAdRequest() override {
        return noRequest ? nullptr : SimAds::CreateAdRequest();
    }
    void LoadRewarded(const std::string& id, const sdk::AdRequest&, RewardedLoaded onLoaded) override {
        // The override does not call the base method, so it has to note the id itself for the load
        // count to be right.
        loads.push_back(id);
        context().After(0.1, [onLoaded] { onLoaded(nullptr, nullptr); });
    }
};

TEST_F(AdsManagerTest, AMissingRequestOrAnEmptyAnswerIsAnInternalErrorAndRefillsTheQueue) {
    struct Case {
        // With no request object the attempt ends before the network is asked, hence 0 loads; with
        // an empty answer one load has gone out.
        bool noRequest;
        std::size_t loads;
    };
    for (Case k : {Case{true, 0}, Case{false, 1}}) {
        testing::LogCapture log;
        ResetAllSingletons();
        if (auto* old = world.Find("AdsManager")) world.Destroy(old);
        world.Frame(testing::kStep);
        AdsManager* m = Manager();
        BrokenAds broken(sims->context);
        broken.noRequest = k.noRequest;
        // Copied after Manager() has installed the simulation, so that only the ad network differs
        // and events are still recorded.
        sdk::SdkSet set = sdk::Installed();
        set.ads = &broken;
        // Declared after broken and so destroyed before it, while the object that the set points
        // to still exists.
        sdk::ScopedSdks scoped(set);
        std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
        m->Request(AdType::Rewarded);
        Run(0.5);
        EXPECT_EQ(broken.loads.size(), k.loads);
        EXPECT_FALSE(m->IsRequest(AdType::Rewarded));
        EXPECT_EQ(m->id_rewarded_RemoteQ.size(), 3u);
        EXPECT_EQ(log.Has("Ad request is null."), k.noRequest);
        auto events = sim::ReadRecordedEvents(folder.path(), since).events;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "ad_reward_error");
        // The message and the code are joined without a separator, so "load" runs straight into
        // "Code".
        EXPECT_EQ(events.back().params,
                  (sim::TextPairs{{"error", "Load Message: Rewarded ad failed to loadCode: internal"}}));
    }
}

}  // namespace
}  // namespace decant::services::ads
