/*
 * Looks up each address in the build's environment settings at the moment it is asked for, with a
 * built-in fallback, and turns the shop choice in the preferences into a sprite name.
 */
#include "services/settings/ExternalLinks.h"

#include "common/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/BuildEnvironment.h"

namespace decant::services::settings {

std::string TermsUrl() {
    return BuildEnvironment().Get("terms_url", "https://decant.example/terms");
}

std::string PrivacyUrl() {
    return BuildEnvironment().Get("privacy_url", "https://decant.example/privacy");
}

std::string SupportMail() {
    return BuildEnvironment().Get("support_mail", "support@decant.example");
}

std::string StorePageUrl() {
    return BuildEnvironment().Get("store_url", "https://decant.example/store");
}

std::string SelectedBackgroundSprite(const std::vector<common::TubeBack>* shopBackgrounds) {
    if (!shopBackgrounds || shopBackgrounds->empty()) return {};
    int index = store::Prefs::GetInt(common::keys::Selected_Back, 0);
    if (index < 0 || index >= static_cast<int>(shopBackgrounds->size())) {
        engine::Log::Warning("Selected_Back " + std::to_string(index) + " is outside the " +
                             std::to_string(shopBackgrounds->size()) + " backgrounds; the first is shown");
        // Only the local index is corrected: the stored choice stays as it was, so a later call
        // with the same list warns again.
        index = 0;
    }
    // The picture's name as the board paints it: "background:<name>" (a name with its kind already kept).
    const std::string& name = (*shopBackgrounds)[static_cast<std::size_t>(index)].prefabSprite;
    // A prefabSprite of "forest" becomes "background:forest", "color:blue" is returned unchanged,
    // and an empty name stays empty instead of becoming a bare prefix.
    if (name.empty() || name.find(':') != std::string::npos) return name;
    return "background:" + name;
}

}  // namespace decant::services::settings
