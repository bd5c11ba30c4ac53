/*
 * Carries out a component's enabling, sequences and delayed calls, mostly by passing them to its
 * World. The World holds the shared list of delayed calls, where entries are told apart by owner
 * and key, so a component must be attached to an object before these are used.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace decant::engine {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Under an inactive object only the flag changes and no hook runs.
    if (!gameObject_->activeInHierarchy()) return;
    if (enabled_) {
        world().WakeComponent(this);
    } else if (enabledCalled_) {
        // Cleared before the hook, so OnDisable answers one OnEnable and is skipped if none was
        // delivered.
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    auto state = std::make_shared<SequenceState>();
    state->handle = sequence.Release();
    state->owner = this;
    if (!state->handle) {
        // An empty sequence gets a handle that is already done and never reaches the World.
        state->done = true;
        return SequenceHandle(state);
    }
    // Linked before the World starts it, since the first part runs inside that call.
    state->handle.promise().state = state;
    world().StartSequenceState(state);
    return SequenceHandle(state);
}

void Component::StopAllSequences() {
    world().StopSequencesOf(this);
}

void Component::ScheduleInvoke(InvokeKey key, std::function<void()> call, double delay, double period) {
    World& w = world();
    // A negative delay counts as 0, and the due time is absolute: at time 12 a delay of 3 is due
    // at 15.
    w.invokes().push_back(
        {this, std::move(key), std::move(call), w.time().time + std::max(0.0, delay), period});
}

void Component::CancelInvokeKey(const InvokeKey& key) {
    for (auto& entry : world().invokes())
        if (entry.owner == this && entry.key == key) entry.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& entry : world().invokes())
        if (entry.owner == this) entry.cancelled = true;
}

bool Component::IsInvokingKey(const InvokeKey& key) const {
    for (auto& entry : world().invokes())
        if (entry.owner == this && !entry.cancelled && entry.key == key) return true;
    return false;
}

}  // namespace decant::engine
