/*
 * Declares the interface that takes named events with text parameters and ad revenue records,
 * along with the record itself and the text names of its ad types.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

// The secondary analytics SDK: events and ad revenue reports.
namespace decant::sdk {

enum class RevenueAdType { Banner, Interstitial, Rewarded, Other };
const char* RevenueAdTypeName(RevenueAdType type);

struct AdRevenue {
    double amount = 0;
    std::string currency;
    RevenueAdType adType = RevenueAdType::Other;
    std::string adNetwork;
    std::string adUnitId;
    // Unset means the detail was not given, which stays distinct from an empty string.
    std::optional<std::string> adUnitName, placement, precision, payload;
};

class ISecondaryAnalyticsSdk {
  public:
    virtual ~ISecondaryAnalyticsSdk() = default;
    virtual void ReportEvent(const std::string& name,
                             const std::map<std::string, std::string>& parameters) = 0;
    virtual void ReportAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace decant::sdk
