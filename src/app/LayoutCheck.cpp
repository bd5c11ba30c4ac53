#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/UI.h"

namespace decant::app {

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o, float slack = 1) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
};

Box BoxOf(const engine::UIRect& r) {
    engine::Vector2 c = r.Center(), s = r.ScaledSize();
    return {c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
}

std::string Describe(const engine::GameObject& o, const Box& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " [%.0f,%.0f..%.0f,%.0f]", b.x0, b.y0, b.x1, b.y1);
    std::string path = o.name();
    for (engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path + buf;
}

bool IsAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (engine::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

bool InScrolledContent(const engine::GameObject& o) {
    for (engine::Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::ScrollView>()) return true;
    return false;
}

bool Shows(const engine::GameObject& o) {
    auto* image = o.GetComponent<engine::Image>();
    auto* text = o.GetComponent<engine::Text>();
    bool img = image && image->enabled() && image->color.a > 0.01f;
    bool txt = text && text->enabled() && !text->text.empty() && text->color.a > 0.01f;
    return img || txt;
}

bool TakesPresses(const engine::GameObject& o) {
    auto* button = o.GetComponent<engine::Button>();
    auto* image = o.GetComponent<engine::Image>();
    return button && button->enabled() && image && image->enabled() && image->raycastTarget;
}

}  // namespace

LayoutRules LayoutRules::For(engine::Vector2 screen) {
    LayoutRules r;
    r.safe = engine::SafeArea::For(screen);
    return r;
}

std::vector<LayoutFault> CheckLayout(engine::World& world, const LayoutRules& rules) {
    engine::UI::AnchorPending(world);
    const engine::Vector2 screen = world.screenSize();
    std::vector<engine::GameObject*> ordered;
    engine::UI::CollectInDrawOrder(world, ordered);
    std::erase_if(ordered, [](engine::GameObject* o) {
        return !o->activeInHierarchy() || !o->GetComponent<engine::UIRect>();
    });
    // What lies under the topmost full-screen cover cannot be pressed or seen through it.
    std::size_t first = 0;
    engine::GameObject* cover = nullptr;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        auto* image = ordered[i]->GetComponent<engine::Image>();
        Box b = BoxOf(*ordered[i]->GetComponent<engine::UIRect>());
        bool full = b.x0 <= 0.5f && b.y0 <= 0.5f && b.x1 >= screen.x - 0.5f && b.y1 >= screen.y - 0.5f;
        if (full && image && image->enabled() && image->raycastTarget && ordered[i]->name() != "AdBanner")
            first = i, cover = ordered[i];
    }
    std::vector<LayoutFault> faults;
    auto rootOf = [](engine::GameObject* o) {
        while (o->transform().parent())
            o = &o->transform().parent()->gameObject();
        return o;
    };
    const Box banner{0, screen.y - rules.bannerHeight, screen.x, screen.y};
    std::vector<std::pair<engine::GameObject*, Box>> controls;
    for (std::size_t i = first; i < ordered.size(); ++i) {
        engine::GameObject* o = ordered[i];
        if (InScrolledContent(*o)) continue;  // clipped by its view
        bool isBanner = false;
        for (engine::GameObject* a = o; a;
             a = a->transform().parent() ? &a->transform().parent()->gameObject() : nullptr)
            isBanner = isBanner || a->name() == "AdBanner";
        if (isBanner) continue;
        Box b = BoxOf(*o->GetComponent<engine::UIRect>());
        if (TakesPresses(*o)) {
            controls.push_back({o, b});
            // A control of the screen under a modal panel must not show over the panel's shade.
            if (cover && o != cover && rootOf(o) == rootOf(cover) && !IsAncestor(*cover, *o))
                faults.push_back(
                    {"over a cover it does not belong to: " + Describe(*o, b) + " over " + cover->name()});
        }
        if (!Shows(*o)) continue;
        // Full-width strips and full-screen shades are backdrops: they may run to the edges.
        auto* image = o->GetComponent<engine::Image>();
        bool backdrop = image && b.x1 - b.x0 >= screen.x - 0.5f && !o->GetComponent<engine::Text>() &&
                        !o->GetComponent<engine::Button>();
        if (backdrop) continue;
        if (b.y0 < rules.safe.top - 0.5f || b.y1 > rules.safe.bottom + 0.5f || b.x0 < -0.5f ||
            b.x1 > screen.x + 0.5f)
            faults.push_back({"outside the safe area: " + Describe(*o, b)});
        else if (b.Overlaps(banner))
            faults.push_back({"under the banner: " + Describe(*o, b)});
        for (const auto& c : rules.safe.cutouts)
            if (b.Overlaps({c.x, c.y, c.x + c.w, c.y + c.h}))
                faults.push_back({"over a cut-out: " + Describe(*o, b)});
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            auto& [a, ab] = controls[i];
            auto& [b, bb] = controls[j];
            if (IsAncestor(*a, *b) || IsAncestor(*b, *a)) continue;
            if (ab.Overlaps(bb))
                faults.push_back({"overlapping controls: " + Describe(*a, ab) + " and " + Describe(*b, bb)});
        }
    return faults;
}

}  // namespace decant::app
