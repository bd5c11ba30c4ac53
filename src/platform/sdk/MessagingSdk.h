#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/sdk/RemoteConfigSdk.h"

// The push-messaging service: message and token notifications, and the token request.
namespace decant::sdk {

struct PushMessage {
    std::vector<std::pair<std::string, std::string>> data;  // in the message's order
};
struct PushNotice {
    PushMessage message;
};
struct TokenNotice {
    std::string token;
};

class IMessagingSdk {
  public:
    virtual ~IMessagingSdk() = default;
    // The pointers are valid during the call only; a null event carries nothing.
    engine::Event<const PushNotice*> MessageReceived;
    engine::Event<const TokenNotice*> TokenReceived;
    // Completes with the token, or a faulted result.
    virtual void RequestPushToken(
        std::function<void(const TaskResult&, const std::string& token)> onDone) = 0;
};

}  // namespace decant::sdk
