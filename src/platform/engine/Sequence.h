#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "platform/port/Coroutine.h"

namespace decant::engine {

class Component;
struct SequenceState;

// What a suspended sequence waits for.
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Child };

// A timed sequence: a coroutine that returns Sequence and awaits Wait(seconds), NextFrame() or
// EndOfFrame(). It does nothing until a component starts it with StartSequence; the part before the
// first co_await then runs inside that call.
class Sequence {
  public:
    struct promise_type {
        std::shared_ptr<SequenceState> state;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // nothing may throw through a frame
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Shared between the scheduler and the handles given out; the coroutine frame is owned by the scheduler.
struct SequenceState {
    Sequence::Handle handle;
    Component* owner = nullptr;
    bool done = false;
    bool running = false;  // inside resume()
    bool stopRequested = false;
    WaitKind waitKind = WaitKind::None;
    double wakeTime = 0;                   // Seconds: scaled time; RealSeconds: unscaled time
    std::uint64_t suspendedFrame = 0;      // the frame in which it last suspended
    std::shared_ptr<SequenceState> child;  // WaitKind::Child
};

// A started sequence. Stopping it ends it; a stopped or finished sequence answers done().
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool done() const { return !state_ || state_->done; }
    void Stop();
    bool valid() const { return state_ != nullptr; }
    const std::shared_ptr<SequenceState>& state() const { return state_; }
    friend bool operator==(const SequenceHandle& a, const SequenceHandle& b) { return a.state_ == b.state_; }

    // co_await handle: waits until that sequence has ended.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<SequenceState> state_;
};

// Awaitables.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose scaled time is at least the time now + seconds (never the same frame).
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// The same in unscaled time: runs on while the time scale is 0.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
// Resumes after the Update of the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
// Resumes after the current frame has been drawn.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

}  // namespace decant::engine
