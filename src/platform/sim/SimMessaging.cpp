/*
 * Raises push messages to listeners from two sources: JSON files found in the inbox by a repeating
 * poll, and objects handed to Deliver. Both turn JSON into a message through PushMessageFromJson,
 * so both accept the same shape. The poll and the token answer run from the context's clock and
 * hold `this`, so the object must still exist whenever the clock can run them.
 */
#include "platform/sim/SimMessaging.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::sim {

using nlohmann::ordered_json;

namespace {
constexpr std::uintmax_t kMaxMessageBytes = 64 * 1024;
}

// One member that is not a text rejects the whole message; an empty object passes and gives a
// message without data.
std::optional<sdk::PushMessage> PushMessageFromJson(const ordered_json& data, std::string* error) {
    if (!data.is_object()) {
        if (error) *error = "a push message is a JSON object of texts";
        return std::nullopt;
    }
    sdk::PushMessage message;
    for (const auto& [k, v] : data.items()) {
        if (!v.is_string()) {
            if (error) *error = "the member \"" + k + "\" is not a text";
            return std::nullopt;
        }
        message.data.emplace_back(k, v.get<std::string>());
    }
    return message;
}

SimMessaging::SimMessaging(SimContext& context) : context_(context) {
    SchedulePoll();
}

void SimMessaging::SchedulePoll() {
    context_.After(context_.config.inboxPollSeconds, [this] {
        PollInbox();
        SchedulePoll();
    });
}

void SimMessaging::RequestPushToken(
    std::function<void(const sdk::TaskResult&, const std::string& token)> onDone) {
    // The network is checked when the latency has passed, not at the request. On success,
    // TokenReceived listeners hear before onDone.
    context_.After(context_.config.tokenLatency, [this, onDone = std::move(onDone)] {
        if (!context_.NetworkReachable()) {
            onDone({true, "no network"}, {});
            return;
        }
        sdk::TokenNotice event{context_.config.pushToken};
        TokenReceived.Raise(&event);
        onDone({}, context_.config.pushToken);
    });
}

bool SimMessaging::Deliver(const ordered_json& data, std::string* error) {
    auto message = PushMessageFromJson(data, error);
    if (!message) return false;
    sdk::PushNotice event{std::move(*message)};
    MessageReceived.Raise(&event);
    return true;
}

void SimMessaging::PollInbox() {
    // Messages wait in the inbox until someone listens, as they would on the device.
    if (MessageReceived.size() == 0 || context_.dataDir.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(inbox(), ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(inbox(), ec)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    // The directory iterator promises no order. Names compare as text, so 10.json comes before
    // 2.json.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string why;
        std::optional<sdk::PushMessage> message;
        std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxMessageBytes) {
            why = "larger than 64 KiB or unreadable";
        } else if (auto text = store::ReadFile(path, &why)) {
            ordered_json data = ordered_json::parse(*text, nullptr, false);
            if (data.is_discarded()) {
                why = "not valid JSON";
            } else {
                message = PushMessageFromJson(data, &why);
            }
        }
        // Every failure above leaves `message` empty and `why` set. The new name, such as
        // a.json.rejected, no longer ends in .json, so later polls skip it.
        if (!message) {
            engine::Log::Warning("sim push: " + path.filename().string() + ": " + why + "; moved aside");
            store::KeepAside(path, ".rejected");
            continue;
        }
        // Removed before the event, so a poll started by a listener does not meet this file again.
        std::filesystem::remove(path, ec);
        if (ec) {
            // A message that cannot be consumed would be delivered again and again: move it aside instead.
            store::KeepAside(path, ".delivered");
        }
        sdk::PushNotice event{std::move(*message)};
        MessageReceived.Raise(&event);
    }
}

}  // namespace decant::sim
