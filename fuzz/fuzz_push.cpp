// Push messages: the input as a message's data (the parser, then the push service's handler), and as a
// file in the simulated inbox.

#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/sim/SimulatedSdks.h"
#include "platform/store/PrefStore.h"
#include "services/Singleton.h"
#include "services/push/Messaging_Base.h"

using namespace decant;

namespace {

// Sends each input through push handling by three routes: as a message given to Payload and raised
// on MessageReceived, as JSON given to DeliverPush, and as raw bytes in an inbox file. Services is
// built on the first input and kept, so its world, singletons and simulated SDKs carry over
// between inputs. Its constructor installs the SDKs before asking for the token, then steps the
// world until messaging should be subscribed.
struct Services {
    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    engine::World world;
    std::unique_ptr<sim::SimulatedSdks> sims;
    services::push::Messaging_Base* messaging = nullptr;
    Services() {
        services::ResetAllSingletons();
        auto dir = fuzz::Scratch() / "push";
        std::filesystem::create_directories(dir);
        // Each input advances the world by 1/60 s, so a 100000 s interval is about six million
        // inputs long; the inbox is read through the explicit PollInbox call instead.
        sims = sim::InstallSimulatedSdks(
            world, sim::ParseSimConfig(R"({"push": {"latency": 0, "inbox_poll_seconds": 100000}})", "fuzz"),
            dir);
        messaging = services::push::Messaging_Base::GetInstance();
        messaging->GetToken();
        for (int i = 0; i < 30; ++i)
            world.Frame(1.0 / 60);
        // Messages must reach the handler, or this target tests nothing of it.
        if (!messaging->subscribed()) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static Services s;
    std::string_view text = fuzz::Text(data, size);
    // With exceptions off, malformed text gives a discarded value and goes on to the file route
    // alone.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) {
        std::string error;
        if (auto message = sim::PushMessageFromJson(parsed, &error)) {
            (void)services::push::Messaging_Base::Payload(*message);
            sdk::PushNotice notice{*message};
            s.sims->messaging.MessageReceived.Raise(&notice);
        }
        // Parsed again because the first parse made an ordered_json, which is a different type
        // from json.
        s.sims->DeliverPush(nlohmann::json::parse(text, nullptr, false), &error);
    }
    fuzz::WriteBytes(s.sims->messaging.inbox() / "fuzz.json", text);
    s.sims->messaging.PollInbox();
    s.world.Frame(1.0 / 60);
    // Rejected files pile up otherwise.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(s.sims->messaging.inbox(), ec))
        std::filesystem::remove(f.path(), ec);
    return 0;
}
