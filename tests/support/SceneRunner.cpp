/*
 * Finds scene objects by name, reads their state and queues presses for the frame that follows.
 * The world is fetched through world_ at each use, and no object pointer is kept between calls.
 * TapNamed and Click both take their point from ShownCentreOf, so a hidden object gets no press
 * and no frame runs.
 */
#include "SceneRunner.h"

#include <utility>
#include <vector>

#include "platform/engine/UI.h"

namespace decant::testsupport {

void DestroyRoots(engine::World& world) {
    // Gathered first, so the walk over world.objects() has ended before the first Destroy.
    std::vector<engine::GameObject*> roots;
    for (const auto& o : world.objects())
        if (!o->transform().parent()) roots.push_back(o.get());
    for (engine::GameObject* o : roots)
        world.Destroy(o);
}

SceneRunner::SceneRunner(WorldFn world, double step, double untilLimit)
    : FrameRunner([this](double dt) { world_().Frame(dt); }, step, untilLimit), world_(std::move(world)) {}

SceneRunner::SceneRunner(WorldFn world, FrameFn frame, double step, double untilLimit)
    : FrameRunner(std::move(frame), step, untilLimit), world_(std::move(world)) {}

bool SceneRunner::Shown(const std::string& name) const {
    engine::GameObject* o = world_().Find(name);
    return o && o->activeInHierarchy();
}

std::string SceneRunner::TextOf(const std::string& name) const {
    engine::GameObject* o = world_().Find(name);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string("<none>");
}

std::optional<engine::Vector2> SceneRunner::CentreOf(const std::string& name) const {
    engine::GameObject* o = world_().Find(name);
    auto* rect = o ? o->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->Center();
}

std::optional<engine::Vector2> SceneRunner::ShownCentreOf(const std::string& name) const {
    if (!Shown(name)) return std::nullopt;
    return CentreOf(name);
}

void SceneRunner::TapAt(engine::Vector2 screen) {
    world_().QueuePress(screen);
    world_().QueueRelease(screen);
    Frame();
}

bool SceneRunner::TapNamed(const std::string& name) {
    const std::optional<engine::Vector2> at = ShownCentreOf(name);
    if (at) TapAt(*at);
    return at.has_value();
}

bool SceneRunner::Click(const std::string& name) {
    const std::optional<engine::Vector2> at = ShownCentreOf(name);
    if (!at) return false;
    // The point is measured once: the release goes there even if the first frame moves the object.
    world_().QueuePress(*at);
    Frame();
    world_().QueueRelease(*at);
    Frame();
    return true;
}

}  // namespace decant::testsupport
