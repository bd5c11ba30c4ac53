/*
 * Checks the remote configuration from fetch to use. Fetch() installs simulated SDKs with a given
 * answer and starts the request, which ends only after frames have run. When it ends, whatever the
 * outcome, the values are read and the ad key lists are built. Activated values are kept in a file
 * in the test folder, so a later run can use them when its own fetch fails.
 */
#include "services/remote/Remote_Base.h"

#include <fstream>

#include "../ServiceTestSupport.h"
#include "common/PrefKeys.h"
#include "services/ads/AdsManager.h"

namespace decant::services::remote {
namespace {

using console::Ad_event_messager;

class Remote_BaseTest : public testing::ServiceTest {
  protected:
    // remoteJson is pasted into the configuration as it is, so it must be a complete JSON object.
    // The returned object is still fetching; a test has to run frames before it reads final
    // values.
    Remote_Base* Fetch(const std::string& remoteJson) {
        InstallSims(R"({"remote": )" + remoteJson + "}");
        Remote_Base* r = Remote_Base::GetInstance();
        r->FetchThis();
        return r;
    }
};

struct OutcomeCase {
    const char* outcome;
    const char* logLine;
};

class Remote_BaseOutcome : public Remote_BaseTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Remote_BaseOutcome, EveryOutcomeEndsTheFetchAndBuildsTheKeyListsOnce) {
    testing::LogCapture log;
    BuildEnvironment().Set("reward_high", "env-reward");
    Remote_Base* r = Fetch(std::string(R"({"latency": 0.2, "outcome": ")") + GetParam().outcome +
                           R"(", "values": {"spin_time_restart": "90", "panel_result_v3": "true"}})");
    // With a latency of 0.2 s nothing can have ended before the first frame; the run of 1 s below
    // is well past it.
    EXPECT_FALSE(r->fetchHasEnd);
    Run(1);
    EXPECT_TRUE(r->fetchHasEnd);
    EXPECT_TRUE(store::Prefs::HasKey(common::keys::GetKey));
    EXPECT_TRUE(log.Has(GetParam().logLine)) << GetParam().outcome;
    auto* ads = ads::AdsManager::PeekInstance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->ID_rewarded_Remote.front(), "env-reward");
    EXPECT_EQ(ads->ID_rewarded_Remote.size(), 3u);
    bool success = std::string(GetParam().outcome) == "success";
    // Only a success brings in the sent values, 90 and true; the other outcomes leave the
    // defaults, 180 and false. The remote key panel_result_v3 is what fills the field
    // panel_result_v2.
    EXPECT_EQ(r->spin_time_restart, success ? 90 : 180);
    EXPECT_EQ(r->panel_result_v2, success);
    // A second fetch in the same run does not build the lists again.
    r->FetchThis();
    Run(1);
    EXPECT_EQ(ads->ID_rewarded_Remote.size(), 3u);
    int keyLines = 0;
    for (const auto& line : Ad_event_messager::GetInstance()->minimalAdMessageQueue)
        keyLines += line.find("</color><color=yellow> ") != std::string::npos;
    EXPECT_EQ(keyLines, 12);
}

// The first two texts end where a time would follow, so they match whatever the clock says.
INSTANTIATE_TEST_SUITE_P(
    Cases, Remote_BaseOutcome,
    ::testing::Values(OutcomeCase{"success", "<color=cyan>Remote data loaded and ready (last fetch time "},
                      OutcomeCase{"throttled", "<color=cyan>Fetch throttled until "},
                      OutcomeCase{"error", "F<color=cyan>etch failed for unknown reason</color>"},
                      OutcomeCase{"pending", "<color=cyan>Latest Fetch call still pending.</color>"},
                      OutcomeCase{"exception",
                                  "<color=cyan>Remote config fetch encountered an error</color>"}),
    [](const auto& info) { return std::string(info.param.outcome); });

TEST_F(Remote_BaseTest, DefaultsComeFirstAndTheLabelShowsWhatWasRead) {
    BuildEnvironment().Set("DEBUG", "true");
    Remote_Base* r =
        Fetch(R"({"latency": 1, "values": {"panel_result_v3": "true", "enabled_gyro": "false"}})");
    // At 0.1 s the fetch, with its latency of 1 s, is still open, so the label must already show
    // defaults. The second run passes the latency, and only the two values that were sent change.
    Run(0.1);
    EXPECT_FALSE(r->fetchHasEnd);
    EXPECT_FALSE(r->panel_result_v2);  // before the fetch, on a fresh install
    EXPECT_EQ(r->labelText(), "Test\ngyro True\nspin_time 180\npanel_result_v3False\nrestart_is_bonusTrue");
    Run(1.5);
    EXPECT_TRUE(r->panel_result_v2);
    EXPECT_EQ(r->labelText(), "Test\ngyro False\nspin_time 180\npanel_result_v3True\nrestart_is_bonusTrue");
    ASSERT_NE(r->Remote, nullptr);
    EXPECT_EQ(r->Remote->text, r->labelText());
}

// The first run activates 60. The second gets an error from its fetch, so a result of 60 instead
// of the default 180 can only come from what was kept.
TEST_F(Remote_BaseTest, ActivatedValuesAreSeenByTheFirstReadOfTheNextRun) {
    Remote_Base* r = Fetch(R"({"values": {"spin_time_restart": "60"}})");
    Run(1);
    ASSERT_EQ(r->spin_time_restart, 60);
    // The next run's fetch fails; its values are the last activated ones.
    sims.reset();
    ResetAllSingletons();
    store::Prefs::DeleteKey(common::keys::GetKey);
    engine::World next;
    // The new world has no objects from the first run, but the folder is the same one, and that is
    // how the activated values are carried over.
    sims = sim::InstallSimulatedSdks(next, sim::ParseSimConfig(R"({"remote": {"outcome": "error"}})", "t"),
                                     folder.path());
    Remote_Base* again = Remote_Base::GetInstance();
    again->FetchThis();
    for (int i = 0; i < 60; ++i)
        next.Frame(testing::kStep);
    EXPECT_TRUE(again->fetchHasEnd);
    EXPECT_EQ(again->spin_time_restart, 60);
    // next is local and ends with this test, while sims belongs to the fixture and would outlive
    // it. The SDKs built on that world are therefore released first.
    sims.reset();
}

TEST_F(Remote_BaseTest, ACoolDownThatIsNotANumberOfSecondsFallsBackTo180) {
    // The values fail in different ways: "soon" is no number, -5 is negative, 1e300 is far too
    // large and nan is not a usable number although some parsers accept it.
    for (const char* bad : {"soon", "-5", "1e300", "nan"}) {
        testing::LogCapture log;
        store::Prefs::DeleteKey(common::keys::GetKey);
        ResetAllSingletons();
        Remote_Base* r = Fetch(std::string(R"({"values": {"spin_time_restart": ")") + bad + "\"}}");
        Run(1);
        EXPECT_EQ(r->spin_time_restart, 180) << bad;
        EXPECT_TRUE(log.Has("spin_time_restart is not a cool-down")) << bad;
        // Removes the old object so that the next pass starts with a new one and not with this
        // one's values.
        world.Destroy(r->gameObject());
    }
}

TEST_F(Remote_BaseTest, ATornActivationFileIsKeptAsideAndTheDefaultsServe) {
    testing::LogCapture log;
    std::filesystem::create_directories(folder.path());
    // The file breaks off in the middle of a value and is written before the SDKs are installed,
    // so they meet it at their first read. The fetch is set to fail, which leaves the defaults as
    // the only source for 180.
    std::ofstream(folder.path() / "remote_config.json") << "{\"activated\": {\"spin_time_restart\": ";
    Remote_Base* r = Fetch(R"({"outcome": "error"})");
    Run(1);
    EXPECT_EQ(r->spin_time_restart, 180);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "remote_config.json.corrupt"));
    EXPECT_TRUE(log.Has("remote_config.json"));
}

}  // namespace
}  // namespace decant::services::remote
