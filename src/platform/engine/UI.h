#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace decant::engine {

class World;

// UI lives under a Canvas. A UI object's transform position is its centre in design pixels
// (720 x 1280, origin top left, y down); its UIRect gives its size. Canvases draw by sortingOrder,
// and inside a canvas later objects in the hierarchy draw on top of earlier ones.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
};

// Where a UI object sits when the screen is taller than the 1280 design pixels it was laid out in (the
// constant-width fit gives a 20:9 phone 720 x 1600): Inherit follows its parent (the top edge at a canvas),
// Top keeps its distance from the top edge, Bottom from the bottom edge, Middle from the centre; Stretch
// covers the whole height (a full-screen shade; a 720 x 1280 rectangle at the centre is one by default).
// The edges are the safe area's (World::safeInsets beyond the design's own margin); a shade still covers all.
// Applied once per object, at the end of the build that made it, or before the next frame draws.
enum class Anchor { Inherit, Top, Middle, Bottom, Stretch };

// The smallest area a control takes presses in, design pixels: 48 CSS pixels on a 360-pixel-wide phone.
// Its picture may be smaller; the press area grows about its centre.
inline constexpr float kThumbTarget = 96;
// The least room between two neighbouring controls' press areas, design pixels.
inline constexpr float kThumbGap = 16;

class UIRect : public Component {
  public:
    Vector2 size{100, 100};  // design pixels, before the object's scale
    Anchor anchor = Anchor::Inherit;
    // Screen rectangle: centre and full size, scaled by the object's scale.
    Vector2 Center() const;
    Vector2 ScaledSize() const;
    bool Contains(Vector2 screenPoint) const;
    // The smallest press area (before the object's scale). A button's is at least kThumbTarget square.
    Vector2 hitSize{0, 0};
    // The press area: the rectangle grown to hitSize (a button's to a thumb's) about its centre, scaled by
    // the object's scale.
    Vector2 HitSize() const;
    bool HitContains(Vector2 screenPoint) const;
    // Design pixels this object was moved down by its anchor (and its parents'), once anchored.
    float anchorShift() const { return shift_; }
    bool anchored() const { return anchored_; }

  private:
    friend struct UI;
    bool anchored_ = false;
    bool late_ = false;  // made under an already anchored parent: its position was set in layout space
    float shift_ = 0;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
  public:
    std::string sprite;  // a procedural picture; empty draws a plain rectangle of `color`
    Color color = Color::White();
    float fillAmount = 1;  // 0..1
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
    float cornerRadius = 0;  // design pixels
};

class Text : public Component {
  public:
    std::string text;
    float fontSize = 36;  // design pixels
    Color color = Color::White();
    enum class Align { Left, Center, Right } alignment = Align::Center;
    bool bold = false;
    bool raycastTarget = false;
};

// Sets the text of `label`; nothing when it is missing.
inline void SetText(Text* label, const std::string& text) {
    if (label) label->text = text;
}

// A clickable control: clicks on release over the same button after a press on it that did not
// turn into a drag.
class Button : public Component {
  public:
    Event<> onClick;
    bool interactable = true;
    bool playsClick = true;  // the game's click sound plays on its clicks (false: not the game's button)
    // Drawn darker while not interactable; false where the control's own look tells its state (an opened
    // gift box shows its prize in full).
    bool dimsWhenOff = true;
    bool pressed() const { return pressed_; }
    void Click() {
        if (interactable) onClick.Raise();
    }

  private:
    friend struct UI;
    bool pressed_ = false;
};

class Slider : public Component {
  public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void SetValue(float v);
    Event<float> onValueChanged;
    bool interactable = true;

  private:
    float value_ = 0;
};

// A vertical scroll view: dragging inside it moves `content` (a child object) up and down; a flick
// glides on and slows down, a press stops it; the mouse wheel scrolls what lies under the pointer.
class ScrollView : public Component {
  public:
    Transform* content = nullptr;
    float contentHeight = 0;    // design pixels
    float wheelStep = 130;      // design pixels one wheel notch scrolls
    float deceleration = 4.0f;  // a glide loses this fraction of its speed per second (exponential rate)
    float scrollOffset() const { return offset_; }
    float velocity() const { return velocity_; }  // design pixels per second, positive scrolls down the list
    void ScrollTo(float offset);                  // 0 = top; clamped to the content; stops a glide
    float MaxOffset() const;
    void Update() override;
    void OnDisable() override;

  private:
    friend struct UI;
    void MoveTo(float offset);
    float offset_ = 0;
    float velocity_ = 0;
    bool held_ = false;  // a press is dragging it
    float contentStartY_ = 0;
    bool contentStartKnown_ = false;
};

// The UI event step of the frame loop, and the raycast it shares with the game.
struct UI {
    // The topmost active raycast target under the point, or nullptr.
    static GameObject* Raycast(World& world, Vector2 screenPoint);
    // Whether an active raycast target lies under any of the points (Raycast of each, in one walk).
    static bool RaycastAny(World& world, const std::vector<Vector2>& screenPoints);
    static bool IsPointerOverUIObject(World& world);
    static void DispatchPointer(World& world);
    // Draw order key of a UI object: canvas order, then position in a depth-first walk.
    static void CollectInDrawOrder(World& world, std::vector<GameObject*>& out);
    // [SECTION] Anchors (see Anchor). World calls these; tests may call AnchorPending to settle a build.
    static void RegisterRect(World& world, UIRect* rect);
    static void AnchorPending(World& world);
    // The object was placed at a position given in screen space: it is not moved (its children still are).
    static void MarkPlaced(GameObject& root);
};

}  // namespace decant::engine
