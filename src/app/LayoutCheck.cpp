/*
 * Measures the interface as it stands and reports, one text line per fault, what overlaps, strays
 * or is too small to press, and which texts contrast too little with plain colours behind them.
 * Both checks collect the objects in draw order and drop inactive ones and those without a
 * rectangle, so a higher index means drawn later. CheckLayout looks for the last full-screen
 * cover, gathers the controls from there on, and its later passes over pictures, press areas and
 * bottles reuse that list. Nothing is kept between calls, and an empty result means no rule was
 * broken.
 */
#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/PressAreas.h"
#include "platform/engine/UI.h"

namespace decant::app {

namespace {

// A rectangle held by its edges, with y growing downward, so y0 is the top. The edges may be
// reversed: Intersect of two disjoint boxes gives x1 < x0 or y1 < y0, which Area counts as 0.
struct Box {
    float x0, y0, x1, y1;
    // The boxes must share more than `slack` on both axes. With the default of 1, spans 0..10 and
    // 9..20 only touch, while 0..10 and 8.5..20 overlap.
    bool Overlaps(const Box& o, float slack = 1) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Each side is clamped before multiplying; otherwise two reversed sides, say -5 and -4, would give
// an area of 20.
float Area(const Box& b) {
    return std::max(0.0f, b.x1 - b.x0) * std::max(0.0f, b.y1 - b.y0);
}

// The box as drawn, from the scaled size. Press areas are measured apart, from HitSize, by
// pressBox in CheckLayout.
Box BoxOf(const engine::UIRect& r) {
    engine::Vector2 c = r.Center(), s = r.ScaledSize();
    return {c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
}

// Parents are prepended while climbing, so the path reads from the root down, e.g.
// "Canvas/Panel/Play [10,20..110,60]". Only the rectangle goes through the fixed buffer, so a long
// path is not cut.
std::string Describe(const engine::GameObject& o, const Box& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " [%.0f,%.0f..%.0f,%.0f]", b.x0, b.y0, b.x1, b.y1);
    std::string path = o.name();
    for (engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path + buf;
}

// Strict: an object is not its own ancestor, so callers that must also exclude the object itself
// compare the pointers first.
bool IsAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (engine::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// The climb starts at the parent, so a scroll view itself is still checked and only what lies
// inside it is left out.
bool InScrolledContent(const engine::GameObject& o) {
    for (engine::Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::ScrollView>()) return true;
    return false;
}

// Looks only at the object's own image and text; an alpha of 0.01 or less, or an empty text,
// counts as not shown.
bool Shows(const engine::GameObject& o) {
    auto* image = o.GetComponent<engine::Image>();
    auto* text = o.GetComponent<engine::Text>();
    bool img = image && image->enabled() && image->color.a > 0.01f;
    bool txt = text && text->enabled() && !text->text.empty() && text->color.a > 0.01f;
    return img || txt;
}

// The button and the raycast image must sit on the same object. The image's alpha is not asked, so
// a fully transparent control still counts.
bool TakesPresses(const engine::GameObject& o) {
    auto* button = o.GetComponent<engine::Button>();
    auto* image = o.GetComponent<engine::Image>();
    return button && button->enabled() && image && image->enabled() && image->raycastTarget;
}

// Full-width strips and full-screen shades: they may run to the edges and lie under anything.
bool IsBackdrop(const engine::GameObject& o, engine::Vector2 screen) {
    auto* image = o.GetComponent<engine::Image>();
    // The rectangle is dereferenced unchecked, so callers pass only objects that have one, as the
    // filtered draw lists do.
    Box b = BoxOf(*o.GetComponent<engine::UIRect>());
    // Only the width counts, whatever the height: on a screen 720 wide, 719.5 is enough.
    // Full-width texts and buttons are not exempt.
    return image && b.x1 - b.x0 >= screen.x - 0.5f && !o.GetComponent<engine::Text>() &&
           !o.GetComponent<engine::Button>();
}

// A linear search. An object missing from the list gets ordered.size(), which compares as drawn
// above every listed one.
std::size_t DrawIndex(const std::vector<engine::GameObject*>& ordered, const engine::GameObject* o) {
    return static_cast<std::size_t>(std::find(ordered.begin(), ordered.end(), o) - ordered.begin());
}

}  // namespace

LayoutRules LayoutRules::For(engine::Vector2 screen, engine::SafeInsets insets) {
    LayoutRules r;
    r.safe = engine::SafeArea::For(screen, insets);
    return r;
}

std::vector<LayoutFault> CheckLayout(engine::World& world, const LayoutRules& rules) {
    engine::UI::AnchorPending(world);
    const engine::Vector2 screen = world.screenSize();
    std::vector<engine::GameObject*> ordered;
    engine::UI::CollectInDrawOrder(world, ordered);
    // The passes below dereference the UIRect of listed objects without a test, so this filter has
    // to come first.
    std::erase_if(ordered, [](engine::GameObject* o) {
        return !o->activeInHierarchy() || !o->GetComponent<engine::UIRect>();
    });
    // What lies under the topmost full-screen cover cannot be pressed or seen through it.
    std::size_t first = 0;
    engine::GameObject* cover = nullptr;
    // There is no early exit, so the last match in draw order wins. Without a cover `first` stays
    // 0 and the whole list is checked.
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
    // With the default height of 112 on a screen 1280 high, the strip runs from y 1168 to 1280.
    const Box banner{0, screen.y - rules.bannerHeight, screen.x, screen.y};
    std::vector<std::pair<engine::GameObject*, Box>> controls;
    for (std::size_t i = first; i < ordered.size(); ++i) {
        engine::GameObject* o = ordered[i];
        if (InScrolledContent(*o)) continue;  // clipped by its view
        bool isBanner = false;
        // Climbs from the object itself, so the banner and whatever hangs under it are both
        // skipped.
        for (engine::GameObject* a = o; a;
             a = a->transform().parent() ? &a->transform().parent()->gameObject() : nullptr)
            isBanner = isBanner || a->name() == "AdBanner";
        if (isBanner) continue;
        Box b = BoxOf(*o->GetComponent<engine::UIRect>());
        if (TakesPresses(*o)) {
            controls.push_back({o, b});
            // A control of the screen under a modal panel must not show over the panel's shade.
            // A pop-up card (300 x 300 or more, drawn over the shade) and its controls belong there.
            bool card = false;
            // The climb includes the control itself, so a control of card size is its own card. It
            // ends at the cover, whose index is `first`, so a card must be drawn after it.
            for (engine::GameObject* a = o; a && a != cover && !card;
                 a = a->transform().parent() ? &a->transform().parent()->gameObject() : nullptr) {
                auto* ar = a->GetComponent<engine::UIRect>();
                if (!ar) continue;
                Box ab = BoxOf(*ar);
                card = a->GetComponent<engine::Image>() && ab.x1 - ab.x0 >= 300 && ab.y1 - ab.y0 >= 300 &&
                       DrawIndex(ordered, a) > first;
            }
            // Only controls that share the cover's root are judged; those under another root, and
            // the cover's own descendants, may show over it.
            if (cover && o != cover && !card && rootOf(o) == rootOf(cover) && !IsAncestor(*cover, *o))
                faults.push_back(
                    {"over a cover it does not belong to: " + Describe(*o, b) + " over " + cover->name()});
        }
        if (!Shows(*o)) continue;
        if (IsBackdrop(*o, screen)) continue;
        // In the room beside the game on a window held sideways (the hint to turn the phone).
        if (world.sideRoom() > 0 && (b.x1 <= 0.5f || b.x0 >= screen.x - 0.5f)) continue;
        // The banner is tested only when the box is inside the safe area, so one object does not
        // get both faults. Cut-outs are tested separately and can add a fault to either.
        if (b.y0 < rules.safe.top - 0.5f || b.y1 > rules.safe.bottom + 0.5f ||
            b.x0 < rules.safe.left - 0.5f || b.x1 > rules.safe.right + 0.5f)
            faults.push_back({"outside the safe area: " + Describe(*o, b)});
        else if (b.Overlaps(banner))
            faults.push_back({"under the banner: " + Describe(*o, b)});
        for (const auto& c : rules.safe.cutouts)
            if (b.Overlaps({c.x, c.y, c.x + c.w, c.y + c.h}))
                faults.push_back({"over a cut-out: " + Describe(*o, b)});
    }
    // Pictures and texts drawn over a control they are no part of hide it (a prompt over a button);
    // a text more than a fifth over a picture of another branch hides the picture (a count over an icon).
    for (std::size_t i = first; i < ordered.size(); ++i) {
        engine::GameObject* o = ordered[i];
        // Controls are skipped as the upper object here; how close two controls may come is judged
        // later from their press areas.
        if (InScrolledContent(*o) || !Shows(*o) || TakesPresses(*o) || IsBackdrop(*o, screen)) continue;
        Box b = BoxOf(*o->GetComponent<engine::UIRect>());
        for (const auto& [c, cb] : controls) {
            // A label inside a button, or a panel that holds it, is related by ancestry and does
            // not count as hiding it.
            if (c == o || IsAncestor(*c, *o) || IsAncestor(*o, *c) || !b.Overlaps(cb)) continue;
            if (DrawIndex(ordered, c) < i)
                faults.push_back({"over a control: " + Describe(*o, b) + " over " + Describe(*c, cb)});
        }
        auto* text = o->GetComponent<engine::Text>();
        if (!text || text->text.empty()) continue;
        // Only objects drawn before the text can lie under it, hence the bound j < i.
        for (std::size_t j = first; j < i; ++j) {
            engine::GameObject* p = ordered[j];
            auto* image = p->GetComponent<engine::Image>();
            if (!image || !Shows(*p) || IsAncestor(*p, *o) || IsBackdrop(*p, screen)) continue;
            Box pb = BoxOf(*p->GetComponent<engine::UIRect>());
            auto within = [&b](const Box& o) {
                return b.x0 >= o.x0 - 1 && b.y0 >= o.y0 - 1 && b.x1 <= o.x1 + 1 && b.y1 <= o.y1 + 1;
            };
            // A text that fits inside the picture, give or take 1, treats that picture as its
            // plate.
            bool onPlate = within(pb);
            // A text on a plate of its own laid over the picture hides nothing it does not mean to.
            for (engine::Transform* t = o->transform().parent(); t && !onPlate; t = t->parent()) {
                engine::GameObject& a = t->gameObject();
                auto* ar = a.GetComponent<engine::UIRect>();
                // The ancestor's image must hold the whole text and be drawn after the picture, so
                // that it lies between the two.
                if (ar && a.GetComponent<engine::Image>() && Shows(a) && within(BoxOf(*ar)) &&
                    DrawIndex(ordered, &a) > j)
                    onPlate = true;
            }
            // Pictures much larger than the text are plates and backdrops it may lie on.
            bool pictogram = Area(pb) < 4 * Area(b);
            // A text of 100 x 20 has area 2000: an 80 x 80 picture (6400, below 8000) counts as a
            // pictogram, and a shared area above 400 is a fault.
            if (!onPlate && pictogram && Area(b.Intersect(pb)) > 0.2f * Area(b))
                faults.push_back({"a text over a picture: " + Describe(*o, b) + " over " + Describe(*p, pb)});
        }
    }
    // Press areas: a thumb's size each, a thumb's gap between neighbours.
    auto pressBox = [](engine::GameObject& o) {
        auto* r = o.GetComponent<engine::UIRect>();
        engine::Vector2 c = r->Center(), s = r->HitSize();
        return Box{c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
    };
    auto grown = [](Box b, float by) { return Box{b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; };
    // Each box grows by half the gap, so two grown boxes meet when the distance between them is
    // under the full gap. The slack of 0.5 forgives rounding.
    const float halfGap = engine::kThumbGap / 2;
    for (auto& [c, drawn] : controls) {
        Box p = pressBox(*c);
        if (p.x1 - p.x0 < engine::kThumbTarget - 0.5f || p.y1 - p.y0 < engine::kThumbTarget - 0.5f)
            faults.push_back({"too small to tap: " + Describe(*c, p)});
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            engine::GameObject* a = controls[i].first;
            engine::GameObject* b = controls[j].first;
            if (IsAncestor(*a, *b) || IsAncestor(*b, *a)) continue;
            Box ab = pressBox(*a), bb = pressBox(*b);
            if (grown(ab, halfGap).Overlaps(grown(bb, halfGap), 0.5f))
                faults.push_back(
                    {"controls too close to tap apart: " + Describe(*a, ab) + " and " + Describe(*b, bb)});
        }
    // The board lies under every canvas: under a cover nothing of it takes presses.
    if (!cover) {
        std::vector<std::pair<engine::GameObject*, Box>> bottles;
        for (auto& owned : world.objects()) {
            engine::GameObject* o = owned.get();
            // Objects with a UIRect belong to the interface and were handled above; destroyed ones
            // can still be in the world's list.
            if (o->destroyed() || !o->activeInHierarchy() || o->GetComponent<engine::UIRect>()) continue;
            if (auto area = BottlePressArea(*o))
                bottles.push_back({o, {area->x, area->y, area->x1(), area->y1()}});
        }
        for (std::size_t i = 0; i < bottles.size(); ++i) {
            const auto& [o, b] = bottles[i];
            // The room its row leaves: the nearest neighbour's centre at the same height, else the screen.
            float room = screen.x;
            const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            for (std::size_t j = 0; j < bottles.size(); ++j) {
                const Box& n = bottles[j].second;
                // Bottles whose centres differ by at most 1 in height form a row. All indices are
                // searched, as the nearest neighbour may come earlier or later.
                if (j == i || std::fabs((n.y0 + n.y1) / 2 - cy) > 1) continue;
                room = std::min(room, std::fabs((n.x0 + n.x1) / 2 - cx));
            }
            // With a neighbour's centre 70 away the bottle needs 69.5; with 120 of room the limit
            // is kBottlePressWidth, so 87.5.
            if (b.x1 - b.x0 < std::min(kBottlePressWidth, room) - 0.5f)
                faults.push_back({"a bottle too narrow to tap: " + Describe(*o, b)});
            for (std::size_t j = i + 1; j < bottles.size(); ++j)
                if (b.Overlaps(bottles[j].second, 0.5f))
                    faults.push_back({"overlapping bottles: " + Describe(*o, b) + " and " +
                                      Describe(*bottles[j].first, bottles[j].second)});
            for (auto& [c, drawn] : controls) {
                Box p = pressBox(*c);
                if (grown(b, halfGap).Overlaps(grown(p, halfGap), 0.5f))
                    faults.push_back(
                        {"a bottle too close to a control: " + Describe(*o, b) + " and " + Describe(*c, p)});
            }
        }
    }
    return faults;
}

std::vector<LayoutFault> CheckContrast(engine::World& world, float minimum) {
    engine::UI::AnchorPending(world);
    std::vector<engine::GameObject*> ordered;
    engine::UI::CollectInDrawOrder(world, ordered);
    std::erase_if(ordered, [](engine::GameObject* o) {
        return !o->activeInHierarchy() || !o->GetComponent<engine::UIRect>();
    });
    std::vector<LayoutFault> faults;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        engine::GameObject* o = ordered[i];
        auto* text = o->GetComponent<engine::Text>();
        // The ratio uses the text's colour unblended, so texts that are not practically opaque are
        // left out.
        if (!text || !text->enabled() || text->text.empty() || text->color.a < 0.99f) continue;
        if (InScrolledContent(*o)) continue;
        const engine::Vector2 at = o->GetComponent<engine::UIRect>()->Center();
        // The plain colours under the text's centre, topmost first, down to an opaque one.
        std::vector<engine::Color> layers;
        bool known = false;
        // Tests j before lowering it, so the walk starts at the text's own object and ends after
        // index 0 without the unsigned index wrapping.
        for (std::size_t j = i + 1; j-- > 0;) {
            engine::GameObject* p = ordered[j];
            auto* image = p->GetComponent<engine::Image>();
            if (!image || !image->enabled() || image->color.a <= 0.01f) continue;
            if (!p->GetComponent<engine::UIRect>()->Contains(at)) continue;
            if (!image->sprite.empty()) break;  // a picture: its colours are the renderer's
            layers.push_back(image->color);
            if (image->color.a >= 0.99f) {
                known = true;
                break;
            }
        }
        // Either a picture came first or no opaque colour lies under the centre, so there is no
        // colour to measure against.
        if (!known) continue;
        engine::Color behind = layers.back();
        // The last layer is the opaque one; the rest are blended upward from it. Half-transparent
        // white over opaque black is thus judged as a grey.
        for (auto it = layers.rbegin() + 1; it != layers.rend(); ++it)
            behind = engine::Color::Over(*it, behind);
        float ratio = engine::Color::Contrast(text->color, behind);
        if (ratio < minimum) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " %.2f:1 (%s on %s)", ratio, text->color.ToHex().c_str(),
                          behind.ToHex().c_str());
            faults.push_back({"hard to read: " + Describe(*o, BoxOf(*o->GetComponent<engine::UIRect>())) +
                              " \"" + text->text + "\"" + buf});
        }
    }
    return faults;
}

}  // namespace decant::app
