#include "platform/sdk/Sdks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace decant::sdk {

namespace {
SdkSet& Current() {
    static SdkSet sdks;
    return sdks;
}

std::string Trimmed(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}
}  // namespace

const SdkSet& Installed() {
    return Current();
}

SdkSet Install(const SdkSet& sdks) {
    SdkSet previous = Current();
    Current() = sdks;
    return previous;
}

const char* PrecisionName(PrecisionType precision) {
    switch (precision) {
        case PrecisionType::Estimated:
            return "Estimated";
        case PrecisionType::PublisherProvided:
            return "PublisherProvided";
        case PrecisionType::Precise:
            return "Precise";
        default:
            return "Unknown";
    }
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        default:
            return "UnavailableOther";
    }
}

const char* RevenueAdTypeName(RevenueAdType type) {
    switch (type) {
        case RevenueAdType::Banner:
            return "banner";
        case RevenueAdType::Interstitial:
            return "interstitial";
        case RevenueAdType::Rewarded:
            return "rewarded";
        default:
            return "other";
    }
}

bool ConfigValue::BooleanValue() const {
    std::string t = Trimmed(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

double ConfigValue::DoubleValue() const {
    std::string t = Trimmed(text);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace decant::sdk
