/*
 * Keeps the one set of SDK pointers that services look up, and turns SDK enums and remote
 * configuration text into plain values. Install and Installed both work on the single static set
 * inside Current, so a reference from Installed sees every later Install. The name functions map
 * enum values to fixed strings, with a default for the rest. The ConfigValue readers trim their
 * text first and answer false or 0 when it doesn't match.
 */
#include "platform/sdk/Sdks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/port/FloatChars.h"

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

// Copies the pointers only, so each SDK object has to outlive its time in the set. Returning the
// old set is what lets ScopedSdks restore it.
SdkSet Install(const SdkSet& sdks) {
    SdkSet previous = Current();
    Current() = sdks;
    return previous;
}

const char* PrecisionName(ValuePrecision precision) {
    switch (precision) {
        case ValuePrecision::Estimated:
            return "Estimated";
        case ValuePrecision::Publisher:
            return "Publisher";
        case ValuePrecision::Exact:
            return "Exact";
        default:
            return "Unknown";
    }
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::Invalid:
            return "Invalid";
        case DependencyStatus::Missing:
            return "Missing";
        case DependencyStatus::NoPermission:
            return "NoPermission";
        case DependencyStatus::Updating:
            return "Updating";
        case DependencyStatus::UpdateRequired:
            return "UpdateRequired";
        default:
            return "Other";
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

// Case and outer blanks don't count: " Yes\n" becomes "yes" and is true.
bool ConfigValue::AsBool() const {
    std::string t = Trimmed(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

double ConfigValue::AsDouble() const {
    std::string t = Trimmed(text);
    double value = 0;
    auto [end, ec] = port::FloatFromChars(t.data(), t.data() + t.size(), value);
    // The whole trimmed text has to be the number: " 2.5 " gives 2.5, while "5px" stops early,
    // "inf" is not finite and empty text fails to parse, so each gives 0.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace decant::sdk
