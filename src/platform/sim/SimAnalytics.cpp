/*
 * Turns SDK calls into entries of the context's recorder: a reported event has its parameters
 * flattened to text pairs and is filed under its receiver's name ("primary", "social", "secondary"
 * or "revenue"). Numbers pass through NumberText first, so the record holds plain text. The two
 * setup calls record nothing; they take their outcome from the configuration and hand it to the
 * context's timer, which calls back after the configured latency.
 */
#include "platform/sim/SimAnalytics.h"

#include <charconv>

#include "platform/port/FloatChars.h"

namespace decant::sim {

// The characters up to end are not zero-terminated, so the string is built from the two pointers.
// A failed conversion gives "0".
std::string NumberText(double value) {
    char text[64];
    auto [end, ec] = port::FloatToChars(text, text + sizeof text, value);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

void SimPrimaryAnalytics::CheckAndFixDependencies(std::function<void(sdk::DependencyStatus)> onChecked) {
    sdk::DependencyStatus status = context_.config.dependencyStatus;
    // The answer continues on the main thread, in a later frame.
    context_.After(context_.config.dependencyLatency,
                   [onChecked = std::move(onChecked), status] { onChecked(status); });
}

void SimPrimaryAnalytics::LogEvent(const std::string& name,
                                   const std::vector<sdk::TextParameter>& parameters) {
    TextPairs params;
    for (const auto& p : parameters)
        params.emplace_back(p.name, p.value);
    context_.recorder.Record("primary", name, params);
}

void SimPrimaryAnalytics::LogEvent(const std::string& name, const std::vector<sdk::Parameter>& parameters) {
    TextPairs params;
    // The text is used when no number is set; a number of 0 counts as set and gives "0".
    for (const auto& p : parameters)
        params.emplace_back(p.name, p.number ? NumberText(*p.number) : p.text);
    context_.recorder.Record("primary", name, params);
}

void SimSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onGameShown*/) {
    bool succeeds = context_.config.socialInitSucceeds;
    context_.After(context_.config.socialLatency,
                   [this, succeeds, onInitComplete = std::move(onInitComplete)] {
                       // Set before the callback, so that a callback asking IsInitialized() sees
                       // the result. The callback receives no outcome and runs after a failed
                       // start too.
                       initialized_ = succeeds;
                       if (onInitComplete) onInitComplete();
                   });
}

void SimSocial::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters) {
    TextPairs params(parameters.begin(), parameters.end());
    // Follows the map's entries, which come in key order. Without a value the pair is left out,
    // while a value of 0 is recorded.
    if (valueToSum) params.emplace_back("_valueToSum", NumberText(*valueToSum));
    context_.recorder.Record("social", name, params);
}

void SimSecondaryAnalytics::ReportEvent(const std::string& name,
                                        const std::map<std::string, std::string>& parameters) {
    context_.recorder.Record("secondary", name, TextPairs(parameters.begin(), parameters.end()));
}

void SimSecondaryAnalytics::ReportAdRevenue(const sdk::AdRevenue& revenue) {
    TextPairs params = {{"amount", NumberText(revenue.amount)},
                        {"currency", revenue.currency},
                        {"ad_type", sdk::RevenueAdTypeName(revenue.adType)},
                        {"ad_network", revenue.adNetwork},
                        {"ad_unit_id", revenue.adUnitId}};
    context_.recorder.Record("secondary", "ad_revenue", params);
}

void SimRevenue::Track(const sdk::RevenueRecord& event) {
    context_.recorder.Record("revenue", event.token,
                             {{"revenue", NumberText(event.revenue)}, {"currency", event.currency}});
}

}  // namespace decant::sim
