#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace decant::engine {

// Identity of a delayed call: the member function it calls.
struct InvokeKey {
    const std::type_info* type = nullptr;
    std::string bytes;
    friend bool operator==(const InvokeKey& a, const InvokeKey& b) {
        return a.type && b.type && *a.type == *b.type && a.bytes == b.bytes;
    }
    template <typename M>
    static InvokeKey Of(M method) {
        InvokeKey key;
        key.type = &typeid(M);
        key.bytes.assign(reinterpret_cast<const char*>(&method), sizeof(M));
        return key;
    }
};

// A behaviour attached to a GameObject. The hooks are called by the World:
// Awake once, OnEnable/OnDisable as the component and its object become (in)active, Start before the
// first Update, Update and LateUpdate each frame while active and enabled, OnDestroy when destroyed.
class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    World& world() const { return gameObject_->world(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a sequence owned by this component; its first part runs before this returns.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle) { handle.Stop(); }
    void StopAllSequences();

    // Delayed calls of a member function, in scaled time. A repeat period of 0 or below calls once.
    template <typename T>
    void Invoke(void (T::*method)(), double delay) {
        ScheduleInvoke(
            InvokeKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1);
    }
    template <typename T>
    void InvokeRepeating(void (T::*method)(), double delay, double period) {
        ScheduleInvoke(
            InvokeKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, period);
    }
    template <typename T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(InvokeKey::Of(method));
    }
    void CancelInvoke();  // every delayed call of this component
    template <typename T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKey(InvokeKey::Of(method));
    }

    // The component class's number (ComponentTypeId of the class it was made as).
    std::uint32_t typeId() const { return typeId_; }

  private:
    friend class GameObject;
    friend class World;
    void ScheduleInvoke(InvokeKey key, std::function<void()> call, double delay, double period);
    void CancelInvokeKey(const InvokeKey& key);
    bool IsInvokingKey(const InvokeKey& key) const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyedCalled_ = false;
    std::uint64_t order_ = 0;  // place in the World's creation order
    std::uint32_t typeId_ = 0;
};

// Whether each component class is a T, and where its T part lies, learnt once per class from one
// dynamic_cast. The engine runs on one thread (the game's), as every lookup does.
template <typename T>
T* ComponentAs(Component* component) {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        if (!component) return nullptr;
        const std::uint32_t id = component->typeId();
        if (id == ComponentTypeId<std::remove_cv_t<T>>()) return static_cast<T*>(component);
        constexpr std::int64_t kUnknown = INT64_MAX, kNotOne = INT64_MIN;
        static std::vector<std::int64_t> offsets;
        if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
        std::int64_t& offset = offsets[id];
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(component);
            offset =
                t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(component) : kNotOne;
        }
        if (offset == kNotOne) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
}

template <typename T>
Weak<T>::Weak(T* target) : ptr_(target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        life_ = target->lifetime();
    } else {
        life_ = target->gameObject()->lifetime();
    }
}

}  // namespace decant::engine
