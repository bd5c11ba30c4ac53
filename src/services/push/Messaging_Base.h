#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/UI.h"
#include "platform/sdk/MessagingSdk.h"
#include "services/Singleton.h"

namespace decant::services::push {

// Connects the game to the push-messaging service: registers for messages and the device token once
// the primary analytics SDK is usable, records that a token has been received (never its value in a
// log), and turns the four known payloads into analytics events.
class Messaging_Base : public Singleton<Messaging_Base> {
  public:
    static constexpr const char* kTypeName = "Messaging_Base";

    engine::Text* dataText = nullptr;  // built under the console's overlay when unset
    static constexpr std::array<const char*, 4> keys = {"push_n_levels", "push_new_level",
                                                        "push_market_start_app", "push_skip"};
    // Created on the first token ever; nothing reads it.
    std::optional<std::map<std::string, std::string>> tokens;

    void Start() override;
    void GetToken();
    void OnTokenReceived(const void* sender, const sdk::TokenNotice* token);
    void OnMessageReceived(const void* sender, const sdk::PushNotice* message);

    // The last non-empty value of the data map, in the map's order; empty when there is none.
    static std::string Payload(const sdk::PushMessage& message);
    bool subscribed() const { return subscribedTo_ != nullptr; }
    ~Messaging_Base() override;

  protected:
    void OnAwake() override;

  private:
    void RequestToken();
    // A label made here lives under the console's overlay and may go before this service.
    engine::Weak<engine::GameObject> builtLabel_;
    bool ownsLabel_ = false;
    // The handlers are removed only from a service that is still installed: the SDKs may go first.
    void Unsubscribe();
    sdk::IMessagingSdk* subscribedTo_ = nullptr;
    engine::Event<const sdk::PushNotice*>::Token messageToken_ = 0;
    engine::Event<const sdk::TokenNotice*>::Token tokenToken_ = 0;
};

}  // namespace decant::services::push
