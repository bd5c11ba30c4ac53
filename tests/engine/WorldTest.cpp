/*
 * Drives a World frame by frame and checks what its parts do and in which order: component hooks,
 * sequences, timed calls, destruction, scene loads, transforms, UI presses and collider hits. Most
 * tests build a few objects, call Frame with the fixed step, and compare a log or counter with the
 * expected result. Recorder logs hooks and Stepper supplies sequences and callbacks, both as
 * components on world objects. The step is a sixtieth of a second, so the frame counts follow from
 * the seconds: 0.5 s is 30 frames at normal speed.
 */
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/FrameRunner.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UI.h"

namespace decant::engine {
namespace {

using testsupport::kStep;

// Records every hook it sees into a shared log.
struct Recorder : Component {
    // While this is null the hooks log nothing, so a recorder wired after AddComponent misses the
    // hooks that ran inside that call.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Say(const std::string& what) {
        if (log) log->push_back(tag + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void OnDisable() override { Say("OnDisable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct Stepper : Component {
    std::vector<std::string> log;
    int ticks = 0;
    Sequence Waits(double seconds) {
        log.push_back("before");
        co_await Wait(seconds);
        log.push_back("after");
    }
    // Never finishes by itself. The first tick comes inside StartSequence and one more follows per
    // frame, so two frames leave ticks at 3.
    Sequence Frames() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Sequence EndFrames(std::vector<std::string>* order) {
        order->push_back("first");
        co_await EndOfFrame();
        order->push_back("end-of-frame");
    }
    void Ping() { log.push_back("ping"); }
    void Pong() { log.push_back("pong"); }
};

TEST(World, HooksRunInFrameOrder) {
    World world;
    std::vector<std::string> log;
    // Between BeginBuild and EndBuild the new component does not wake, which leaves room to set
    // log and tag before Awake reports.
    world.BeginBuild();
    auto* r = world.CreateObject("a")->AddComponent<Recorder>();
    r->log = &log;  // wired before Awake, as a scene builder does
    r->tag = "a";
    world.EndBuild();
    world.onRender = [&] { log.push_back("render"); };
    world.Frame(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                             "render"}));
}

TEST(World, SequenceFirstPartRunsInsideStartCall) {
    World world;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    s->StartSequence(s->Waits(0.5));
    // No frame has been run: StartSequence itself ran the body up to its first co_await.
    EXPECT_EQ(s->log, (std::vector<std::string>{"before"}));
}

TEST(World, WaitFollowsTimeScaleAndEndsOnTheExpectedFrame) {
    struct Case {
        float scale;
        double wait;
        int framesUntilDone;
        int framesBefore =
            0;  // frames at the scale before the wait starts: the game clock behind the real one
    };
    // Frames are wait / (scale / 60): 0.5 s at scale 0.5 takes 60, 0.15 s at scale 1 takes 9. The
    // last two cases first run 30 frames, which puts the game clock at 0.25 s or 1 s while the
    // real one stands at 0.5 s, so a wait that mixed the clocks would end on the wrong frame.
    for (Case c : {Case{1.0f, 0.5, 30}, Case{0.5f, 0.5, 60}, Case{2.0f, 0.5, 15}, Case{1.0f, 0.15, 9},
                   Case{0.5f, 0.5, 60, 30}, Case{2.0f, 0.5, 15, 30}}) {
        World world;
        world.time().timeScale = c.scale;
        for (int i = 0; i < c.framesBefore; ++i)
            world.Frame(kStep);
        auto* s = world.CreateObject("s")->AddComponent<Stepper>();
        s->StartSequence(s->Waits(c.wait));
        int frames = 0;
        // The log reaches two entries when the wait ends; the limit of 1000 turns a wait that
        // never ends into a failure rather than a hang.
        while (s->log.size() < 2 && frames < 1000) {
            world.Frame(kStep);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDone) << "scale " << c.scale << " wait " << c.wait;
    }
}

// A wait started inside a frame (from Update) counts from that frame's time: it never ends in the frame that
// started it, and a wait of n steps ends n frames later.
TEST(World, WaitStartedInsideAFrameEndsInALaterFrame) {
    struct StartsInUpdate : Stepper {
        double seconds = 0;
        int startFrame = 3;
        long long frame = 0;
        // Stays -1 if the wait never ends, which cannot match the expected frame.
        long long doneFrame = -1;
        void Update() override {
            if (++frame == startFrame) StartSequence(Run());
        }
        Sequence Run() {
            co_await Wait(seconds);
            // The expected numbers need Update to have counted the current frame before the wait
            // resumes in it: a wait begun in frame 3 and ending one frame later must read 4 here.
            doneFrame = frame;
        }
    };
    struct Case {
        double wait;
        int framesLater;
    };
    // Waits shorter than a step, and even a zero wait, still cost one frame. The longest case ends
    // in frame 3 + 30 = 33, well within the 60 frames run.
    for (Case c : {Case{0.001, 1}, Case{kStep, 1}, Case{0.5, 30}, Case{0.0, 1}}) {
        SCOPED_TRACE(c.wait);
        World world;
        auto* s = world.CreateObject("s")->AddComponent<StartsInUpdate>();
        s->seconds = c.wait;
        for (int i = 0; i < 60; ++i)
            world.Frame(kStep);
        EXPECT_EQ(s->doneFrame, s->startFrame + c.framesLater);
    }
}

TEST(World, TimeScaleZeroHoldsScaledWaits) {
    World world;
    world.time().timeScale = 0;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    s->StartSequence(s->Waits(0.1));
    for (int i = 0; i < 100; ++i)
        world.Frame(kStep);
    EXPECT_EQ(s->log.size(), 1u);
    // The unscaled clock keeps running at scale zero, here to about 1.67 s, which shows that the
    // frames did pass while the wait stood still.
    EXPECT_NEAR(world.time().unscaledTime, 100 * kStep, 1e-9);
}

TEST(World, EndOfFrameResumesAfterRender) {
    World world;
    std::vector<std::string> order;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    world.onRender = [&] { order.push_back("render"); };
    s->StartSequence(s->EndFrames(&order));
    world.Frame(kStep);
    // "first" is logged by StartSequence before the frame begins; the rest of the sequence has to
    // wait until onRender has returned.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "render", "end-of-frame"}));
}

// Runs the same check for both ways an object can leave play; a handle must report done after
// either one.
TEST(World, DestructionAndDeactivationEndSequences) {
    for (bool destroy : {true, false}) {
        World world;
        GameObject* o = world.CreateObject("s");
        auto* s = o->AddComponent<Stepper>();
        SequenceHandle h = s->StartSequence(s->Frames());
        world.Frame(kStep);
        world.Frame(kStep);
        EXPECT_EQ(s->ticks, 3);
        if (destroy) {
            world.Destroy(o);
        } else {
            o->SetActive(false);
        }
        // Destroy only marks the object, so this frame is needed before the handle can be checked
        // in both cases.
        world.Frame(kStep);
        EXPECT_TRUE(h.done());
        if (!destroy) {
            o->SetActive(true);
            world.Frame(kStep);
            EXPECT_EQ(s->ticks, 3) << "a stopped sequence stays stopped";
        }
    }
}

TEST(World, StoppedHandleEndsOnlyThatSequence) {
    World world;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    SequenceHandle a = s->StartSequence(s->Frames());
    SequenceHandle b = s->StartSequence(s->Waits(1));
    a.Stop();
    // The one-second wait takes 60 frames; the 61st is a spare.
    for (int i = 0; i < 61; ++i)
        world.Frame(kStep);
    EXPECT_TRUE(a.done());
    EXPECT_EQ(s->log.back(), "after");
    // Both ways of ending count: one sequence was stopped through its handle and the other ran to
    // its end.
    EXPECT_EQ(world.runningSequenceCount(), 0u);
}

TEST(World, CancelInvokeCancelsOnlyThatMember) {
    World world;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    // Due at the same moment as the first Pong, so a cancel that hit the wrong member would show
    // in the log.
    s->Invoke(&Stepper::Ping, 0.1);
    s->InvokeRepeating(&Stepper::Pong, 0.1, 0.1);
    EXPECT_TRUE(s->IsInvoking(&Stepper::Ping));
    s->CancelInvoke(&Stepper::Ping);
    EXPECT_FALSE(s->IsInvoking(&Stepper::Ping));
    for (int i = 0; i < 24; ++i)
        world.Frame(kStep);  // 0.4 s
    // Pong falls due at 0.1, 0.2, 0.3 and 0.4 s, which are frames 6, 12, 18 and 24; the last one
    // lands on the final frame of the loop.
    EXPECT_EQ(s->log, (std::vector<std::string>{"pong", "pong", "pong", "pong"}));
    s->CancelInvoke(&Stepper::Pong);
    for (int i = 0; i < 24; ++i)
        world.Frame(kStep);
    EXPECT_EQ(s->log.size(), 4u);
}

TEST(World, DestroyHappensAtFrameEndChildrenFirst) {
    World world;
    std::vector<std::string> log;
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", &parent->transform());
    auto* rp = parent->AddComponent<Recorder>();
    rp->log = &log;
    rp->tag = "parent";
    auto* rc = child->AddComponent<Recorder>();
    rc->log = &log;
    rc->tag = "child";
    Weak<GameObject> weakChild(child);
    // Lets the start and the first updates pass, so that after the clear the log holds just what
    // destruction causes.
    world.Frame(kStep);
    log.clear();
    world.Destroy(parent);
    EXPECT_TRUE(weakChild);  // still there until the frame ends
    world.Frame(kStep);
    EXPECT_FALSE(weakChild);
    // A marked object gets no more per-frame hooks; it goes at the frame's end, children first.
    std::vector<std::string> expected{"child:OnDisable", "child:OnDestroy", "parent:OnDisable",
                                      "parent:OnDestroy"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.Find("child"), nullptr);
}

// Scene 0 holds "zero", scene 1 "one"; `builtOne` counts the builds of scene 1.
void RegisterTwoScenes(World& world, int& builtOne) {
    world.RegisterScene(0, [](World& w) { w.CreateObject("zero"); });
    // Holds a reference to the caller's counter, so the counter must live as long as this scene
    // can still be built.
    world.RegisterScene(1, [&builtOne](World& w) {
        ++builtOne;
        w.CreateObject("one");
    });
}

TEST(World, SceneLoadKeepsSurvivorsAndReplacesTheRest) {
    World world;
    int builtOne = 0;
    RegisterTwoScenes(world, builtOne);
    world.LoadSceneNow(0);
    GameObject* keeper = world.CreateObject("keeper");
    world.CreateObject("keeperChild", &keeper->transform());
    // Only the parent is marked; its child survives the load along with it.
    world.DontDestroyOnLoad(keeper);
    world.LoadScene(1);
    EXPECT_NE(world.Find("zero"), nullptr);  // replaced only at the end of the frame
    world.Frame(kStep);
    EXPECT_EQ(world.Find("zero"), nullptr);
    EXPECT_NE(world.Find("one"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("keeperChild"), nullptr);
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_EQ(builtOne, 1);
}

// Unloading leaves the survivors, drops the load still to come, and builds nothing.
TEST(World, UnloadSceneKeepsSurvivorsAndDropsAPendingLoad) {
    World world;
    int builtOne = 0;
    RegisterTwoScenes(world, builtOne);
    world.LoadSceneNow(0);
    world.DontDestroyOnLoad(world.CreateObject("keeper"));
    world.LoadScene(1);
    world.UnloadScene();
    // Holds without a frame in between: unlike LoadScene, UnloadScene takes effect at once.
    EXPECT_EQ(world.Find("zero"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    world.Frame(kStep);
    // A frame has passed, the point at which the pending load would have built scene 1.
    EXPECT_EQ(builtOne, 0);
    EXPECT_EQ(world.activeScene(), -1);
    // The registered scenes outlast the unload, so a later load works as usual.
    world.LoadSceneNow(1);
    EXPECT_NE(world.Find("one"), nullptr);
}

// Starts come in creation order: a component that an earlier one's Start enables starts in the same frame
// when it was made later, in the next frame when it was made earlier; a started component that is disabled
// gets no updates until it is enabled again.
struct Enabler : Recorder {
    Component* enables = nullptr;
    void Start() override {
        // The override replaces the logging Start, so it has to be called by hand for the tag to
        // appear in the log.
        Recorder::Start();
        if (enables) enables->setEnabled(true);
    }
};

TEST(World, StartsFollowCreationOrderWhenOneEnablesAnother) {
    World world;
    std::vector<std::string> log;
    // The log is wired before setEnabled, so making a disabled component records its OnDisable;
    // the clear further down removes such entries before the frames under test.
    auto make = [&](const char* tag, bool enabled) {
        auto* c = world.CreateObject(tag)->AddComponent<Enabler>();
        c->log = &log;
        c->tag = tag;
        c->setEnabled(enabled);
        return c;
    };
    Enabler* before = make("before", false);
    Enabler* middle = make("middle", true);
    Enabler* after = make("after", false);
    middle->enables = after;
    after->enables = before;
    log.clear();
    world.Frame(kStep);
    // The turn to start passes from middle to after, which was made later and so still starts in
    // this frame. Its Start then enables before, whose turn has already gone by: it gets OnEnable
    // now, but no Start and no updates yet.
    EXPECT_EQ(log, (std::vector<std::string>{"middle:Start", "after:OnEnable", "after:Start",
                                             "before:OnEnable", "middle:Update", "after:Update",
                                             "middle:LateUpdate", "after:LateUpdate"}));
    log.clear();
    middle->setEnabled(false);
    world.Frame(kStep);
    // Now before starts and updates ahead of after, in creation order. Middle was started earlier
    // but gets no updates while disabled, and after does not start a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"middle:OnDisable", "before:Start", "before:Update",
                                             "after:Update", "before:LateUpdate", "after:LateUpdate"}));
}

TEST(World, AsyncLoadIsDoneWithinTwoFrames) {
    World world;
    world.RegisterScene(0, [](World& w) { w.CreateObject("zero"); });
    world.RegisterScene(2, [](World& w) { w.CreateObject("two"); });
    world.LoadSceneNow(0);
    auto op = world.LoadSceneAsync(2);
    world.Frame(kStep);
    world.Frame(kStep);
    // Looked at only after the second frame, so the load may finish in either of the two.
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(world.Find("two"), nullptr);
}

TEST(World, DeactivatedObjectWakesWhenFirstActivated) {
    World world;
    std::vector<std::string> log;
    GameObject* o = world.CreateObject("o");
    // Deactivated before the component is added, which holds Awake back; the recorder can
    // therefore be wired after AddComponent and still log it.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    r->tag = "o";
    world.Frame(kStep);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    world.Frame(kStep);
    EXPECT_EQ(log,
              (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:Start", "o:Update", "o:LateUpdate"}));
}

TEST(World, TransformsComposeAndRotateAroundAPivot) {
    World world;
    GameObject* parent = world.CreateObject("p");
    parent->transform().setLocalPosition({2, 1, 0});
    GameObject* child = world.CreateObject("c", &parent->transform());
    child->transform().setLocalPosition({1, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 3, 1e-6);
    // The child stands at (3, 1), one unit right of the pivot; a quarter turn about z takes that
    // offset from (1, 0) to (0, 1), giving (2, 2).
    child->transform().RotateAround({2, 1, 0}, {0, 0, 1}, 90);
    EXPECT_NEAR(child->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(child->transform().rotationZ(), 90, 1e-5);
    // The z part of a quaternion is the sine of half the angle: sin 45 degrees, about 0.707, for a
    // turn of 90.
    EXPECT_NEAR(child->transform().rotationQuaternionZ(), std::sin(45 * kDeg2Rad), 1e-6);
    // The same angle about the opposite axis undoes the turn and brings the child back to (3, 1).
    child->transform().RotateAround({2, 1, 0}, {0, 0, -1}, 90);
    EXPECT_NEAR(child->transform().position().y, 1, 1e-5);
}

TEST(World, PostedActionsRunInTheNextFrame) {
    World world;
    int ran = 0;
    world.Post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    world.Frame(kStep);
    EXPECT_EQ(ran, 1);
}

// A 200 x 100 button "Claim" at the centre of the design screen, on a canvas of its own.
Button* ClaimButton(World& world) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* buttonObj = world.CreateObject("Claim", &canvas->transform());
    buttonObj->transform().setLocalPosition({360, 640, 0});
    buttonObj->AddComponent<UIRect>()->size = {200, 100};
    buttonObj->AddComponent<Image>();
    return buttonObj->AddComponent<Button>();
}

// A press is delivered to the topmost UI element only.
TEST(UI, OverlaySwallowsPressesAndPointerOverUiSeesIt) {
    World world;
    Button* button = ClaimButton(world);
    // The overlay goes under the button's own canvas, as a later sibling, which puts it on top.
    Transform& canvas = *button->transform().parent();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Press and release are queued together and both handled by the one frame, so a hit makes a
    // full click.
    auto tap = [&](Vector2 p) {
        world.QueuePress(p);
        world.QueueRelease(p);
        world.Frame(kStep);
    };
    tap({360, 640});
    EXPECT_EQ(clicks, 1);
    tap({10, 10});
    EXPECT_EQ(clicks, 1);

    GameObject* overlay = world.CreateObject("Blocked", &canvas);
    overlay->transform().setLocalPosition({360, 640, 0});
    overlay->AddComponent<UIRect>()->size = {720, 1280};
    overlay->AddComponent<Image>();
    tap({360, 640});
    EXPECT_EQ(clicks, 1) << "the overlay on top swallows the press";
    // Set directly, without a queued press; (50, 50) lies on the overlay but off the button, so
    // once the overlay is hidden nothing is under the pointer.
    world.input().position = {50, 50};
    EXPECT_TRUE(UI::IsPointerOverUIObject(world));
    overlay->SetActive(false);
    EXPECT_FALSE(UI::IsPointerOverUIObject(world));
    // The overlay is already inactive here, so the button's own flag is what stops this click.
    button->interactable = false;
    tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

// While held, an interactable button shows pressed (the drawer reads it); one that is not interactable never
// does, and is never clicked.
TEST(UI, OnlyAnInteractableButtonIsHeldPressed) {
    for (bool interactable : {true, false}) {
        SCOPED_TRACE(interactable);
        World world;
        Button* button = ClaimButton(world);
        button->interactable = interactable;
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        world.QueuePress({360, 640});
        // Press and release get a frame each, so the held state in between can be observed.
        world.Frame(kStep);
        EXPECT_EQ(button->pressed(), interactable);
        world.QueueRelease({360, 640});
        world.Frame(kStep);
        EXPECT_FALSE(button->pressed());
        EXPECT_EQ(clicks, interactable ? 1 : 0);
    }
}

TEST(Physics2D, CameraAndOverlapPointFindTheColliderUnderATap) {
    World world;
    GameObject* cam = world.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 8;
    GameObject* b = world.CreateObject("bottle");
    b->transform().setPosition({-2, 1, 0});
    b->AddComponent<BoxCollider2D>()->size = {1, 3};
    Vector2 screen = camera->WorldToScreenPoint({-2, 1, 0});
    Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, -2, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    // The collider is 3 high around y = 1 and so ends at 2.5: 1 + 1.4 = 2.4 is inside, 1 + 1.6 =
    // 2.6 is outside.
    EXPECT_NE(Physics2D::OverlapPoint(world, {back.x, back.y + 1.4f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {back.x, back.y + 1.6f}), nullptr);
}

// A disabled collider takes no tap (a full bottle, a pouring one); what lies under it answers instead.
TEST(Physics2D, DisabledCollidersTakeNoTaps) {
    World world;
    GameObject* top = world.CreateObject("top");
    auto* topCollider = top->AddComponent<BoxCollider2D>();
    topCollider->size = {2, 2};
    GameObject* under = world.CreateObject("under");
    auto* underCollider = under->AddComponent<BoxCollider2D>();
    underCollider->size = {4, 4};
    // Both boxes are centred on the origin and cover this point, so disabling one at a time shows
    // which of them answers.
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), topCollider);
    topCollider->setEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), underCollider);
    underCollider->setEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), nullptr);
    underCollider->setEnabled(true);
    // The collider itself is enabled again; its inactive object alone keeps it from being found,
    // while the top one is still disabled.
    under->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), nullptr);
}

}  // namespace
}  // namespace decant::engine
