#pragma once

// A secondary analytics receiver that keeps every event the analytics facade hands it (it always does).

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/Sdks.h"

namespace decant::testsupport {

class RecordingAnalytics : public sdk::ISecondaryAnalyticsSdk {
  public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    void ReportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        events.push_back({name, parameters});
    }
    void ReportAdRevenue(const sdk::AdRevenue&) override {}

    // The events of that name, in order.
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.name == name) found.push_back(e);
        return found;
    }
    int Count(const std::string& name) const { return static_cast<int>(Named(name).size()); }
    // The first event of that name; null when there is none.
    const Event* Find(const std::string& name) const {
        for (const Event& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }

    std::vector<Event> events;
};

}  // namespace decant::testsupport
