/*
 * Checks when a self-creating component is made, found, kept and refused, using a probe that
 * counts its OnAwake calls. Scene loads and destruction finish inside a frame, so the tests step
 * frames by hand before they look at the world. ServiceTest clears the services around each test,
 * which is why a probe left by one cannot be answered in the next.
 */
#include "services/Singleton.h"

#include "ServiceTestSupport.h"

namespace decant::services {
namespace {

using testing::kStep;

struct Probe : Singleton<Probe> {
    static constexpr const char* kTypeName = "Probe";
    int awakened = 0;
    void OnAwake() override { ++awakened; }
};

class SingletonTest : public testing::ServiceTest {};

TEST_F(SingletonTest, GetInstanceWithNoneAnywhereCreatesOneNamedAfterTheType) {
    Probe* p = Probe::GetInstance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->name(), "Probe");
    EXPECT_EQ(p->awakened, 1);
    EXPECT_EQ(Probe::GetInstance(), p);
    EXPECT_EQ(p->gameObject()->scene(), engine::GameObject::kSurvivor);
}

TEST_F(SingletonTest, ASecondInstanceInALaterSceneDestroysItselfAndTheFirstSurvives) {
    world.RegisterScene(0, [](engine::World& w) { w.CreateObject("services")->AddComponent<Probe>(); });
    world.RegisterScene(1, [](engine::World& w) {
        w.CreateObject("services again")->AddComponent<Probe>();
        w.CreateObject("scenery");
    });
    world.LoadSceneNow(0);
    Probe* first = Probe::GetInstance();
    ASSERT_NE(first, nullptr);
    world.LoadScene(1);
    world.Frame(kStep);  // load at the end of this frame
    world.Frame(kStep);  // the duplicate's destruction is done by now
    EXPECT_EQ(world.Find("services again"), nullptr);
    EXPECT_NE(world.Find("scenery"), nullptr);
    EXPECT_EQ(Probe::GetInstance(), first);
    EXPECT_EQ(first->awakened, 1);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SingletonTest, DuringShutdownGetInstanceAnswersNoneAndCreatesNothing) {
    Probe* p = Probe::GetInstance();
    ASSERT_NE(p, nullptr);
    world.Quit();
    world.Destroy(p->gameObject());
    world.Frame(kStep);
    // Counted after the frame that finishes the destruction, so the comparison below sees only
    // what GetInstance itself adds.
    std::size_t before = world.liveObjectCount();
    EXPECT_EQ(Probe::GetInstance(), nullptr);
    EXPECT_EQ(world.liveObjectCount(), before);
}

TEST_F(SingletonTest, AnInstanceFromAnEndedWorldIsNotAnswered) {
    {
        // The newer world is the one GetInstance uses here. Leaving the scope ends it while the
        // fixture's world lives on.
        engine::World other;
        ASSERT_NE(Probe::GetInstance(), nullptr);
        other.Quit();
        EXPECT_EQ(Probe::GetInstance(), nullptr);
    }
    // The next world (the fixture's) gets a fresh instance, not the dead one and not "quitting".
    Probe* fresh = Probe::GetInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->world(), &world);
}

}  // namespace
}  // namespace decant::services
