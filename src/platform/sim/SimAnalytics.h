/*
 * Stands in for the analytics, social and revenue SDKs behind their own interfaces, so callers get
 * configured answers and a readable record of what they sent. Each class holds a SimContext by
 * reference and takes its configuration, timer and recorder from there, so the context must
 * outlive it. Apart from the social receiver, the classes keep no state of their own.
 */
#pragma once

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RevenueSdk.h"
#include "platform/sdk/SecondaryAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/sim/SimContext.h"

// The four simulated analytics receivers. Each event call becomes one line of its receiver's record.
namespace decant::sim {

class SimPrimaryAnalytics : public sdk::IAnalyticsSdk {
  public:
    explicit SimPrimaryAnalytics(SimContext& context) : context_(context) {}
    void CheckAndFixDependencies(std::function<void(sdk::DependencyStatus)> onChecked) override;
    sdk::AppHandle DefaultApp() override { return {"default"}; }
    void LogEvent(const std::string& name, const std::vector<sdk::TextParameter>& parameters) override;
    void LogEvent(const std::string& name, const std::vector<sdk::Parameter>& parameters) override;

  private:
    SimContext& context_;
};

// Tracks whether start-up succeeded and how often the app was activated; activations are counted
// here and not recorded. Init leaves a timer action that writes to this object, so the object must
// still exist when that action runs.
class SimSocial : public sdk::ISocialSdk {
  public:
    explicit SimSocial(SimContext& context) : context_(context) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) override;
    void ActivateApp() override { ++activations_; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters) override;
    int activations() const { return activations_; }

  private:
    SimContext& context_;
    // Stays false until Init's delayed action runs, and also after it when the configuration makes
    // start-up fail.
    bool initialized_ = false;
    int activations_ = 0;
};

class SimSecondaryAnalytics : public sdk::ISecondaryAnalyticsSdk {
  public:
    explicit SimSecondaryAnalytics(SimContext& context) : context_(context) {}
    void ReportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void ReportAdRevenue(const sdk::AdRevenue& revenue) override;

  private:
    SimContext& context_;
};

class SimRevenue : public sdk::IRevenueSdk {
  public:
    explicit SimRevenue(SimContext& context) : context_(context) {}
    void Track(const sdk::RevenueRecord& event) override;

  private:
    SimContext& context_;
};

// The shortest text that reads back as the same double ("0.25").
std::string NumberText(double value);

}  // namespace decant::sim
