/*
 * Keeps scheduled actions in a list; each Update takes out those that have come due and runs them
 * by due time, ties in scheduling order.
 */
#include "platform/sim/SimClock.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace decant::sim {

void SimClock::After(double seconds, std::function<void()> action) {
    double now = gameObject()->world().time().unscaledTime;
    entries_.push_back({now + std::max(0.0, seconds), next_++, std::move(action)});
}

void SimClock::Update() {
    const double now = world().time().unscaledTime + 1e-6;
    std::vector<Entry> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Run after the due entries have left the list, since an action may call After and grow
    // entries_.
    for (auto& e : due)
        e.action();
}

}  // namespace decant::sim
