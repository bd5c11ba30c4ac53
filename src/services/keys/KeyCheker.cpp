/*
 * Picks an ad unit id for each configuration key, files it in the ad manager's list for that
 * format and then starts the ad manager. Check walks the key table in order, chooses between
 * remote text and build environment, and passes the result to AddIdToAdsManager, which appends.
 * List order therefore follows table order, and Init comes last so that the lists are filled
 * before it runs.
 */
#include "services/keys/KeyCheker.h"

#include "platform/sdk/Sdks.h"
#include "services/BuildEnvironment.h"
#include "services/ads/AdsManager.h"
#include "services/console/Ad_event_messager.h"

namespace decant::services::keys {

using console::ConsoleEventType;

namespace {
void PostToBothAdViews(const std::string& line) {
    auto* console = console::Ad_event_messager::GetInstance();
    if (!console) return;
    console->AddMessage(line, ConsoleEventType::Ad);
    console->AddMessage(line, ConsoleEventType::minimalAd);
}
}  // namespace

bool KeyCheker::IsPlausibleAdUnitId(const std::string& id) {
    if (id.empty() || id.size() > 256) return false;
    for (char c : id) {
        auto u = static_cast<unsigned char>(c);
        // Accepts 0x21 to 0x7e, so a blank, a line break or a byte of a multi-byte UTF-8 character
        // rejects the whole id.
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}

void KeyCheker::Check() {
    sdk::IRemoteConfig* remote = sdk::Installed().remoteConfig;
    for (const char* key : adTypeToIdMap) {
        std::string text = remote ? remote->GetValue(key).AsText() : std::string();
        if (!text.empty() && text != "false" && !IsPlausibleAdUnitId(text)) {
            engine::Log::Warning(std::string("Ad unit keys: the remote value of ") + key +
                                 " is not an ad unit id; the environment's is used");
            // Emptying the text sends a malformed remote value down the same environment path as a
            // missing one.
            text.clear();
        }
        if (text.empty()) {
            PostToBothAdViews(std::string("<color=cyan>") + key + "</color><color=yellow> ENV</color>");
            AddIdToAdsManager(key, BuildEnvironment().Get(key));
        } else if (text == "false") {
            PostToBothAdViews(std::string("<color=cyan>") + key + "</color><color=yellow> FALSE</color>");
        } else {
            PostToBothAdViews(std::string("<color=cyan>") + key + "</color><color=yellow> REMOTE</color>");
            AddIdToAdsManager(key, text);
        }
    }
    if (auto* ads = ads::AdsManager::GetInstance()) ads->Init();
}

void KeyCheker::AddIdToAdsManager(const std::string& adType, const std::string& adId) {
    auto* ads = ads::AdsManager::GetInstance();
    if (!ads) return;
    std::vector<std::string>* list = nullptr;
    // The longer prefix must be tested first: "interstitial_launch_high" also starts with
    // "interstitial_" and would otherwise land in the general interstitial list.
    if (adType.starts_with("interstitial_launch_")) {
        list = &ads->ID_interstitial_Launch_Remote;
    } else if (adType.starts_with("interstitial_")) {
        list = &ads->ID_interstitial_Remote;
    } else if (adType.starts_with("banner_")) {
        list = &ads->ID_banner_Remote;
    } else if (adType.starts_with("reward_")) {
        list = &ads->ID_rewarded_Remote;
    }
    bool known = false;
    for (const char* key : adTypeToIdMap)
        known = known || adType == key;
    // A matching prefix is not enough: "banner_extra" selects a list but is dropped because the
    // table lacks it.
    if (!known || !list) return;
    list->push_back(adId);
}

}  // namespace decant::services::keys
