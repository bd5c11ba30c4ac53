/*
 * Keeps the reset callbacks in a function-local static, so the list exists whenever a first
 * registration comes, and runs them in registration order.
 */
#include "services/Singleton.h"

namespace decant::services {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void detail::RegisterSingletonReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetAllSingletons() {
    for (auto& reset : Resets())
        reset();
}

}  // namespace decant::services
