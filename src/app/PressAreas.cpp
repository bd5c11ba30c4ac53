/*
 * Works out which parts of the screen answer a press and lists the controls a press would reach
 * now. An interface element is measured from its rectangle, a bottle by projecting its collider
 * through the main camera. ShownControls tests each candidate at its centre: interface elements by
 * a UI raycast, bottles by the same raycast, which must miss, and then a physics query. Both kinds
 * end up in one list, interface first.
 */
#include "app/PressAreas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

namespace decant::app {

namespace {

// Climbs the parent chain starting at `o` itself, so an object counts as within itself.
bool IsWithin(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Searches depth first: the object's own enabled, non-empty text wins, then the first active child
// whose subtree yields one. An inactive child hides the captions below it.
std::string CaptionOf(engine::GameObject& o) {
    if (auto* t = o.GetComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) return t->text;
    for (engine::Transform* c : o.transform().children()) {
        if (!c->gameObject().activeSelf()) continue;
        if (std::string text = CaptionOf(c->gameObject()); !text.empty()) return text;
    }
    return {};
}

}  // namespace

std::optional<PressArea> BottlePressArea(engine::GameObject& object) {
    auto* box = object.GetComponent<engine::BoxCollider2D>();
    engine::Camera* camera = engine::Camera::main();
    if (!box || !camera) return std::nullopt;
    const engine::Vector3 p = object.transform().position(), s = object.transform().lossyScale();
    // Half extents take the scale's absolute value, so a mirrored bottle keeps a positive size:
    // width 2 at scale -1.5 gives hw = 1.5.
    const float hw = box->size.x * std::fabs(s.x) / 2, hh = box->size.y * std::fabs(s.y) / 2;
    const engine::Vector2 a =
        camera->WorldToScreenPoint({p.x + box->offset.x - hw, p.y + box->offset.y + hh, 0});
    const engine::Vector2 b =
        camera->WorldToScreenPoint({p.x + box->offset.x + hw, p.y + box->offset.y - hh, 0});
    // Taking the smaller coordinate and the absolute difference gives a top left corner and a
    // positive size whichever way the camera maps the two corners.
    return PressArea{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::optional<PressArea> PressAreaOf(engine::GameObject& object) {
    if (auto* rect = object.GetComponent<engine::UIRect>()) {
        const engine::Vector2 c = rect->Center(), s = rect->HitSize();
        // From centre to corner: a centre of (100, 50) with a hit size of 40 by 20 gives x = 80, y
        // = 40.
        return PressArea{c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
    }
    return BottlePressArea(object);
}

std::vector<ShownControl> ShownControls(engine::World& world) {
    engine::UI::AnchorPending(world);
    std::vector<ShownControl> shown;
    std::vector<engine::GameObject*> ordered;
    engine::UI::CollectInDrawOrder(world, ordered);
    for (engine::GameObject* o : ordered) {
        auto* button = o->GetComponent<engine::Button>();
        if (!o->activeInHierarchy() || !button || !button->enabled() || !button->interactable) continue;
        std::optional<PressArea> area = PressAreaOf(*o);
        if (!area) continue;
        // On top at its centre: the press reaches this control (or a picture of its own inside it).
        engine::GameObject* hit = engine::UI::Raycast(world, {area->x + area->w / 2, area->y + area->h / 2});
        if (!hit || !IsWithin(*hit, *o)) continue;
        shown.push_back({o, *area, CaptionOf(*o), false});
    }
    engine::Camera* camera = engine::Camera::main();
    // Bottles can't be projected without a camera, so the interface controls are the whole answer.
    if (!camera) return shown;
    for (auto& owned : world.objects()) {
        engine::GameObject* o = owned.get();
        // Objects with a UIRect belong to the first loop; skipping them here keeps a control from
        // being listed twice.
        if (o->destroyed() || !o->activeInHierarchy() || o->GetComponent<engine::UIRect>()) continue;
        auto* box = o->GetComponent<engine::BoxCollider2D>();
        if (!box || !box->enabled()) continue;
        std::optional<PressArea> area = BottlePressArea(*o);
        if (!area) continue;
        const engine::Vector2 centre{area->x + area->w / 2, area->y + area->h / 2};
        if (engine::UI::Raycast(world, centre)) continue;  // the interface takes that press
        const engine::Vector3 at = camera->ScreenToWorldPoint(centre);
        // The query needs world coordinates, and it must return this very collider: a bottle with
        // another one answering at its centre is left out.
        if (engine::Physics2D::OverlapPoint(world, {at.x, at.y}) != box) continue;
        shown.push_back({o, *area, {}, true});
    }
    return shown;
}

}  // namespace decant::app
