#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace decant::app {

// Where a thumb can press, in design pixels: a control's press area (its rectangle grown to its hit size) or
// a bottle's (its collider as the camera shows it).
struct PressArea {
    float x = 0, y = 0, w = 0, h = 0;  // top left corner and size
    float x1() const { return x + w; }
    float y1() const { return y + h; }
    bool Overlaps(const PressArea& o, float gap = 0) const {
        return x < o.x1() + gap && o.x < x1() + gap && y < o.y1() + gap && o.y < y1() + gap;
    }
};

// The press area of an interface element (its rectangle, grown to its hit size where it has one), or of a
// world object with a box collider (a bottle); nothing for anything else.
std::optional<PressArea> PressAreaOf(engine::GameObject& object);

// The press area of a bottle's collider seen through the scene's camera, and whether `object` has one.
std::optional<PressArea> BottlePressArea(engine::GameObject& object);

struct ShownControl {
    engine::GameObject* object = nullptr;
    PressArea rect;
    std::string text;  // its caption (its own text or its first shown one inside), empty when it has none
    bool bottle = false;
};

// Every control of the current screen a press at its centre would reach now: shown, interactable and on top
// there (not under a shade, a panel or the input block), bottles included, in the order the interface draws
// them and then the bottles in creation order.
std::vector<ShownControl> ShownControls(engine::World& world);

}  // namespace decant::app
