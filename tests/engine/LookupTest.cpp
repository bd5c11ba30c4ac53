/*
 * Checks the answers a World and its objects give to lookups: whether an object is active in its
 * hierarchy, which object bears a name, and which components match a class. Activity is compared
 * with a plain walk up the parents through a long run of random changes, then observed from inside
 * the enable and disable hooks. The name and class tests set up small worlds where creation order,
 * renames, pending destruction or base classes decide the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../support/FrameRunner.h"
#include "platform/engine/World.h"

namespace decant::engine {
namespace {

using testsupport::kStep;

// What activeInHierarchy means, walked every time.
bool WalkedActive(const GameObject& o) {
    // Starts at the object itself, so one inactive object anywhere from here up to the root makes
    // the result false.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// Looks at another object's activity from inside its OnEnable and OnDisable.
struct Watcher : Component {
    // Must be set before the first OnEnable, because the hooks use it without a null check.
    GameObject* watched = nullptr;
    std::vector<bool> seen;
    void OnEnable() override { seen.push_back(watched->activeInHierarchy()); }
    void OnDisable() override { seen.push_back(watched->activeInHierarchy()); }
};

// Applies random changes to a tree and compares the reported activity with the walked one after
// each step, so a stale answer shows up at the step that caused it.
TEST(Lookup, ActivityInTheHierarchyFollowsEveryActivationReparentAndDestruction) {
    World world;
    // A fixed seed makes a failing step number reproducible.
    std::mt19937 rng(20240601);
    std::vector<GameObject*> objects;
    auto pick = [&]() -> GameObject* { return objects[rng() % objects.size()]; };
    // Object i hangs under object i / 3, which already exists: 1 and 2 under 0, 3 to 5 under 1, 9
    // to 11 under 3. That gives a tree several levels deep from the start.
    for (int i = 0; i < 12; ++i)
        objects.push_back(
            world.CreateObject("o" + std::to_string(i), i ? &objects[i / 3]->transform() : nullptr));
    for (int step = 0; step < 3000; ++step) {
        switch (rng() % 6) {
            case 0:
            case 1:
                pick()->SetActive(rng() % 2 == 0);
                break;
            case 2: {
                GameObject* child = pick();
                GameObject* parent = rng() % 5 == 0 ? nullptr : pick();
                bool cycle = false;
                // Walks up from the chosen parent; meeting the child, or having picked the child
                // as its own parent, would close a loop, so the move is skipped.
                for (Transform* t = parent ? &parent->transform() : nullptr; t; t = t->parent())
                    cycle = cycle || t == &child->transform();
                if (!cycle)
                    child->transform().SetParent(parent ? &parent->transform() : nullptr, rng() % 2 == 0);
                break;
            }
            case 3:
                if (objects.size() < 40) objects.push_back(world.CreateObject("new", &pick()->transform()));
                break;
            case 4:
                if (objects.size() > 6) {
                    world.Destroy(pick());
                    world.Frame(kStep);
                    // Destroying an object takes its descendants too, so one call can leave
                    // several stale pointers here. They are only compared with the live addresses,
                    // not followed, since their objects may be gone.
                    std::erase_if(objects, [&](GameObject* o) {
                        return std::none_of(world.objects().begin(), world.objects().end(),
                                            [&](auto& live) { return live.get() == o; });
                    });
                    // The destroyed subtree may have held nearly all the objects; refilling keeps
                    // pick() from taking a remainder by zero.
                    while (objects.size() < 4)
                        objects.push_back(world.CreateObject("root"));
                }
                break;
            default:
                world.Frame(kStep);
                break;
        }
        for (GameObject* o : objects)
            ASSERT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << o->name() << " after step " << step;
    }
}

TEST(Lookup, HooksOfAnActivationSeeTheWholeSubtreeAlreadyChanged) {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* child = world.CreateObject("child", &root->transform());
    GameObject* grandchild = world.CreateObject("grandchild", &child->transform());
    // Built, so that the watchers wake once they know what they watch.
    world.BeginBuild();
    auto* watcher = root->AddComponent<Watcher>();
    watcher->watched = grandchild;
    auto* moved = child->AddComponent<Watcher>();
    moved->watched = grandchild;
    world.EndBuild();
    root->SetActive(false);
    root->SetActive(true);
    // Moving a subtree under an inactive parent deactivates it before any OnDisable runs.
    GameObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    child->transform().SetParent(&hidden->transform());
    // Root's own watcher has three entries, for the build, the deactivation and the reactivation.
    // The move adds none, because root itself stays active.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{true, false, true}));
    // The fourth entry comes from the move: child's OnDisable already sees grandchild as inactive.
    EXPECT_EQ(moved->seen, (std::vector<bool>{true, false, true, false}));
}

TEST(Lookup, FindGivesTheOldestLiveObjectOfTheNameThroughRenamesAndDestruction) {
    World world;
    world.RegisterScene(1, [](World&) {});
    world.LoadSceneNow(1);  // the objects below belong to it
    GameObject* first = world.CreateObject("Panel");
    GameObject* second = world.CreateObject("Panel");
    GameObject* other = world.CreateObject("Other");
    EXPECT_EQ(world.Find("Panel"), first);
    // An older object renamed to a name comes before the younger ones of it.
    second->setName("Other");
    // Both second and other now bear this name; second was created earlier, so it wins although it
    // got the name later.
    EXPECT_EQ(world.Find("Other"), second);
    EXPECT_EQ(world.Find("Panel"), first);
    first->SetActive(false);
    EXPECT_EQ(world.Find("Panel"), first) << "inactive objects are found";
    world.Destroy(first);
    // No frame has run yet, so the mark alone hides the object; second no longer answers to the
    // name since its rename.
    EXPECT_EQ(world.Find("Panel"), nullptr) << "an object marked for destruction is not found";
    world.Destroy(second);
    world.Frame(kStep);
    EXPECT_EQ(world.Find("Other"), other);
    other->setName("Panel");
    EXPECT_EQ(world.Find("Panel"), other);
    EXPECT_EQ(world.Find("Other"), nullptr);
    GameObject* again = world.CreateObject("Other");
    EXPECT_EQ(world.Find("Other"), again);
    world.RegisterScene(3, [](World& w) { w.CreateObject("Fresh"); });
    world.LoadSceneNow(3);
    EXPECT_EQ(world.Find("Panel"), nullptr) << "the scene load took the old objects";
    EXPECT_NE(world.Find("Fresh"), nullptr);
}

struct Shape : Component {
    int corners = 0;
};
struct Square : Shape {};
// A component whose Component part does not start the object.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
// Tagged comes first among the bases, so the Component part lies at an offset, and a lookup has to
// adjust the pointer rather than reinterpret it.
struct TaggedSquare : Tagged, Square {};
struct Unrelated : Component {};

TEST(Lookup, ComponentsAreFoundByTheirClassOrAnyBaseOfIt) {
    World world;
    GameObject* a = world.CreateObject("a");
    auto* square = a->AddComponent<Square>();
    GameObject* b = world.CreateObject("b");
    auto* tagged = b->AddComponent<TaggedSquare>();
    tagged->corners = 4;
    // Added after tagged on the same object, so GetComponent<Shape> below must still give the
    // earlier one.
    auto* plain = b->AddComponent<Shape>();
    // Asked twice: the first answer for a class is learnt, the second comes from what was learnt.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(a->GetComponent<Shape>(), square);
        EXPECT_EQ(a->GetComponent<Square>(), square);
        EXPECT_EQ(a->GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(b->GetComponent<Shape>(), static_cast<Shape*>(tagged));
        EXPECT_EQ(b->GetComponent<Shape>()->corners, 4);
        EXPECT_EQ(b->GetComponent<Square>(), static_cast<Square*>(tagged));
        // Reading 7 through the result shows that the pointer leads to the full object and not to
        // its Component part.
        EXPECT_EQ(b->GetComponent<TaggedSquare>()->tag, 7);
        EXPECT_EQ(world.FindObjectsOfType<Shape>(),
                  (std::vector<Shape*>{square, static_cast<Shape*>(tagged), plain}));
        EXPECT_EQ(world.FindObjectOfType<TaggedSquare>(), tagged);
        EXPECT_EQ(world.FindObjectOfType<Unrelated>(), nullptr);
    }
}

}  // namespace
}  // namespace decant::engine
