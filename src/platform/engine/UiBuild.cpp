/*
 * Assembles interface objects from components in one call. Every helper goes through UiObject,
 * which creates the object under its parent, places it and adds a UIRect; the others then add an
 * Image, Text or Button and fill in its fields. The World keeps the objects, so callers get plain
 * pointers they do not own.
 */
#include "platform/engine/UiBuild.h"

namespace decant::engine {

GameObject* UiObject(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                     Centre from) {
    GameObject* o = world.CreateObject(name, parent);
    if (from == Centre::InParent) {
        // The offset counts from the parent's origin: under an unturned, unscaled parent at (360,
        // 640), a centre of (0, 100) lands at (360, 740).
        o->transform().setLocalPosition({centre.x, centre.y, 0});
    } else {
        o->transform().setPosition({centre.x, centre.y, 0});
    }
    o->AddComponent<UIRect>()->size = size;
    return o;
}

Image* Picture(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
               const std::string& sprite, Color color) {
    auto* image = UiObject(world, name, parent, centre, size)->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Text* Label(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
            const std::string& text, float fontSize, Weight weight, Centre from) {
    auto* label = UiObject(world, name, parent, centre, size, from)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = weight == Weight::Bold;
    return label;
}

Image* ProgressBar(World& world, const std::string& backName, const std::string& fillName, Transform* parent,
                   Vector2 centre, Vector2 size, const BarLook& look) {
    auto* back = UiObject(world, backName, parent, centre, size)->AddComponent<Image>();
    back->color = look.back;
    back->cornerRadius = look.cornerRadius;
    back->raycastTarget = false;
    // The fill is a sibling of the back, not its child, so moving or hiding the returned fill
    // leaves the back as it was.
    auto* fill = UiObject(world, fillName, parent, centre, size)->AddComponent<Image>();
    fill->color = look.fill;
    fill->cornerRadius = look.cornerRadius;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    return fill;
}

Button* MakeButton(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                   Color color, const std::string& caption, float fontSize) {
    GameObject* o = UiObject(world, name, parent, centre, size);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = 22;
    auto* button = o->AddComponent<Button>();
    // The caption is a child of the button yet takes the same centre, because Label measures from
    // the screen by default.
    if (!caption.empty()) Label(world, "Label", &o->transform(), centre, size, caption, fontSize);
    return button;
}

}  // namespace decant::engine
