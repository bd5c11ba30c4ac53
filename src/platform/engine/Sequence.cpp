/*
 * Records in a suspending coroutine's SequenceState what it waits for, since which frame and until
 * what time, and ends a started sequence on request.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/World.h"

namespace decant::engine {

namespace {
void Suspend(std::coroutine_handle<Sequence::promise_type> h, WaitKind kind, double seconds) {
    World& w = World::Current();
    auto& state = h.promise().state;
    state->waitKind = kind;
    state->suspendedFrame = w.time().frameCount;
    if (kind == WaitKind::Seconds) state->wakeTime = w.time().time + seconds;
    if (kind == WaitKind::RealSeconds) state->wakeTime = w.time().unscaledTime + seconds;
}
}  // namespace

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    Suspend(h, kind, seconds);
}

void SequenceHandle::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    Suspend(h, WaitKind::Child, 0);
    // await_ready() has already passed over empty and finished handles, so an awaited state_ is
    // non-null here.
    h.promise().state->child = state_;
}

void SequenceHandle::Stop() {
    if (!state_ || state_->done) return;
    // A coroutine frame must not be destroyed while it is executing, so here the request is only
    // noted.
    if (state_->running) {
        state_->stopRequested = true;  // ended by the scheduler as soon as it suspends
        return;
    }
    // Set before destroy(): destructors of the frame's locals may call Stop() again, which then
    // returns early.
    state_->done = true;
    if (state_->handle) {
        state_->handle.destroy();
        state_->handle = {};
    }
}

}  // namespace decant::engine
