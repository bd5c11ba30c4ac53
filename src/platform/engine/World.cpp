/*
 * Runs a game world one frame at a time and owns its objects, coroutines and delayed calls. New
 * components pass from AttachComponent to WakeComponent, wait in startDue_ for RunStarts, and from
 * then on are visited by RunUpdates. Destruction works in two steps: Destroy sets a flag that the
 * walks skip, and DestroyMarked later tears the objects down and clears the raw pointers to them
 * from the lists and the name index. Scene loads requested during a frame are carried out near its
 * end, after the updates and rendering. The lists may grow while callbacks run, so loops go by
 * index, by order number or over a copy.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/UI.h"

namespace decant::engine {

namespace {
// Worlds stack: each remembers the one that was current when it was made, and its destructor puts
// that one back.
World* g_current = nullptr;
// Waits are compared with this slack so that a wait of an exact number of fixed steps ends on the
// frame a person would expect, whatever the rounding of the accumulated clock.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
}

World::~World() {
    // Coroutine frames belong to the scheduler.
    for (auto& s : sequences_) {
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        // Handles that outlive the World share this state, so it has to read as finished once the
        // frame is gone. No OnDisable or OnDestroy runs in this destructor; DestroyAllObjects,
        // called beforehand, is what runs them.
        s->done = true;
    }
    sequences_.clear();
    invokes_.clear();
    // Children before parents: detach everything first so destruction order does not matter.
    for (auto& o : objects_) {
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
    }
    byName_.clear();
    objects_.clear();
    // A World that is no longer the current one leaves the pointer alone, so destroying an outer
    // World early does not displace the inner one.
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no World is current");
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

// [SECTION] Objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->scene_ = loadingScene_ >= 0 ? loadingScene_ : activeScene_;
    objects_.push_back(std::move(object));
    // Appending keeps each name's list in creation order, which is what lets Find answer the
    // oldest object.
    byName_[raw->name_].push_back(raw);
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        // A child made under an inactive parent starts inactive, so its components do not wake
        // when attached. A child of a survivor becomes a survivor too.
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
        if (parent->gameObject().scene_ == GameObject::kSurvivor) raw->scene_ = GameObject::kSurvivor;
    }
    return raw;
}

GameObject* World::Instantiate(const Template& recipe, Vector3 position, float rotationZ, Transform* parent) {
    // The open build keeps the new components asleep until the recipe has run and the root is
    // placed, so Awake already sees the final position. Inside an outer build they sleep on until
    // that one ends.
    BeginBuild();
    GameObject* root = CreateObject(recipe.name, parent);
    if (recipe.build) recipe.build(*root);
    root->transform().setPosition(position);
    root->transform().setRotationZ(rotationZ);
    UI::MarkPlaced(*root);
    EndBuild();
    return root;
}

GameObject* World::Instantiate(const Template& recipe, Transform* parent) {
    BeginBuild();
    GameObject* root = CreateObject(recipe.name, parent);
    if (recipe.build) recipe.build(*root);
    EndBuild();
    return root;
}

void World::Destroy(GameObject* object, double delay) {
    if (!object) return;
    if (delay > 0) {
        // The entry holds a weak pointer, so the object may go earlier by another way. The delay
        // counts scaled time and stands still while timeScale is 0.
        delayedDestroys_.push_back({Weak<GameObject>(object), time_.time + delay});
        return;
    }
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        // Only the flag changes here. The object stays in memory, and pointers to it stay valid,
        // until DestroyMarked runs; meanwhile Find and the updates pass over it.
        o->destroyed_ = true;
        for (Transform* c : o->transform().children())
            mark(&c->gameObject());
    };
    mark(object);
}

void World::DestroyAllObjects() {
    for (auto& o : objects_)
        o->destroyed_ = true;
    DestroyMarked();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->scene_ = GameObject::kSurvivor;
        for (Transform* c : o->transform().children())
            mark(&c->gameObject());
    };
    mark(object);
}

GameObject* World::Find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed()) return o;
    return nullptr;
}

void World::Unname(GameObject& object) {
    auto it = byName_.find(object.name_);
    if (it == byName_.end()) return;
    std::erase(it->second, &object);
    if (it->second.empty()) byName_.erase(it);
}

void World::Rename(GameObject& object, std::string name) {
    // Unname looks the object up under its present name, so it has to run before name_ changes.
    Unname(object);
    object.name_ = std::move(name);
    auto& named = byName_[object.name_];
    // Sorted by id rather than appended, so Find still answers the oldest: object 5 renamed into a
    // list of 3 and 9 goes between them.
    named.insert(std::upper_bound(named.begin(), named.end(), &object,
                                  [](const GameObject* a, const GameObject* b) { return a->id_ < b->id_; }),
                 &object);
}

void World::AttachComponent(Component* component) {
    // The order number is never reused. It is the key in startDue_ and the sort key of started_,
    // so creation order decides who starts and updates first.
    component->order_ = nextOrder_++;
    components_.push_back(component);
    if (auto* rect = ComponentAs<UIRect>(component)) UI::RegisterRect(*this, rect);
    if (onButtonAdded)
        if (auto* button = ComponentAs<Button>(component)) onButtonAdded(*button);
    if (buildDepth_ > 0) {
        pendingWake_.push_back(component);
        return;
    }
    WakeComponent(component);
}

void World::WakeComponent(Component* c) {
    // Only the first wake is held back by a build; a component that is already awake can still be
    // enabled while one is open.
    if (buildDepth_ > 0 && !c->awoken_) return;  // EndBuild wakes it
    // A component of an inactive object stays unawoken, and this method has to be called again
    // once the object becomes active.
    if (c->gameObject_->destroyed() || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have deactivated or destroyed the object.
    if (c->enabled_ && !c->enabledCalled_ && !c->gameObject_->destroyed() &&
        c->gameObject_->activeInHierarchy()) {
        // Set before the call so that a nested wake cannot run OnEnable twice. DestroyNow reads
        // the same flag to pair each OnEnable with one OnDisable.
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    // Every way to become able to start (awoken, enabled, active) passes here.
    if (!c->started_ && c->enabled_) startDue_.emplace(c->order_, c);
}

void World::EndBuild() {
    assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
    if (--buildDepth_ > 0) return;
    // Anchored before anything wakes, so components see their final places.
    UI::AnchorPending(*this);
    // Waking may build more (a component instantiating a template in Awake): take the list first.
    while (!pendingWake_.empty()) {
        // Moving the list out matters because an Instantiate inside Awake closes its own build at
        // depth 0 and wakes what it finds in pendingWake_, which must be its own components only.
        // The loop takes up whatever is still added meanwhile.
        auto pending = std::move(pendingWake_);
        pendingWake_.clear();
        for (Component* c : pending)
            WakeComponent(c);
    }
}

// [SECTION] Scenes

void World::RegisterScene(int buildIndex, SceneBuilder builder) {
    scenes_[buildIndex] = std::move(builder);
}

void World::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only noted here, so the caller's objects live on until the end of the frame. A later call
    // before then replaces the index.
    pendingScene_ = buildIndex;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        return op;  // never done, like a load that cannot start
    }
    asyncScene_ = buildIndex;
    // Frame loads only when its count is past this one: a request made during frame 10 is passed
    // over at the end of frame 10 and carried out at the end of frame 11.
    asyncRequestFrame_ = time_.frameCount;
    asyncOp_ = op;
    op->progress = 0.1f;
    return op;
}

void World::LoadSceneNow(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    PerformSceneLoad(buildIndex);
}

void World::DestroySceneObjects() {
    for (auto& o : objects_) {
        // Marking the roots is enough, since DestroyMarked spreads the mark to their children.
        // What hangs under a surviving root stays with it.
        if (!o->transform().parent() && o->scene_ != GameObject::kSurvivor) o->destroyed_ = true;
    }
    DestroyMarked();
}

void World::UnloadScene() {
    DestroySceneObjects();
    pendingScene_ = -1;
    asyncOp_.reset();
    activeScene_ = -1;
}

void World::PerformSceneLoad(int buildIndex) {
    // The old objects go before the builder runs, so names looked up while building cannot find
    // the previous scene's objects.
    DestroySceneObjects();
    activeScene_ = buildIndex;
    loadingScene_ = buildIndex;
    // The whole scene is built before any of its components wakes, so an Awake can find objects
    // the builder made later.
    BeginBuild();
    scenes_[buildIndex](*this);
    loadingScene_ = -1;
    EndBuild();
}

// [SECTION] Frame loop

void World::QueuePress(Vector2 screen) {
    pointerQueue_.push_back({PointerEvent::Press, screen});
}
void World::QueueRelease(Vector2 screen) {
    pointerQueue_.push_back({PointerEvent::Release, screen});
}
void World::QueueMove(Vector2 screen) {
    pointerQueue_.push_back({PointerEvent::Move, screen});
}

void World::QueueWheel(float notches) {
    wheelQueued_ += notches;
}

void World::SampleInput() {
    input_.pressBegan = false;
    input_.released = false;
    // Notches queued since the last frame add up, and the sum is handed out for one frame only.
    input_.wheel = wheelQueued_;
    wheelQueued_ = 0;
    // Moves are applied until the first press; a second press waits for the next frame.
    size_t used = 0;
    // Press, Release, Press queued together: the first two are taken now, leaving pressBegan and
    // released both true and held false, and the second press stays queued. After a Release, a
    // following Press also waits, so one frame never mixes the end of one press with the start of
    // another.
    for (; used < pointerQueue_.size(); ++used) {
        const PointerEvent& e = pointerQueue_[used];
        if (e.kind == PointerEvent::Press) {
            if (input_.pressBegan || input_.released) break;
            input_.pressBegan = true;
            input_.held = true;
            input_.position = input_.pressPosition = e.position;
        } else if (e.kind == PointerEvent::Release) {
            if (input_.released) break;
            input_.held = false;
            input_.released = true;
            input_.position = e.position;
        } else {
            input_.position = e.position;
        }
    }
    pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<std::ptrdiff_t>(used));
}

void World::Post(std::function<void()> action) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(action));
}

void World::Frame(double unscaledDelta) {
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // With a timeScale of 0.5, a step of 0.02 gives a deltaTime of 0.01, while the unscaled clock
    // still advances by 0.02.
    time_.deltaTime = static_cast<float>(unscaledDelta * time_.timeScale);
    time_.unscaledTime += unscaledDelta;
    time_.time += unscaledDelta * time_.timeScale;

    // 1. input (rectangles made between frames take their places first)
    UI::AnchorPending(*this);
    SampleInput();
    UI::DispatchPointer(*this);
    // 2. posted main-thread actions
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out so the actions run without the lock: an action may itself call Post without
        // deadlock, and what it posts runs in the next frame.
        actions.swap(posted_);
    }
    for (auto& a : actions)
        a();
    // 3..6
    RunStarts();
    // Starts have just run, so a component gets its Start before its first Update, within the same
    // frame. Sequences and invokes see the results of Update, and LateUpdate sees the results of
    // all three.
    RunUpdates(false);
    RunDueSequences();
    RunDueInvokes();
    RunUpdates(true);
    // 7. render
    UI::AnchorPending(*this);
    if (onRender) onRender();
    // 8. end of frame
    RunEndOfFrame();
    // 9. destruction, then a pending scene load
    for (auto& d : delayedDestroys_) {
        if (d.time <= time_.time + kTimeEpsilon) {
            if (GameObject* o = d.object.get()) Destroy(o);
            // A negative time marks the entry as spent for the sweep below, which also drops
            // entries whose object has already gone.
            d.time = -1;
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.time < 0 || !d.object; });
    DestroyMarked();
    if (asyncOp_ && time_.frameCount > asyncRequestFrame_) {
        // Taken out of the member before loading, so that a load requested by the new scene while
        // it wakes is kept and not wiped afterwards.
        auto op = std::move(asyncOp_);
        asyncOp_.reset();
        int scene = asyncScene_;
        pendingScene_ = -1;  // the newest request wins
        PerformSceneLoad(scene);
        op->progress = 1;
        op->isDone = true;
    } else if (pendingScene_ >= 0) {
        int scene = pendingScene_;
        pendingScene_ = -1;
        PerformSceneLoad(scene);
    }
    // 10. frame-end hook
    if (onFrameEnd) onFrameEnd();
}

// The components due to start, in creation order, as a walk over every component would visit them: one made
// during the walk waits for the next frame; one made due by an earlier one's Start starts in this walk when
// it comes later in the order, else in the next frame's. Most of a scene started long ago and is not visited.
void World::RunStarts() {
    // Components attached during this walk get numbers from here upwards and so fall outside it.
    const std::uint64_t end = nextOrder_;
    std::uint64_t from = 0;
    for (;;) {
        auto due = startDue_.lower_bound(from);
        if (due == startDue_.end() || due->first >= end) break;
        Component* c = due->second;
        // The walk goes on by number and not by iterator, because the entry is erased and Start
        // may add others to the map.
        from = due->first + 1;
        startDue_.erase(due);
        // The entry is already gone from the map, so a component skipped here comes back only
        // through another WakeComponent.
        if (c->started_ || !c->awoken_ || !c->enabled_ || c->gameObject_->destroyed()) continue;
        if (!c->gameObject_->activeInHierarchy()) continue;
        c->started_ = true;
        // An old component may start late, so it is sorted in: with 2, 5 and 9 started, number 7
        // goes before 9. It is in the list before Start runs and is therefore updated in this same
        // frame.
        started_.insert(
            std::upper_bound(started_.begin(), started_.end(), c->order_,
                             [](std::uint64_t order, const Component* s) { return order < s->order_; }),
            c);
        c->Start();
    }
}

// Nothing starts and nothing is torn down during the updates: the list of started components holds still.
void World::RunUpdates(bool late) {
    for (size_t i = 0; i < started_.size(); ++i) {
        Component* c = started_[i];
        // Checked at each visit, because an earlier component's update may have disabled,
        // deactivated or destroyed this one.
        if (!c->enabled_ || c->gameObject_->destroyed()) continue;
        if (!c->gameObject_->activeInHierarchy()) continue;
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
}

void World::StartSequenceState(const std::shared_ptr<SequenceState>& state) {
    sequences_.push_back(state);
    // The sequence runs at once, up to its first wait, inside the caller's call.
    ResumeSequence(state);
}

void World::ResumeSequence(const std::shared_ptr<SequenceState>& state) {
    if (state->done || !state->handle) return;
    state->waitKind = WaitKind::None;
    state->child.reset();
    // While set, RunDueSequences passes over this sequence, since resuming a coroutine that is
    // already running is undefined.
    state->running = true;
    state->handle.resume();
    state->running = false;
    // A coroutine's frame must not be destroyed while its body runs, so a stop asked for from
    // inside is honoured here, once it has suspended.
    if (state->handle.done() || state->stopRequested) {
        state->handle.destroy();
        state->handle = {};
        state->done = true;
    }
}

void World::RunDueSequences() {
    // Sequences started during the pass have already run up to their first wait and are left for
    // the next frame.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        auto state = sequences_[i];  // a copy: resuming may grow the list
        if (state->done || state->running) continue;
        bool due = false;
        switch (state->waitKind) {
            case WaitKind::NextFrame:
                due = state->suspendedFrame < time_.frameCount;
                break;
            case WaitKind::Seconds:
                // The frame test makes even a wait of zero seconds last until the next frame. The
                // slack lets a clock summed up to 0.9999995 satisfy a wake time of 1.
                due =
                    state->suspendedFrame < time_.frameCount && time_.time + kTimeEpsilon >= state->wakeTime;
                break;
            case WaitKind::RealSeconds:
                due = state->suspendedFrame < time_.frameCount &&
                      time_.unscaledTime + kTimeEpsilon >= state->wakeTime;
                break;
            case WaitKind::Child:
                // No frame test here: a parent later in the list than its child goes on in the
                // same pass in which the child ends, one earlier in the list a frame later.
                due = !state->child || state->child->done;
                break;
            default:
                break;
        }
        if (due) ResumeSequence(state);
    }
    std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return s->done; });
}

void World::RunEndOfFrame() {
    // Collected before any resumes, so a sequence that waits for the end of the frame again is not
    // resumed twice in one frame.
    std::vector<std::shared_ptr<SequenceState>> due;
    for (auto& s : sequences_)
        if (!s->done && s->waitKind == WaitKind::EndOfFrame) due.push_back(s);
    for (auto& s : due)
        ResumeSequence(s);
    std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return s->done; });
}

void World::RunDueInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].nextTime > time_.time + kTimeEpsilon) continue;
        auto call = invokes_[i].call;  // the list may grow while calling
        if (invokes_[i].period > 0) {
            // Advanced from the planned time, not from now, so lateness does not add up. Each
            // frame makes at most one call: with period 0.1, due at 1.0 and the clock at 1.35, it
            // calls once, and the next is due at 1.1.
            invokes_[i].nextTime += invokes_[i].period;
        } else {
            // Retired before the call, and erased only after the loop so that the indices hold.
            invokes_[i].cancelled = true;
        }
        call();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

void World::StopSequencesOf(Component* owner) {
    for (auto& s : sequences_) {
        if (s->owner == owner && !s->done) SequenceHandle(s).Stop();
    }
}

std::size_t World::runningSequenceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->done; }));
}

void World::DestroyMarked() {
    // Marks spread to children; roots of marked subtrees are destroyed children first.
    bool any = false;
    for (auto& o : objects_) {
        if (o->destroyed_) {
            any = true;
            break;
        }
    }
    if (!any) return;
    std::function<void(GameObject*)> spread = [&](GameObject* o) {
        o->destroyed_ = true;
        for (Transform* c : o->transform().children())
            spread(&c->gameObject());
    };
    for (auto& o : objects_)
        if (o->destroyed_) spread(o.get());
    // OnDisable/OnDestroy may mark more objects: loop until stable.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        Transform* p = o->transform().parent();
        // Only the top of each marked subtree is listed, because DestroyNow takes the children
        // down itself.
        if (!p || !p->gameObject().destroyed_) roots.push_back(o.get());
    }
    for (GameObject* r : roots)
        DestroyNow(r);
    // The torn-down objects' components leave the lists in one pass: one erase per component would make
    // unloading a scene quadratic in its size.
    const auto tornDown = [](const Component* c) { return !c->gameObject_->lifetime_; };
    std::erase_if(components_, tornDown);
    std::erase_if(pendingWake_, tornDown);
    std::erase_if(started_, tornDown);
    std::erase_if(startDue_, [&](const auto& due) { return tornDown(due.second); });
    // Out of the name index: a scene unloaded makes the index again from what stays; a few objects leave
    // their names' lists, each list once however many of its objects went.
    const auto gone = [](const GameObject* o) { return o->destroyed_ && !o->lifetime_; };
    std::vector<std::string_view> names;
    for (auto& o : objects_)
        if (gone(o.get())) names.push_back(o->name_);
    // With 3 of 5 objects gone, 6 > 5 and the index is remade; with 2 gone, only their names'
    // lists are touched. The names are views into the objects, so they must be used before the
    // objects are erased.
    const bool remake = names.size() * 2 > objects_.size();
    if (remake) {
        byName_.clear();
    } else {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (std::string_view name : names) {
            auto it = byName_.find(name);
            if (it == byName_.end()) continue;
            std::erase_if(it->second, gone);
            if (it->second.empty()) byName_.erase(it);
        }
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return gone(o.get()); });
    if (remake)
        for (auto& o : objects_)
            byName_[o->name_].push_back(o.get());
    if (std::any_of(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; })) DestroyMarked();
}

void World::DestroyNow(GameObject* object) {
    if (!object->lifetime_) return;  // already torn down
    // Each child detaches itself from this object as it is torn down, which shrinks the list and
    // ends the loop.
    while (!object->transform().children().empty()) {
        GameObject* child = &object->transform().children().back()->gameObject();
        child->destroyed_ = true;
        DestroyNow(child);
    }
    // Two passes: every component of the object gets its OnDisable, and its sequences and invokes
    // are stopped, before the first OnDestroy runs.
    for (auto& c : object->components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        StopSequencesOf(c.get());
        c->CancelInvoke();
    }
    for (auto& c : object->components_) {
        // A component that never woke gets no OnDestroy, so what Awake sets up and OnDestroy
        // undoes stay paired.
        if (c->awoken_ && !c->destroyedCalled_) {
            c->destroyedCalled_ = true;
            c->OnDestroy();
        }
    }
    if (Transform* p = object->transform().parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object->transform()));
        object->transform().parent_ = nullptr;
        object->RefreshActiveInHierarchy();
    }
    object->lifetime_.reset();  // Weak pointers see it gone from here on
}

// [SECTION] Application life

void World::Quit() {
    if (quitting_) return;
    // Set first, so a Quit called from a handler returns at once. The loop goes by index because a
    // handler may attach components.
    quitting_ = true;
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->OnApplicationQuit();
    onQuit_.Raise();
}

void World::Pause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->OnApplicationPause(paused);
    onPause_.Raise(paused);
}

}  // namespace decant::engine
