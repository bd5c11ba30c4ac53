#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

// Building blocks for the scene builders' interface objects. Positions and sizes are design pixels
// (720 x 1280, origin top left, y down). Callers name them unqualified: the World argument finds them.
namespace decant::engine {

inline constexpr float kDesignWidth = 720;
inline constexpr float kDesignHeight = 1280;

// Where a centre is measured from: the screen, or the parent (for panels built around their own origin).
enum class Centre { OnScreen, InParent };

// An object with a UI rectangle of `size` centred on `centre`.
GameObject* UiObject(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                     Centre from = Centre::OnScreen);

// A picture that never takes a press, so a press lands on what is under it.
Image* Picture(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
               const std::string& sprite, Color color = Color::White());

enum class Weight { Bold, Regular };

// A text on a UI rectangle of its own.
Text* Label(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
            const std::string& text, float fontSize, Weight weight = Weight::Bold,
            Centre from = Centre::OnScreen);

// A bar that fills from the left over its back, both of `size` at `centre`; neither takes a press. Answers
// the fill, empty at first.
struct BarLook {
    Color back;
    Color fill = Color::White();
    float cornerRadius = 0;
};
Image* ProgressBar(World& world, const std::string& backName, const std::string& fillName, Transform* parent,
                   Vector2 centre, Vector2 size, const BarLook& look);

// A rounded button of one colour, with a caption when one is given.
Button* MakeButton(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                   Color color, const std::string& caption = "", float fontSize = 40);

}  // namespace decant::engine
