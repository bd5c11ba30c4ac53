#include "FrameRunner.h"

#include <cmath>
#include <utility>

namespace decant::testsupport {

FrameRunner::FrameRunner(FrameFn frame, double step, double untilLimit)
    : frame_(std::move(frame)), step_(step), untilLimit_(untilLimit) {}

void FrameRunner::Frame() {
    frame_(step_);
}

void FrameRunner::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void FrameRunner::Seconds(double seconds) {
    Frames(static_cast<int>(seconds / step_ + 0.5));
}

// The small margin keeps a whole number of steps from gaining a frame by rounding.
void FrameRunner::Run(double seconds) {
    Frames(static_cast<int>(std::ceil(seconds / step_ - 1e-9)));
}

bool FrameRunner::RunUntil(const std::function<bool()>& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit / step_); ++i) {
        Frame();
        if (done()) return true;
    }
    return false;
}

}  // namespace decant::testsupport
