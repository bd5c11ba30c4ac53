/*
 * Runs the UI's geometry, scrolling, anchoring and pointer input. CollectInDrawOrder flattens the
 * canvases into one back-to-front list, and Raycast reads it backwards to find what a press lands
 * on. DispatchPointer turns the frame's input into button clicks and list drags, keeping the press
 * in world.uiPointer from one frame to the next; after a drag it hands its speed to the
 * ScrollView, whose Update glides on. Separately, RegisterRect queues new rects and AnchorPending
 * shifts each queued one once to suit a taller screen.
 */
#include "platform/engine/UI.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/World.h"

namespace decant::engine {

namespace {
// A press that moves further than this (design pixels) is a drag, not a click.
constexpr float kDragThreshold = 18.0f;
// A glide below this speed (design pixels per second) stops.
constexpr float kGlideStop = 20.0f;
// How much of a drag's speed each frame's move sets (the rest is the earlier frames').
constexpr float kVelocitySmoothing = 0.5f;

bool IsRaycastTarget(GameObject& o) {
    if (!o.GetComponent<UIRect>()) return false;
    if (auto* img = o.GetComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* txt = o.GetComponent<Text>(); txt && txt->enabled() && txt->raycastTarget) return true;
    return false;
}

// Parents go in before their children, which is what puts children on top. An inactive or
// destroyed object hides its whole subtree, since the walk stops there.
void Walk(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyed() || !o.activeSelf()) return;
    out.push_back(&o);
    for (Transform* c : o.transform().children())
        Walk(c->gameObject(), out);
}
}  // namespace

Vector2 UIRect::Center() const {
    Vector3 p = transform().position();
    return {p.x, p.y};
}

Vector2 UIRect::ScaledSize() const {
    Vector3 s = transform().lossyScale();
    return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

bool UIRect::Contains(Vector2 point) const {
    Vector2 c = Center(), s = ScaledSize();
    return std::fabs(point.x - c.x) <= s.x * 0.5f && std::fabs(point.y - c.y) <= s.y * 0.5f;
}

Vector2 UIRect::HitSize() const {
    Vector3 s = transform().lossyScale();
    // A button takes presses on at least a thumb's square, whatever its picture's size.
    const float least = gameObject()->GetComponent<Button>() ? kThumbTarget : 0;
    // The largest of the three wins per axis, before scaling: a 60 x 40 button takes presses on 96
    // x 96, and at scale 0.5 on 48 x 48.
    const float w = std::max({size.x, hitSize.x, least}), h = std::max({size.y, hitSize.y, least});
    return {w * std::fabs(s.x), h * std::fabs(s.y)};
}

bool UIRect::HitContains(Vector2 point) const {
    Vector2 c = Center(), s = HitSize();
    return std::fabs(point.x - c.x) <= s.x * 0.5f && std::fabs(point.y - c.y) <= s.y * 0.5f;
}

void Slider::SetValue(float v) {
    v = Clamp(v, minValue, maxValue);
    // Setting the current value again, or one that clamps to it, raises no event, so a listener
    // may write the same value back without looping.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Raise(v);
}

float ScrollView::MaxOffset() const {
    auto* rect = gameObject()->GetComponent<UIRect>();
    float view = rect ? rect->size.y : 0;
    // Content 1000 high in a 600 view scrolls by up to 400; content shorter than the view gives 0
    // and stays at the top.
    return std::max(0.0f, contentHeight - view);
}

void ScrollView::ScrollTo(float offset) {
    velocity_ = 0;
    MoveTo(offset);
}

void ScrollView::Update() {
    if (held_ || velocity_ == 0) return;
    // Real time, so a glide is the same whatever the game's time scale (a paused game still scrolls).
    float dt = World::Current().time().unscaledDeltaTime;
    float before = offset_;
    MoveTo(offset_ + velocity_ * dt);
    // Exponential decay makes the remaining speed depend on elapsed time, not on the number of
    // frames: at rate 4 about 1.8% is left after a second.
    velocity_ *= std::exp(-deceleration * dt);
    if (offset_ == before || std::fabs(velocity_) < kGlideStop) velocity_ = 0;  // an end, or too slow to see
}

void ScrollView::OnDisable() {
    held_ = false;
    velocity_ = 0;
}

void ScrollView::MoveTo(float offset) {
    if (!content) return;
    // The content's resting y is captured at the first move, then each position is computed from
    // it, so rounding does not build up. Moving the content by other means after that is undone by
    // the next MoveTo.
    if (!contentStartKnown_) {
        contentStartY_ = content->localPosition().y;
        contentStartKnown_ = true;
    }
    offset_ = Clamp(offset, 0, MaxOffset());
    Vector3 p = content->localPosition();
    // y points down, so scrolling further down the list moves the content up.
    p.y = contentStartY_ - offset_;
    content->setLocalPosition(p);
}

// [SECTION] Anchors

namespace {
UIRect* RectAbove(GameObject& o) {
    // Starts at the parent, so an object never finds its own rect, and passes over ancestors that
    // have none.
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<UIRect>()) return r;
    return nullptr;
}

constexpr float kLayoutWidth = 720, kLayoutHeight = 1280;
}  // namespace

void UI::RegisterRect(World& world, UIRect* rect) {
    GameObject* o = rect->gameObject();
    UIRect* above = RectAbove(*o);
    // This must be decided at registration: by the time AnchorPending reaches the rect, its parent
    // is anchored in either case and the two could not be told apart.
    rect->late_ = above && above->anchored_;
    world.unanchoredRects_.push_back(Weak<GameObject>(o));
}

void UI::AnchorPending(World& world) {
    if (world.unanchoredRects_.empty()) return;
    // The queue is taken whole and emptied first, so the loop below does not iterate over a vector
    // that a new registration could grow.
    auto pending = std::move(world.unanchoredRects_);
    world.unanchoredRects_.clear();
    const float extra = std::max(0.0f, world.screenSize().y - kLayoutHeight);
    const SafeArea safe = SafeArea::For(world.screenSize(), world.safeInsets());
    std::function<void(UIRect*)> anchor = [&](UIRect* r) {
        if (r->anchored_) return;
        r->anchored_ = true;
        UIRect* above = RectAbove(*r->gameObject());
        // The parent goes first whatever the queue order, because its shift_ is needed to know how
        // far this object has already been carried.
        if (above && !above->anchored_) anchor(above);
        // What the object's position already carries from its parents' moves.
        const float carried = (above && !r->late_) ? above->shift_ : 0;
        Anchor a = r->anchor;
        Vector3 p = r->transform().position();
        // Only a rect left at Inherit is promoted; an explicit anchor stands. Subtracting the
        // carried shift compares the position as it was laid out, with its centre at (360, 640).
        if (a == Anchor::Inherit && r->size.x == kLayoutWidth && r->size.y == kLayoutHeight &&
            std::fabs(p.x - kLayoutWidth / 2) < 0.5f && std::fabs(p.y - carried - kLayoutHeight / 2) < 0.5f)
            a = Anchor::Stretch;
        float want = carried;
        switch (a) {
            case Anchor::Inherit:
                want = above ? carried : safe.topPush;
                break;
            case Anchor::Top:
                want = safe.topPush;
                break;
            case Anchor::Middle:
                // Halfway between the Top and Bottom shifts: with 320 extra, a top push of 36 and
                // no bottom push, it moves 178.
                want = (extra + safe.topPush - safe.bottomPush) / 2;
                break;
            case Anchor::Bottom:
                want = extra - safe.bottomPush;
                break;
            case Anchor::Stretch:
                // With 320 extra, a 1280-high rect grows to 1600 and its centre goes from 640 to
                // 800, so it spans 0 to 1600.
                want = extra / 2;
                r->size.y += extra;
                break;
        }
        r->shift_ = want;
        // Only the difference is applied, since the parent's move already brought the object
        // along: carried 36 and wanting 320, it moves 284.
        if (want != carried) r->transform().setPosition({p.x, p.y + want - carried, p.z});
    };
    // The queue holds weak references, as an object may be destroyed between its registration and
    // this pass.
    for (auto& w : pending)
        if (GameObject* o = w.get(); o && !o->destroyed())
            if (auto* r = o->GetComponent<UIRect>()) anchor(r);
}

void UI::MarkPlaced(GameObject& root) {
    auto* r = root.GetComponent<UIRect>();
    if (!r) return;
    UIRect* above = RectAbove(root);
    // The flag makes AnchorPending pass over this rect, while the shift copied from above is what
    // its children count as already carried.
    r->anchored_ = true;
    r->shift_ = above ? above->shift_ : 0;
}

void UI::CollectInDrawOrder(World& world, std::vector<GameObject*>& out) {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (auto& o : world.objects()) {
        // Only parentless objects start a walk, so a Canvas nested under another object draws at
        // its place in the hierarchy and its sortingOrder has no effect here.
        if (o->destroyed() || o->transform().parent()) continue;
        if (auto* canvas = o->GetComponent<Canvas>()) canvases.push_back({canvas->sortingOrder, o.get()});
    }
    // The sort must be stable: canvases of equal order keep their order in world.objects(), so
    // drawing and hits do not flip between frames.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases)
        Walk(*root, out);
}

GameObject* UI::Raycast(World& world, Vector2 point) {
    std::vector<GameObject*> ordered;
    CollectInDrawOrder(world, ordered);
    // Back to front reversed, so the first match is the topmost. A plain image with raycastTarget
    // set therefore blocks a button beneath it.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        GameObject* o = *it;
        if (!IsRaycastTarget(*o)) continue;
        if (o->GetComponent<UIRect>()->HitContains(point)) return o;
    }
    return nullptr;
}

bool UI::RaycastAny(World& world, const std::vector<Vector2>& points) {
    if (points.empty()) return false;
    std::vector<GameObject*> ordered;
    CollectInDrawOrder(world, ordered);
    for (GameObject* o : ordered) {
        if (!IsRaycastTarget(*o)) continue;
        const UIRect* rect = o->GetComponent<UIRect>();
        for (Vector2 p : points)
            if (rect->Contains(p)) return true;
    }
    return false;
}

bool UI::IsPointerOverUIObject(World& world) {
    return Raycast(world, world.input().position) != nullptr;
}

void UI::DispatchPointer(World& world) {
    InputState& in = world.input();
    auto& st = world.uiPointer;
    if (in.wheel != 0) {
        if (GameObject* hit = Raycast(world, in.position))
            if (auto* scroll = hit->GetComponentInParent<ScrollView>())
                scroll->ScrollTo(scroll->scrollOffset() + in.wheel * scroll->wheelStep);
    }
    // Press, move and release are tested in this order, without else, so a tap that begins and
    // ends within one frame still clicks.
    if (in.pressBegan) {
        st = {};
        st.last = in.position;
        if (GameObject* hit = Raycast(world, in.position)) {
            // One press may arm both a button and the list around it; whether it becomes a drag
            // decides which of them acts.
            if (auto* button = hit->GetComponentInParent<Button>(); button && button->interactable) {
                button->pressed_ = true;
                st.pressedButton = button->gameObject();
            }
            if (auto* scroll = hit->GetComponentInParent<ScrollView>()) {
                // A press on a gliding list only catches it: it chooses nothing.
                if (scroll->velocity_ != 0) st.dragged = true;
                // Scrolling to the current offset serves to zero the velocity, so the glide test
                // has to come before it.
                scroll->ScrollTo(scroll->scrollOffset());
                scroll->held_ = true;
                st.scrolling = scroll->gameObject();
            }
        }
    }
    if (in.held || in.released) {
        Vector2 d = in.position - in.pressPosition;
        // Once set, dragged lasts until the press ends: bringing the pointer back to where it
        // started does not make it a click again.
        if (std::fabs(d.x) > kDragThreshold || std::fabs(d.y) > kDragThreshold) st.dragged = true;
        ScrollView* scroll = nullptr;
        if (GameObject* so = st.scrolling.get()) scroll = so->GetComponent<ScrollView>();
        if (scroll && st.dragged) {
            // Moving the pointer up by 30 lowers y and gives +30, further down the list.
            float moved = -(in.position.y - st.last.y);
            scroll->MoveTo(scroll->scrollOffset() + moved);
            // Smoothing halves the gap each frame: from zero, a steady 600 pixels per second reads
            // as 300, 450, then 525.
            float dt = world.time().unscaledDeltaTime;
            // The release usually comes where the last move left the pointer: it ends the drag, it does not
            // slow it.
            if (dt > 0 && !(in.released && moved == 0))
                st.velocity += (moved / dt - st.velocity) * kVelocitySmoothing;
        }
        if (scroll && in.released) {
            // Let go while moving: the list glides on at the drag's speed.
            scroll->held_ = false;
            scroll->velocity_ = st.dragged ? st.velocity : 0;
        }
        // Updated even before the threshold is passed, so the list does not jump by the distance
        // covered until then.
        st.last = in.position;
    }
    if (in.released) {
        GameObject* bo = st.pressedButton.get();
        Button* button = bo ? bo->GetComponent<Button>() : nullptr;
        // Cleared before Click(), so the button is released even when no click follows, and its
        // listeners see it unpressed.
        if (button) button->pressed_ = false;
        if (button && !st.dragged && bo->activeInHierarchy() && button->enabled()) {
            // The second raycast makes sure the release is over the same button and that nothing
            // has come to cover it since the press.
            GameObject* hit = Raycast(world, in.position);
            if (hit && hit->GetComponentInParent<Button>() == button) button->Click();
        }
        st = {};
    }
}

}  // namespace decant::engine
