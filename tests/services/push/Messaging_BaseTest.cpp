/*
 * Checks the push service from token to recorded event. Subscribed() installs the simulated SDKs,
 * asks for the token and waits until it has arrived. After that a payload comes in by one of three
 * ways: raised directly by Deliver(), through DeliverPush, or as a file in the inbox folder. The
 * result is read from the recorded events and the Market preference, with a position taken
 * beforehand to leave out events from the start-up.
 */
#include "services/push/Messaging_Base.h"

#include <fstream>

#include "../ServiceTestSupport.h"
#include "common/PrefKeys.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::services::push {
namespace {

namespace keys = common::keys;
using store::Prefs;

class Messaging_BaseTest : public testing::ServiceTest {
  protected:
    // The run of 0.2 s is longer than the latency of 0.1 s, so the token has been received when
    // this returns.
    Messaging_Base* Subscribed() {
        InstallSims(R"({"push": {"latency": 0.1, "inbox_poll_seconds": 0.1}})");
        Messaging_Base* m = Messaging_Base::GetInstance();
        m->GetToken();
        Run(0.2);
        return m;
    }
    // Raises the event without waiting for a poll, so the handler is done on return. The notice
    // lives on the stack and is valid only during the call. A failed assertion leaves this helper
    // but does not stop the calling test.
    void Deliver(const nlohmann::ordered_json& data) {
        auto message = sim::PushMessageFromJson(data, nullptr);
        ASSERT_TRUE(message);
        sdk::PushNotice event{*message};
        sims->messaging.MessageReceived.Raise(&event);
    }
};

// One payload with its outcome. An empty event list means the payload is ignored, and market is
// the stored value afterwards.
struct PayloadCase {
    const char* name;
    const char* data;  // a JSON object, in its order
    std::vector<std::string> events;
    int market;
};

class Messaging_BasePayload : public Messaging_BaseTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(Messaging_BasePayload, TheLastNonEmptyValueDecides) {
    Messaging_Base* m = Subscribed();
    std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
    // The parser must keep the order of the keys, because the last non-empty value decides; sorted
    // keys would put "a" before "z" and turn the first two cases round.
    Deliver(nlohmann::ordered_json::parse(GetParam().data));
    EXPECT_EQ(Recorded("secondary", since), GetParam().events);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt(keys::Market, -1), GetParam().market);
    if (!GetParam().events.empty()) {
        EXPECT_EQ(sim::ReadRecordedEvents(folder.path(), since).events[0].params,
                  (sim::TextPairs{{GetParam().events[0], "send"}}));
        ASSERT_NE(m->dataText, nullptr);
        EXPECT_EQ(m->dataText->text, "Data: " + GetParam().events[0]);
    }
}

// In SkipThenEmpty the empty "a" is passed over and push_skip still counts. In SkipThenOther
// "hello" takes its place and, being no known command, records nothing. Only the market command
// sets the preference to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Messaging_BasePayload,
    ::testing::Values(PayloadCase{"SkipThenEmpty", R"({"z": "push_skip", "a": ""})", {"push_skip"}, 0},
                      PayloadCase{"SkipThenOther", R"({"z": "push_skip", "a": "hello"})", {}, 0},
                      PayloadCase{
                          "Market", R"({"k": "push_market_start_app"})", {"push_market_start_app"}, 1},
                      PayloadCase{"NewLevel", R"({"k": "push_new_level"})", {"push_new_level"}, 0},
                      PayloadCase{"Levels", R"({"k": "push_n_levels"})", {"push_n_levels"}, 0},
                      PayloadCase{"Empty", R"({})", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messaging_BaseTest, TheFirstTokenIsRecordedOnceAndItsValueNeverLogged) {
    testing::LogCapture log;
    Messaging_Base* m = Subscribed();
    EXPECT_EQ(Prefs::GetInt(keys::token), 1);
    ASSERT_TRUE(m->tokens);
    EXPECT_EQ(m->tokens->at("token"), "sim-push-token");
    EXPECT_FALSE(log.Has("sim-push-token"));
    // A later run with the key present changes nothing.
    m->tokens.reset();
    // The stored key decides, not the token: a different token arrives, but tokens stays empty
    // because the first one was already recorded.
    sdk::TokenNotice later{"another"};
    m->OnTokenReceived(nullptr, &later);
    EXPECT_FALSE(m->tokens);
    // A missing notice must be tolerated; the test passes if this call returns.
    m->OnTokenReceived(nullptr, nullptr);
}

TEST_F(Messaging_BaseTest, WithoutNetworkNothingSubscribesAndLaterMessagesAreNotHandled) {
    testing::LogCapture log;
    device->SetNetworkReachable(false);
    InstallSims();
    Messaging_Base* m = Messaging_Base::GetInstance();
    m->GetToken();
    EXPECT_TRUE(log.Has("No Internet to getToken"));
    EXPECT_FALSE(m->subscribed());
    std::string error;
    // The delivery itself succeeds, since the simulated service accepts the payload. No event
    // follows because GetToken() stopped before subscribing.
    EXPECT_TRUE(sims->DeliverPush({{"k", "push_skip"}}, &error));
    EXPECT_TRUE(Recorded("secondary").empty());
}

TEST_F(Messaging_BaseTest, InboxFilesAreDeliveredInNameOrderAndMalformedOnesMovedAside) {
    testing::LogCapture log;
    Messaging_Base* m = Subscribed();
    (void)m;
    auto inbox = folder.path() / "inbox";
    std::filesystem::create_directories(inbox);
    // File 2 is written before file 1, so the expected order can only come from the names. File 3
    // is valid JSON with a list where a text is needed, and file 4 is cut off. Each stream closes
    // at the end of its statement, so the poll finds complete files.
    std::ofstream(inbox / "2.json") << R"({"k": "push_new_level"})";
    std::ofstream(inbox / "1.json") << R"({"k": "push_skip"})";
    std::ofstream(inbox / "3.json") << R"({"k": ["not", "a", "text"]})";
    std::ofstream(inbox / "4.json") << "{torn";
    std::uint64_t since = sim::ReadRecordedEvents(folder.path(), 0).next;
    Run(0.3);
    EXPECT_EQ(Recorded("secondary", since), (std::vector<std::string>{"push_skip", "push_new_level"}));
    EXPECT_FALSE(std::filesystem::exists(inbox / "1.json"));
    EXPECT_FALSE(std::filesystem::exists(inbox / "2.json"));
    EXPECT_TRUE(std::filesystem::exists(inbox / "3.json.rejected"));
    EXPECT_TRUE(std::filesystem::exists(inbox / "4.json.rejected"));
    EXPECT_EQ(log.Count("moved aside"), 2);
    // Ten more polls must not pick up the renamed files or deliver the handled ones again.
    Run(1);
    EXPECT_EQ(Recorded("secondary", since).size(), 2u);
}

// The payload must be an object whose values are texts: an array fails, and so does a number, with
// an error that names the key. A refused payload does not block the valid one after it.
TEST_F(Messaging_BaseTest, TheDriversPushRefusesAnythingButAnObjectOfTexts) {
    Subscribed();
    std::string error;
    EXPECT_FALSE(sims->DeliverPush(nlohmann::json::array(), &error));
    EXPECT_FALSE(sims->DeliverPush({{"k", 3}}, &error));
    EXPECT_NE(error.find("\"k\""), std::string::npos);
    EXPECT_TRUE(sims->DeliverPush({{"k", "push_skip"}}, &error));
    EXPECT_EQ(Recorded("secondary").back(), "push_skip");
}

TEST_F(Messaging_BaseTest, StartingTheServiceClearsMarket) {
    Prefs::SetInt(keys::Market, 1);
    Messaging_Base::GetInstance();
    // One frame after creation is enough to clear the value; GetToken() is not needed for it.
    world.Frame(testing::kStep);
    EXPECT_EQ(Prefs::GetInt(keys::Market, -1), 0);
}

}  // namespace
}  // namespace decant::services::push
