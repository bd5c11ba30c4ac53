#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/ScreenFit.h"
#include "platform/engine/SoundLog.h"

namespace decant::engine {

class Button;

// The game clock. All game timing reads this; nothing in the game reads the wall clock.
struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // seconds since start
    float deltaTime = 0;      // scaled step of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

// Pointer input in screen pixels (the 720 x 1280 design space; origin top left, y down).
struct InputState {
    bool pressBegan = false;  // a press began this frame
    bool held = false;
    bool released = false;  // the press ended this frame
    Vector2 position{};
    Vector2 pressPosition{};  // where the current press began
    float wheel = 0;          // wheel notches this frame, positive towards the user (scrolls down a list)
};

// A recipe for an object tree: builds the tree below `root`, which Instantiate creates.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class AsyncOperation {
  public:
    bool isDone = false;
    float progress = 0;
};

// The fixed step of the headless runs (the driver, the bot, the level tools), the tests and the benchmarks,
// seconds a frame.
inline constexpr double kFixedStep = 1.0 / 60.0;

// One running game: its objects, scenes, clock, input and the frame loop. One World is current at a
// time (the game's, or a test's); constructing one makes it current until it is destroyed.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    static World& Current();
    static bool HasCurrent();

    // [SECTION] Objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& recipe, Vector3 position, float rotationZ, Transform* parent);
    GameObject* Instantiate(const Template& recipe, Transform* parent = nullptr);
    // Marks the object (and its children) for destruction at the end of this frame, or of the first
    // frame `delay` seconds from now.
    void Destroy(GameObject* object, double delay = 0);
    // Keeps a root object (with its children) across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    // The first object of that name (active or not, not yet destroyed), or nullptr.
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (auto& object : objects_) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            if (auto* t = object->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (auto& object : objects_) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            for (auto& c : object->components())
                if (auto* t = ComponentAs<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Destroys every object now, survivors included (OnDisable and OnDestroy run): the end of a run,
    // before what the objects talk to goes away.
    void DestroyAllObjects();
    std::size_t liveObjectCount() const { return objects_.size(); }

    // While a build is open, Awake and OnEnable of new components wait for its end, so a scene
    // builder can wire fields before any component wakes. Builds nest.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // [SECTION] Scenes
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(int buildIndex, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    // Replaces every object not kept across loads with the new scene, at the end of this frame.
    void LoadScene(int buildIndex);
    // The same, done at the end of the next frame; the operation reports when it is done.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads at once (outside a frame: start-up and tests).
    void LoadSceneNow(int buildIndex);
    // Destroys every object not kept across loads at once and drops a load still to come, leaving no scene
    // until the next load (outside a frame: the fuzz targets put their game back this way between inputs).
    void UnloadScene();
    int activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }

    // [SECTION] Frame loop
    // Runs one frame: input, posted actions, Start, Update, sequences and delayed calls, LateUpdate,
    // render, end-of-frame sequences, destruction and scene loads, frame-end hook.
    void Frame(double unscaledDelta);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    // The front end or driver queues pointer events between frames; each frame takes at most one press.
    void QueuePress(Vector2 screen);
    void QueueRelease(Vector2 screen);
    void QueueMove(Vector2 screen);
    void QueueWheel(float notches);  // positive towards the user; taken by the next frame
    Vector2 screenSize() const { return screenSize_; }
    void setScreenSize(Vector2 size) { screenSize_ = size; }
    // The device's insets (design pixels): the interface anchored to an edge keeps clear of them.
    SafeInsets safeInsets() const { return safeInsets_; }
    void setSafeInsets(SafeInsets insets) { safeInsets_ = insets; }
    // Design pixels shown beside the design on each side (a window wider than the portrait design: a phone
    // held sideways); 0 when the design fills the width. The front end updates it as the window changes.
    float sideRoom() const { return sideRoom_; }
    void setSideRoom(float room) { sideRoom_ = room > 0 ? room : 0; }

    // Runs the action during the next frame's update. Safe from any thread.
    void Post(std::function<void()> action);

    Random& random() { return random_; }
    SoundLog& sounds() { return sounds_; }  // every sound started, for testers

    std::function<void()> onRender;    // step 7, set by the front end
    std::function<void()> onFrameEnd;  // step 10, flushes the preference store
    // Called for every button as it is added to an object, before its maker sets it up: the game gives
    // its buttons their shared behaviours here (the click sound), once, instead of in every panel.
    std::function<void(Button&)> onButtonAdded;

    // [SECTION] Application life
    void Quit();  // tells every component (OnApplicationQuit) once
    bool quitting() const { return quitting_; }
    void Pause(bool paused);  // OnApplicationPause on every component
    Event<bool>& onPause() { return onPause_; }
    Event<>& onQuit() { return onQuit_; }

    // [SECTION] Used by the engine's own parts
    void AttachComponent(Component* component);
    void StartSequenceState(const std::shared_ptr<SequenceState>& state);
    void ResumeSequence(const std::shared_ptr<SequenceState>& state);
    void StopSequencesOf(Component* owner);
    struct InvokeEntry {
        Component* owner;
        InvokeKey key;
        std::function<void()> call;
        double nextTime;
        double period;
        bool cancelled = false;
    };
    std::vector<InvokeEntry>& invokes() { return invokes_; }
    void WakeComponent(Component* c);  // Awake and OnEnable as due
    std::size_t runningSequenceCount() const;
    // The UI's memory of the current press (the pressed button, a scroll drag).
    struct UiPointer {
        Weak<GameObject> pressedButton;
        Weak<GameObject> scrolling;
        Vector2 last{};
        bool dragged = false;
        float velocity = 0;  // the drag's recent speed, design pixels per second (smoothed)
    } uiPointer;
    std::vector<Weak<GameObject>> unanchoredRects_;  // UI rectangles not yet anchored (UI::AnchorPending)

  private:
    void RunStarts();
    void RunUpdates(bool late);
    void RunDueSequences();
    void RunDueInvokes();
    void RunEndOfFrame();
    void DestroyMarked();
    void DestroyNow(GameObject* object);
    void PerformSceneLoad(int buildIndex);
    void DestroySceneObjects();
    void SampleInput();

    void Rename(GameObject& object, std::string name);
    void Unname(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The objects of each name in creation order (Find's index; destroyed ones stay until torn down).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    std::vector<Component*> components_;  // every live component, in creation order
    std::vector<Component*> pendingWake_;
    // Components that may start at the next RunStarts (woken, enabled and active when last woken), by
    // creation order.
    std::map<std::uint64_t, Component*> startDue_;
    std::uint64_t nextOrder_ = 0;
    // The started components, in creation order: the only ones the updates visit (most of a scene's
    // components sit in panels that never opened).
    std::vector<Component*> started_;
    int buildDepth_ = 0;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    std::vector<InvokeEntry> invokes_;
    struct DelayedDestroy {
        Weak<GameObject> object;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int loadingScene_ = -1;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int asyncScene_ = -1;
    std::uint64_t asyncRequestFrame_ = 0;
    std::shared_ptr<AsyncOperation> asyncOp_;
    TimeState time_;
    InputState input_;
    struct PointerEvent {
        enum Kind { Press, Release, Move } kind;
        Vector2 position;
    };
    std::vector<PointerEvent> pointerQueue_;
    float wheelQueued_ = 0;
    Vector2 screenSize_{720, 1280};
    SafeInsets safeInsets_{};
    float sideRoom_ = 0;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    Random random_;
    SoundLog sounds_;
    bool quitting_ = false;
    Event<bool> onPause_;
    Event<> onQuit_;
    World* previous_ = nullptr;
    std::uint64_t nextId_ = 1;
    friend class GameObject;
};

// The clock of the current World, for game code.
namespace Time {
inline float deltaTime() {
    return World::Current().time().deltaTime;
}
inline float unscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
inline float time() {
    return static_cast<float>(World::Current().time().time);
}
inline float unscaledTime() {
    return static_cast<float>(World::Current().time().unscaledTime);
}
inline float timeScale() {
    return World::Current().time().timeScale;
}
inline void setTimeScale(float scale) {
    World::Current().time().timeScale = scale;
}
inline std::uint64_t frameCount() {
    return World::Current().time().frameCount;
}
}  // namespace Time

// The pointer of the current World, for game code.
namespace Input {
inline bool PressBegan() {
    return World::Current().input().pressBegan;
}
inline Vector2 PointerPosition() {
    return World::Current().input().position;
}
}  // namespace Input

inline void Destroy(GameObject* object, double delay = 0) {
    World::Current().Destroy(object, delay);
}
inline GameObject* Instantiate(const Template& recipe, Vector3 position, float rotationZ, Transform* parent) {
    return World::Current().Instantiate(recipe, position, rotationZ, parent);
}
template <typename T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}

}  // namespace decant::engine
