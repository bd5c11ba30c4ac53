#pragma once

// A frame runner over a world's interface, for fixtures that drive a real scene: what is shown, what a text
// says, and presses on named objects through the input path.

#include <functional>
#include <optional>
#include <string>

#include "FrameRunner.h"
#include "platform/engine/World.h"

namespace decant::testsupport {

// Removes every root object with its children and runs no frame: the scene's objects hold subscriptions to
// the services and SDKs, so fixtures call it (then a frame) before those go.
void DestroyRoots(engine::World& world);

class SceneRunner : public FrameRunner {
  public:
    using WorldFn = std::function<engine::World&()>;

    // Frames are the world's own frames.
    explicit SceneRunner(WorldFn world, double step = kStep, double untilLimit = 5);
    // Frames are `frame` (an app's frame around its world).
    SceneRunner(WorldFn world, FrameFn frame, double step = kStep, double untilLimit = 5);

    // The named object is there and active in the hierarchy.
    bool Shown(const std::string& name) const;
    // The named object's text; "<none>" when it is missing or has none.
    std::string TextOf(const std::string& name) const;
    // The centre of the named object's UI rect, shown or hidden; none when it is missing or has no rect.
    std::optional<engine::Vector2> CentreOf(const std::string& name) const;

    // A press and a release at a screen point, then one frame.
    void TapAt(engine::Vector2 screen);
    // A press and a release at the centre of the named shown UI object, then one frame; false when it is
    // not shown or has no rect.
    bool TapNamed(const std::string& name);
    // A press and a release at the centre of the named shown UI object, a frame after each; false when it
    // is not shown or has no rect.
    bool Click(const std::string& name);

  private:
    std::optional<engine::Vector2> ShownCentreOf(const std::string& name) const;
    WorldFn world_;
};

}  // namespace decant::testsupport
