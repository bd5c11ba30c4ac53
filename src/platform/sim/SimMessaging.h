#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/MessagingSdk.h"
#include "platform/sim/SimContext.h"

// The simulated push service. Messages come from <data-dir>/inbox/*.json (each file one JSON object of
// texts, read in file-name order while someone listens; a delivered file is removed, a malformed one is
// logged and renamed to "<name>.rejected") and from Deliver (the driver's `push`). The token is the
// configuration's; it is never logged.
namespace decant::sim {

class SimMessaging : public sdk::IMessagingSdk {
  public:
    explicit SimMessaging(SimContext& context);

    void RequestPushToken(
        std::function<void(const sdk::TaskResult&, const std::string& token)> onDone) override;

    // Delivers one message now. Answers false (with the reason) when `data` is not an object of texts.
    bool Deliver(const nlohmann::ordered_json& data, std::string* error);
    // Reads the inbox once (the poll does this on its own every few tenths of a second).
    void PollInbox();

    std::filesystem::path inbox() const { return context_.dataDir / "inbox"; }

  private:
    void SchedulePoll();
    SimContext& context_;
};

// The message of a JSON object of texts, in the object's order; none when it is not one.
std::optional<sdk::PushMessage> PushMessageFromJson(const nlohmann::ordered_json& data, std::string* error);

}  // namespace decant::sim
