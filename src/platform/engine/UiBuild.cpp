#include "platform/engine/UiBuild.h"

namespace decant::engine {

GameObject* UiObject(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().setPosition({centre.x, centre.y, 0});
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
            const std::string& text, float fontSize) {
    auto* label = UiObject(world, name, parent, centre, size)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    return label;
}

Button* MakeButton(World& world, const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                   Color color, const std::string& caption, float fontSize) {
    GameObject* o = UiObject(world, name, parent, centre, size);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = 22;
    auto* button = o->AddComponent<Button>();
    if (!caption.empty()) Label(world, "Label", &o->transform(), centre, size, caption, fontSize);
    return button;
}

}  // namespace decant::engine
