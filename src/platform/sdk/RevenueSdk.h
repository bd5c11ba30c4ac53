#pragma once

#include <string>

// The revenue-tracking analytics SDK: one event per token, with its revenue.
namespace decant::sdk {

struct RevenueRecord {
    explicit RevenueRecord(std::string eventToken) : token(std::move(eventToken)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
    std::string token;
    double revenue = 0;
    std::string currency;
};

class IRevenueSdk {
  public:
    virtual ~IRevenueSdk() = default;
    virtual void Track(const RevenueRecord& event) = 0;
};

}  // namespace decant::sdk
