#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace decant::sim {

// The simulated SDKs' timer: runs actions after a number of seconds of the game clock (unscaled, so a
// paused game still gets its answers), in the Update of a frame, never inside the call that schedules.
class SimClock : public engine::Component {
  public:
    void After(double seconds, std::function<void()> action);
    void Update() override;
    std::size_t pending() const { return entries_.size(); }

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Entry> entries_;
    std::uint64_t next_ = 0;
};

}  // namespace decant::sim
