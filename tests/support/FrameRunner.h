#pragma once

// Runs a game frame by frame at a fixed step, for tests that drive a real world or app.

#include <functional>

#include "platform/engine/World.h"

namespace decant::testsupport {

// The step the game's headless runs and the tests use, seconds.
inline constexpr double kStep = engine::kFixedStep;

// A fixture's frame runner: `frame` advances the game by the given seconds. Fixtures derive from it to get
// Frame, Frames, Seconds, Run and RunUntil over their own world.
class FrameRunner {
  public:
    using FrameFn = std::function<void(double)>;

    // `untilLimit`: how many seconds RunUntil waits when the call names no limit.
    explicit FrameRunner(FrameFn frame, double step = kStep, double untilLimit = 5);

    void Frame();
    void Frames(int n);
    // The whole number of frames nearest to `seconds`.
    void Seconds(double seconds);
    // Frames until at least `seconds` have passed.
    void Run(double seconds);
    // Frames until `done` holds (checked after each frame); false when it did not within `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, double limit);
    bool RunUntil(const std::function<bool()>& done) { return RunUntil(done, untilLimit_); }

    double frameStep() const { return step_; }

  private:
    FrameFn frame_;
    double step_;
    double untilLimit_;
};

}  // namespace decant::testsupport
