#pragma once

#include <string>
#include <vector>

#include "common/LevelData.h"

// The external addresses the settings panel and the rating prompt open, and the background picture both
// paint. Addresses are configuration: the build's environment settings ("terms_url", "privacy_url",
// "support_mail", "store_url"), with built-in fallbacks.
namespace decant::services::settings {

std::string TermsUrl();
std::string PrivacyUrl();
std::string SupportMail();
std::string StorePageUrl();

// The picture of the background chosen in the shop ("Selected_Back", default 0). A stored index outside
// the list is logged and the first background is used; an empty list (or none) answers an empty text.
std::string SelectedBackgroundSprite(const std::vector<common::TubeBack>* shopBackgrounds);

}  // namespace decant::services::settings
