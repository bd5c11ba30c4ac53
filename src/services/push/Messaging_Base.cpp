/*
 * Subscribes to push messages and token notices, and turns recognised payloads into analytics
 * events, a stored flag and a debug readout. GetToken drops an earlier subscription, adds both
 * handlers and then requests the token; the notices come back through OnTokenReceived and
 * OnMessageReceived. The handlers hold weak references to this object, while the remembered
 * service pointer and handler tokens let Unsubscribe undo the registration.
 */
#include "services/push/Messaging_Base.h"

#include <stdexcept>

#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/console/Ad_event_messager.h"

namespace decant::services::push {

namespace Log = engine::Log;
using store::Prefs;

void Messaging_Base::OnAwake() {
    // A label assigned beforehand is kept and ownsLabel_ stays false, so OnMessageReceived does
    // not drop it.
    if (dataText) return;
    auto* console = console::Ad_event_messager::GetInstance();
    dataText = console ? console->AddReadout("dataText", {600, 300}, {230, 40}) : nullptr;
    if (!dataText) return;
    builtLabel_ = dataText->gameObject();
    ownsLabel_ = true;
}

Messaging_Base::~Messaging_Base() {
    Unsubscribe();
}

void Messaging_Base::Unsubscribe() {
    // Comparing pointers avoids touching a service that has been replaced or removed; in that case
    // the remembered pointer is just forgotten.
    if (subscribedTo_ && sdk::Installed().messaging == subscribedTo_) {
        subscribedTo_->MessageReceived.Remove(messageToken_);
        subscribedTo_->TokenReceived.Remove(tokenToken_);
    }
    subscribedTo_ = nullptr;
}

// Clears the flag that OnMessageReceived sets to 1 for "push_market_start_app".
void Messaging_Base::Start() {
    Prefs::SetInt(common::keys::Market, 0);
}

void Messaging_Base::GetToken() {
    if (!device::Device::Get().IsNetworkReachable()) {
        Log::Info("No Internet to getToken");
        return;
    }
    try {
        sdk::IMessagingSdk* service = sdk::Installed().messaging;
        // Throwing here sends a missing service through the same log and console report as a
        // failure inside the SDK calls.
        if (!service) throw std::runtime_error("no push-messaging service");
        // Without this, a second GetToken would leave two sets of handlers and count a message
        // twice.
        Unsubscribe();
        engine::Weak<Messaging_Base> self(this);
        messageToken_ = service->MessageReceived.Add([self, service](const sdk::PushNotice* e) {
            if (Messaging_Base* m = self.get()) m->OnMessageReceived(service, e);
        });
        tokenToken_ = service->TokenReceived.Add([self, service](const sdk::TokenNotice* e) {
            if (Messaging_Base* m = self.get()) m->OnTokenReceived(service, e);
        });
        // Set before the request, so that if RequestToken throws, the handlers already added can
        // still be removed by the destructor.
        subscribedTo_ = service;
        RequestToken();
    } catch (const std::exception&) {
        Log::Info("MessagingToken Error");
        if (auto* console = console::Ad_event_messager::GetInstance())
            console->SendToLog("MessagingToken Error");
    }
}

// Dereferences the installed service without a check, so the caller must have made sure there is
// one, as GetToken does.
void Messaging_Base::RequestToken() {
    Log::Info("Messaging: requesting the push token");
    sdk::Installed().messaging->RequestPushToken(
        [](const sdk::TaskResult& result, const std::string& /*token*/) {
            // The token itself stays out of the log.
            Log::Info(std::string("Messaging: push token request ") +
                      (result.faulted ? "faulted: " + result.error : std::string("completed")));
        });
}

void Messaging_Base::OnTokenReceived(const void* /*sender*/, const sdk::TokenNotice* token) {
    if (!token) return;
    // The presence of the key is what counts, not its value: once it is stored, later tokens are
    // ignored.
    if (Prefs::HasKey(common::keys::token)) return;
    tokens = std::map<std::string, std::string>{{"token", token->token}};
    Prefs::SetInt(common::keys::token, 1);
}

std::string Messaging_Base::Payload(const sdk::PushMessage& message) {
    std::string payload;
    // Later entries overwrite earlier ones, but empty values do not: a="push_skip", b="" gives
    // "push_skip", while a="x", b="push_skip" also gives "push_skip".
    for (const auto& [key, value] : message.data)
        if (!value.empty()) payload = value;
    return payload;
}

void Messaging_Base::OnMessageReceived(const void* /*sender*/, const sdk::PushNotice* message) {
    if (!message) return;
    std::string payload = Payload(message->message);
    if (payload.empty()) return;
    auto* analytics = analytics::AnalyticsManager::GetInstance();
    if (payload == "push_n_levels" || payload == "push_new_level" || payload == "push_skip") {
        if (analytics) analytics->custom_string(payload, payload, "send");
    } else if (payload == "push_market_start_app") {
        if (analytics) analytics->custom_string("push_market_start_app", "push_market_start_app", "send");
        Prefs::SetInt(common::keys::Market, 1);
    } else {
        // An unknown payload leaves analytics, the stored flag and the label untouched.
        return;
    }
    // dataText is a raw pointer, so once the weak reference shows that the label's object is gone,
    // it must be cleared before the write below.
    if (ownsLabel_ && !builtLabel_) dataText = nullptr;
    if (dataText) dataText->text = "Data: " + payload;
}

}  // namespace decant::services::push
