#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace decant::services {

// Forgets the class-wide state of every Singleton<T> used so far (the instance and the quitting flag).
// A test that starts a new World calls it so nothing of an earlier run is answered.
void ResetAllSingletons();

namespace detail {
// Each Singleton<T> registers its reset here on first use.
void RegisterSingletonReset(std::function<void()> reset);
}  // namespace detail

// One instance of a service per run: found or created on demand, kept across scene loads, never
// created while the application is shutting down. T names its object with `static constexpr const char*
// kTypeName` (type names from the language are mangled).
//
// Derived services put their coming-to-life work in OnAwake(), which runs only on the instance that is
// kept; a duplicate destroys its whole object instead.
template <typename T>
class Singleton : public engine::Component {
  public:
    // The instance; none while the application is quitting (and then nothing is created).
    static T* GetInstance() {
        EnsureRegistered();
        if (!engine::World::HasCurrent()) return nullptr;
        engine::World& world = engine::World::Current();
        if (IsQuitting(world)) return nullptr;
        if (T* kept = instance_.get()) return kept;
        if (T* found = world.FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        engine::GameObject* object = world.CreateObject(T::kTypeName);
        T* made = object->AddComponent<T>();
        // Awake may not have run yet (inside a scene build); the instance is this one either way.
        instance_ = made;
        return made;
    }

    // The instance if there is one alive, without creating one.
    static T* PeekInstance() {
        EnsureRegistered();
        return instance_.get();
    }

    // Forgets the instance and the quitting flag (tests).
    static void ResetClassState() {
        instance_ = engine::Weak<T>();
        m_applicationIsQuitting = false;
        quitWitness_ = engine::Weak<engine::GameObject>();
    }

    void Awake() final {
        EnsureRegistered();
        T* self = static_cast<T*>(this);
        T* kept = instance_.get();
        if (!kept) {
            instance_ = self;
            kept = self;
        }
        if (kept != self) {
            engine::Log::Info(std::string(T::kTypeName) + ": a second instance destroys itself");
            world().Destroy(gameObject());
            return;
        }
        world().DontDestroyOnLoad(gameObject());
        OnAwake();
    }

    void OnApplicationQuit() override {
        m_applicationIsQuitting = true;
        quitWitness_ = gameObject();
        OnServiceQuit();
    }

  protected:
    virtual void OnAwake() {}
    virtual void OnServiceQuit() {}
    bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

  private:
    // Quitting is known from this service's own notification (while the world that sent it lives) or
    // from the world itself.
    static bool IsQuitting(const engine::World& world) {
        if (world.quitting()) return true;
        return m_applicationIsQuitting && static_cast<bool>(quitWitness_);
    }
    static void EnsureRegistered() {
        if (registered_) return;
        registered_ = true;
        detail::RegisterSingletonReset([] { ResetClassState(); });
    }

    static inline engine::Weak<T> instance_;
    static inline bool m_applicationIsQuitting = false;
    static inline engine::Weak<engine::GameObject> quitWitness_;
    static inline bool registered_ = false;
};

}  // namespace decant::services
