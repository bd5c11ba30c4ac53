/*
 * Draws one frame of a game world through a painter, working out every position, size and
 * animation in output pixels. Draw sets up the frame's clock, camera and scale, turns animator
 * triggers and flags into start times, then paints the canvases below the world, the world itself
 * and the canvases above it. World objects are gathered, sorted and drawn through affine
 * transforms cached for the frame, while interface elements are placed from their rectangles and
 * ancestors. Effects are computed from the time since they began, so no step moves them on between
 * frames. Liquids leave their polygons behind for marks drawn later in the same frame, which makes
 * the drawing order matter.
 */
#include "platform/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sdl/BottleShape.h"
#include "platform/sdl/LiquidGeometry.h"

namespace decant::sdl {

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

Rgba ToRgba(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Scales only the colour channels. Alpha stays as it was, so a darkened element is no more
// see-through than before, and nothing is clamped here.
Rgba Times(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Runs from 0 at t = 0 to 1 at t = 1 but overshoots on the way, peaking at about 1.1 near t =
// 0.58. Callers get a small bounce past full size before things settle.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

// A small pseudo-random number in 0..1 from an index, for particle scatter.
float Scatter(unsigned i) {
    // The result depends on the index alone, so a particle that asks with the same seed in every
    // frame keeps its speed, colour and path without being stored. The result can be exactly 1,
    // which matters when it is scaled to an array index.
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xFFFF) / 65535.0f;
}

// The first corner is not repeated at the end. The number of steps sets the look as well as the
// smoothness: 4 gives a diamond with its corners on the axes, 8 or 12 a passable dot.
std::vector<Pt> CirclePolygon(Pt c, float r, int steps) {
    std::vector<Pt> p;
    for (int i = 0; i < steps; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(steps);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

// Console lines carry colour tags ("<color=#RRGGBB>..</color>", "<b>"): drawn as plain text in the first
// tag's colour.
std::string StripTags(const std::string& text, Rgba* colour) {
    // Text without any tag takes this short way out and leaves the caller's colour as it was
    // passed in.
    if (text.find('<') == std::string::npos) return text;
    std::string out;
    bool coloured = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            // A '<' that is never closed ends the output: it and everything after it are dropped.
            if (close == std::string::npos) break;
            std::string tag = text.substr(i + 1, close - i - 1);
            // The 13 characters are the 7 of "color=#" plus six hex digits. For "color=#FF8000" v
            // is 0xFF8000, giving r = 1, g = 128/255 and b = 0. Alpha is not touched, and later
            // colour tags are removed without effect.
            if (!coloured && tag.rfind("color=#", 0) == 0 && tag.size() >= 13) {
                unsigned v = static_cast<unsigned>(std::strtoul(tag.substr(7, 6).c_str(), nullptr, 16));
                colour->r = static_cast<float>((v >> 16) & 0xFF) / 255.0f;
                colour->g = static_cast<float>((v >> 8) & 0xFF) / 255.0f;
                colour->b = static_cast<float>(v & 0xFF) / 255.0f;
                coloured = true;
            }
            i = close + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The bottle glass drawn with a liquid: a sprite on the same object or a sibling.
const engine::SpriteRenderer* GlassBeside(const engine::SpriteRenderer& liquid) {
    auto isGlass = [](const engine::SpriteRenderer* s) {
        return s && s->kind == engine::DrawKind::BottleGlass;
    };
    // The liquid's own object is searched before its siblings, so a glass on the same object wins
    // over one beside it. Null means there is neither, and the caller then falls back to the
    // liquid's own size.
    const GameObject* o = liquid.gameObject();
    for (auto& c : o->components())
        if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); isGlass(s)) return s;
    if (engine::Transform* parent = o->transform().parent())
        for (engine::Transform* sibling : parent->children())
            if (auto* s = sibling->gameObject().GetComponent<engine::SpriteRenderer>(); isGlass(s)) return s;
    return nullptr;
}

}  // namespace

// The smaller of the two ratios is taken so the whole design fits, and the spare room is split
// evenly. A 1080 x 1920 design in a 1920 x 1080 output gets scale min(1.78, 0.5625) = 0.5625, is
// 607.5 pixels wide and starts at offsetX 656.25, offsetY 0.
Viewport Viewport::Fit(int outputW, int outputH, float designW, float designH) {
    Viewport v;
    v.outputW = outputW;
    v.outputH = outputH;
    v.scale = std::min(static_cast<float>(outputW) / designW, static_cast<float>(outputH) / designH);
    v.offsetX = (static_cast<float>(outputW) - designW * v.scale) * 0.5f;
    v.offsetY = (static_cast<float>(outputH) - designH * v.scale) * 0.5f;
    return v;
}

// [SECTION] Animations from the animators' triggers and flags

void SceneDrawer::UpdateMotions(engine::World& world, double now) {
    for (auto* anim : world.FindObjectsOfType<engine::Animator>()) {
        // Records are kept by object id because they must last from frame to frame, unlike the
        // transform and liquid caches, which go by address and live for one frame.
        Motion& m = motions_[anim->gameObject()->id()];
        const auto& history = anim->triggerHistory();
        // A history shorter than what was already seen must have been started afresh, so it is
        // read again from its beginning.
        if (m.seenTriggers > history.size()) m.seenTriggers = 0;
        for (std::size_t i = m.seenTriggers; i < history.size(); ++i) {
            if (history[i] == "Switch")
                m.mixStart = now;
            else if (history[i] == "SizeUp")
                m.growStart = now;
        }
        // Remembering the count makes each trigger start its animation once, although the history
        // still holds it in later frames.
        m.seenTriggers = history.size();
        // The flags are one-frame pulses: a raised flag starts its animation unless it is already running.
        if (anim->GetBool("not_the_same") && now - m.shakeStart > 0.3) m.shakeStart = now;
        if (anim->GetBool("full_bottle") && now - m.fullStart > 0.5) m.fullStart = now;
        // The animator's own time of entering the state is copied, not the current time.
        // ModifierOf subtracts it from the frame's time, so both have to be on the same clock.
        if (anim->lastState() != m.state || anim->lastStateTime() != m.stateTime) {
            m.state = anim->lastState();
            m.stateTime = anim->lastStateTime();
        }
    }
}

// Turns the recorded start times into an offset, a rotation in degrees, a scale and an alpha for
// this moment. Effects running together combine, their scales by multiplication. World objects use
// all of these but the alpha; interface elements use only the scale and the alpha.
SceneDrawer::Modifier SceneDrawer::ModifierOf(const GameObject& o, double now) const {
    Modifier mod;
    auto it = motions_.find(o.id());
    // The animator is checked as well as the record, because a record can outlive the component it
    // was made for.
    if (it == motions_.end() || !o.GetComponent<engine::Animator>()) return mod;
    const Motion& m = it->second;
    auto since = [&](double t) { return static_cast<float>(now - t); };
    if (float d = since(m.shakeStart); d >= 0 && d < 0.35f)
        mod.offsetX = std::sin(d * 60) * 0.09f * (1 - d / 0.35f);
    // The sine passes through two full swings in 0.45 s while its 7 degree reach shrinks linearly
    // to zero, so the object ends upright without a jump.
    if (float d = since(m.mixStart); d >= 0 && d < 0.45f)
        mod.rotation = std::sin(d / 0.45f * 4 * kPi) * 7 * (1 - d / 0.45f);
    // Half a sine wave: the scale rises to 1.07 at 0.25 s and is back at 1 when the half second
    // ends.
    if (float d = since(m.fullStart); d >= 0 && d < 0.5f) mod.scale *= 1 + 0.07f * std::sin(d / 0.5f * kPi);
    // Grows from nothing, slightly past full size and back. The lower bound keeps rounding at the
    // very start from giving a negative scale, which would mirror the object.
    if (float d = since(m.growStart); d >= 0 && d < 0.4f) mod.scale *= std::max(0.0f, EaseOutBack(d / 0.4f));
    // Any state whose name begins with "Show" plays the pop-up: over 0.25 s the scale goes from
    // 0.8 to 1, reaching about 1.02 on the way, and the alpha goes from 0 to 1.
    if (!m.state.empty() && m.state.rfind("Show", 0) == 0) {
        float d = since(m.stateTime);
        if (d >= 0 && d < 0.25f) {
            float t = d / 0.25f;
            mod.scale *= 0.8f + 0.2f * EaseOutBack(t);
            mod.alpha = t;
        }
    }
    return mod;
}

// Multiplies only the animation scales of the object and its ancestors, not their transforms' own
// scales. DrawSprite divides by this to get back to the size at rest.
float SceneDrawer::AnimatedScale(const GameObject& o) const {
    float k = 1;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        k *= ModifierOf(t->gameObject(), now_).scale;
    return k;
}

// [SECTION] World space

const SceneDrawer::Affine& SceneDrawer::WorldAffine(GameObject& o) {
    // Each object is worked out once a frame, however many children or components ask for it. The
    // cached value already contains this frame's animation, so it must not be carried into the
    // next one.
    auto it = affines_.find(&o);
    if (it != affines_.end()) return it->second;
    const engine::Transform& t = o.transform();
    Modifier mod = ModifierOf(o, now_);
    engine::Vector3 p = t.localPosition(), s = t.localScale();
    float rot = (t.localRotationZ() + mod.rotation) * kPi / 180;
    float cs = std::cos(rot), sn = std::sin(rot);
    // (a, b) is where the local x axis goes and (c, d) where the y axis goes: a turn of 90 degrees
    // at scale 2 gives about (0, 2) and (-2, 0). The shake is added to the translation, so it
    // moves the object along its parent's x axis whatever its own rotation.
    Affine local{cs * s.x * mod.scale, sn * s.x * mod.scale, -sn * s.y * mod.scale,
                 cs * s.y * mod.scale, p.x + mod.offsetX,    p.y};
    Affine result = local;
    if (engine::Transform* parent = t.parent()) {
        const Affine& pa = WorldAffine(parent->gameObject());
        // The local transform is applied first and the parent's after it. Since the parent's
        // result includes its own animation, a shaken or tilted bottle carries its children along.
        result = {pa.a * local.a + pa.c * local.b,           pa.b * local.a + pa.d * local.b,
                  pa.a * local.c + pa.c * local.d,           pa.b * local.c + pa.d * local.d,
                  pa.a * local.tx + pa.c * local.ty + pa.tx, pa.b * local.tx + pa.d * local.ty + pa.ty};
    }
    return affines_[&o] = result;
}

Pt SceneDrawer::ToOut(Vector2 w) const {
    // World y points up and design y down, hence the 1 minus. A point at the camera's centre lands
    // in the middle of the design, and one at camY_ + halfH_ lands on its top edge, dy = 0.
    float dx = ((w.x - camX_) / halfW_ + 1) * 0.5f * designW_;
    float dy = (1 - (w.y - camY_) / halfH_) * 0.5f * designH_;
    return DesignToOut({dx, dy});
}

void SceneDrawer::DrawWorld(engine::World& world) {
    enum class Kind { Sprite, Liquid, Line, Particles, Label };
    struct Item {
        int layer, order;
        std::size_t index;
        Kind kind;
        engine::Component* component;
    };
    std::vector<Item> items;
    // Counts items in the order they are met, so that among equal layers and orders the one later
    // in the hierarchy is drawn on top.
    std::size_t index = 0;
    // Depth-first over the world (non-UI) trees, in hierarchy order; inactive objects hide their children.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // Returning here leaves out the whole subtree, because children are reached only through
        // their parent.
        if (o.destroyed() || !o.activeSelf()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c.get()))
                items.push_back({sr->sortingLayer, sr->sortingOrder, index++,
                                 sr->kind == engine::DrawKind::Liquid ? Kind::Liquid : Kind::Sprite, sr});
            else if (auto* lr = dynamic_cast<engine::LineRenderer*>(c.get()))
                items.push_back({0, lr->sortingOrder, index++, Kind::Line, lr});
            else if (auto* ph = dynamic_cast<engine::ParticleHolder*>(c.get()))
                items.push_back({0, ph->sortingOrder, index++, Kind::Particles, ph});
            else if (auto* tl = dynamic_cast<engine::TextLabel*>(c.get()))
                items.push_back({0, tl->sortingOrder, index++, Kind::Label, tl});
        }
        for (engine::Transform* child : o.transform().children())
            walk(child->gameObject());
    };
    // Only roots start a walk, since children are reached from them. Roots with a canvas are left
    // to DrawCanvases.
    for (auto& o : world.objects())
        if (!o->transform().parent() && !o->GetComponent<engine::Canvas>()) walk(*o);
    // Lines, particles and labels were entered with layer 0, so a sprite on a negative layer lies
    // under all of them and one on a positive layer over them, whatever their orders.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });

    for (const Item& item : items) {
        GameObject& o = *item.component->gameObject();
        const Affine& A = WorldAffine(o);
        switch (item.kind) {
            case Kind::Sprite:
                DrawSprite(*static_cast<engine::SpriteRenderer*>(item.component), A);
                break;
            case Kind::Liquid:
                DrawLiquid(*static_cast<engine::SpriteRenderer*>(item.component), A);
                break;
            case Kind::Line:
                DrawLine(*static_cast<engine::LineRenderer*>(item.component));
                break;
            case Kind::Particles:
                DrawParticles(*static_cast<engine::ParticleHolder*>(item.component), A,
                              world.time().unscaledTime);
                break;
            case Kind::Label:
                DrawLabel(*static_cast<engine::TextLabel*>(item.component), A);
                break;
        }
    }
}

void SceneDrawer::DrawSprite(const engine::SpriteRenderer& sr, const Affine& A) {
    const GameObject& o = *sr.gameObject();
    auto out = [&](float x, float y) { return ToOut(A.Apply(x, y)); };
    // The lengths of the transformed axes give pixels per local unit in each direction. They stay
    // right when the object is rotated, where the single matrix entries would not.
    const float axisX = std::hypot(A.a, A.b) * pixelsPerUnit_, axisY = std::hypot(A.c, A.d) * pixelsPerUnit_;
    const float hw = sr.size.x * 0.5f, hh = sr.size.y * 0.5f;
    // Swapping the left and right edges mirrors the corners and so the picture stretched over
    // them, without touching the transform that children inherit.
    float l = sr.flipX ? hw : -hw, r = sr.flipX ? -hw : hw;
    Pt corners[4] = {out(l, hh), out(r, hh), out(r, -hh), out(l, -hh)};
    if (sr.backdrop) CoverOutput(corners);
    // This finds only liquids already drawn in this frame, so a mark has to sort after the liquid
    // it belongs to. Otherwise it is drawn at its own position.
    if (sr.liquidLayer >= 0) PlaceOnLiquid(o, sr.liquidLayer, corners);
    if (sr.sprite.empty()) {
        painter_.Polygon({corners[0], corners[1], corners[2], corners[3]}, ToRgba(sr.color));
    } else {
        // The picture is made at its size at rest and stretched through a pulse or a grow-in.
        float animated = AnimatedScale(o);
        // Avoids dividing by a scale near zero at the start of a grow-in. Example of the division:
        // a sprite 2 units wide at 100 pixels per unit, shown at animated scale 0.5, has axisX 50,
        // and 2 * 50 / 0.5 gives back its 200 pixels at rest.
        if (!(animated > 0.05f)) animated = 1;
        painter_.Picture(sr.sprite, corners, sr.size.x * axisX / animated, sr.size.y * axisY / animated,
                         ToRgba(sr.color));
    }
}

void SceneDrawer::DrawLiquid(const engine::SpriteRenderer& sr, const Affine& A) {
    const GameObject& o = *sr.gameObject();
    // The liquid fills the inside of the bottle's glass: the glass sprite beside it gives the style and the
    // frame; a liquid without one is drawn as a classic bottle of its own size.
    const engine::SpriteRenderer* glass = GlassBeside(sr);
    const engine::SpriteRenderer& frame = glass ? *glass : sr;
    const Affine& F = glass ? WorldAffine(*glass->gameObject()) : A;
    std::string style = glass               ? StyleOf(glass->sprite)
                        : sr.sprite.empty() ? std::string("classic")
                                            : StyleOf(sr.sprite);
    // The shape comes in the frame's local units. Its interior pieces go through the frame's
    // transform into output pixels below, so the liquid is built against the bottle as it is
    // tilted now.
    BottleShape shape = MakeBottleShape(style, frame.size.x, frame.size.y);
    std::vector<std::vector<Pt>> pieces;
    for (auto& piece : shape.interior) {
        std::vector<Pt> q;
        for (auto& p : piece)
            q.push_back(ToOut(F.Apply(p.x, p.y)));
        pieces.push_back(std::move(q));
    }
    LiquidParams lp = ReadLiquid(sr.liquid);
    Rgba tint = ToRgba(sr.color);
    float heightPx = frame.size.y * std::hypot(F.c, F.d) * pixelsPerUnit_;
    // Gives up on a bottle at least four times as tall as the output's longer side, 7680 pixels
    // for a 1080 x 1920 output. Written as a negated "less than", it also stops a height that is
    // not a number. Nothing is recorded in liquids_ then, so marks stay where they are.
    if (!(heightPx < 4.0f * static_cast<float>(std::max(vp_.outputW, vp_.outputH)))) return;
    // The mouth's lower corner: the highest the liquid can stand.
    float lipY = -1e30f;
    if (!pieces.empty()) {
        float top = -1e30f;
        for (auto& p : shape.interior.back())
            top = std::max(top, p.y);
        // Output y grows downward, so the larger y is the lower corner. With a tilted mouth whose
        // corners are at y 300 and 340, lipY becomes 340. The tolerance lets corners that are
        // level in the local shape count together despite rounding.
        for (auto& p : shape.interior.back())
            if (p.y >= top - 1e-4f) lipY = std::max(lipY, ToOut(F.Apply(p.x, p.y)).y);
    }
    std::vector<LiquidPolygon> liquid = BuildLiquid(pieces, lp, heightPx, lipY);
    for (auto& poly : liquid) {
        Rgba c = poly.colour;
        // The sprite's colour multiplies the layer's, alpha included, so a white opaque sprite
        // leaves the liquid's colours unchanged.
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        // Layer boundaries are level (no stair steps to smooth) and the glass wall covers the outer edge;
        // only the curved surface needs a soft rim.
        painter_.Polygon(poly.points, c, poly.surface);
    }
    // Has to come before the polygons are moved into liquids_ below, which leaves this vector
    // without usable contents.
    DrawSymbols(liquid, lp, frame.size.x * std::hypot(F.a, F.b) * pixelsPerUnit_);
    // Filed under the parent, not the liquid's own object, because a mark looks for it by climbing
    // its own ancestors. A liquid without a parent is not recorded.
    if (engine::Transform* holder = o.transform().parent())
        liquids_[&holder->gameObject()] = std::move(liquid);
}

void SceneDrawer::DrawLine(const engine::LineRenderer& lr) {
    // A line needs two points, and the round end further down relies on the list not being empty.
    if (lr.positionCount() < 2) return;
    std::vector<Pt> pts;
    for (auto& p : lr.positions)
        pts.push_back(ToOut({p.x, p.y}));  // line points are in world space
    painter_.Line(pts, lr.startWidth * pixelsPerUnit_, lr.endWidth * pixelsPerUnit_, ToRgba(lr.startColor),
                  ToRgba(lr.endColor));
    // Round ends, so a thick stream does not end in a hard cut.
    painter_.Polygon(CirclePolygon(pts.back(), lr.endWidth * pixelsPerUnit_ * 0.5f, 12), ToRgba(lr.endColor));
}

void SceneDrawer::DrawParticles(const engine::ParticleHolder& ph, const Affine& A, double now) {
    if (!ph.isPlaying()) return;
    const GameObject& o = *ph.gameObject();
    float t = static_cast<float>(now - ph.startedAt());
    if (ph.wholeView) {
        DrawShower(o.id(), t);
        return;
    }
    Rgba base = ToRgba(ph.startColor);
    const bool confetti = ph.kind == engine::ParticleHolder::Kind::Confetti;
    const int count = confetti ? 36 : 14;
    const float cycle = confetti ? 1.2f : 0.55f;
    for (int i = 0; i < count; ++i) {
        unsigned seed = static_cast<unsigned>(i) * 7919u + static_cast<unsigned>(o.id());
        // A splash keeps spraying while it plays; confetti bursts once.
        float life =
            confetti ? t : std::fmod(t + cycle * static_cast<float>(i) / static_cast<float>(count), cycle);
        // Skips confetti past its 1.2 s. A splash's age wraps within its cycle, with its 14 drops
        // spaced evenly over it: drop 7 is half a cycle, 0.275 s, ahead of drop 0.
        if (life < 0 || life > cycle) continue;
        float vx = (Scatter(seed) - 0.5f) * (confetti ? 5.0f : 2.2f);
        float vy = (confetti ? 4.0f : 2.0f) + Scatter(seed + 1) * 2.0f;
        float g = confetti ? 6.0f : 12.0f;
        // The position follows directly from the age: velocity times age, less half of gravity
        // times age squared. A splash drop with vy = 3 at age 0.2 is at 0.6 - 0.24 = 0.36 units.
        // The path is in local space, so it turns and scales with the object.
        Vector2 p = A.Apply(vx * life, vy * life - 0.5f * g * life * life);
        // Goes from 1 to 0 over the life: the alpha fades out fully while the radius shrinks only
        // to half, and never below one pixel.
        float k = 1 - life / cycle;
        Rgba c = confetti ? Hsv(Scatter(seed + 2), 0.7f, 1.0f) : base;
        c.a *= k;
        float rad =
            (confetti ? 0.1f : 0.05f + 0.04f * Scatter(seed + 3)) * pixelsPerUnit_ * (0.5f + 0.5f * k);
        painter_.Polygon(CirclePolygon(ToOut(p), std::max(1.0f, rad), confetti ? 4 : 8), c);
    }
}

void SceneDrawer::DrawLabel(const engine::TextLabel& tl, const Affine& A) {
    const float axisY = std::hypot(A.c, A.d) * pixelsPerUnit_;
    Rgba colour = ToRgba(tl.color);
    std::string text = StripTags(tl.text, &colour);
    // The direction of the transformed x axis is the label's rotation, ancestors and running
    // animations included.
    float angle = std::atan2(A.b, A.a) * 180 / kPi;
    painter_.Text(text, ToOut(A.Apply(0, 0)), 0, 0, tl.fontSize * axisY, false, Painter::Align::Center,
                  colour, angle);
}

// The colour symbols on the layers: each upright at the middle of its layer's band, as large as the band
// allows (up to most of the bottle's width), so they read during a pour too.
void SceneDrawer::DrawSymbols(const std::vector<LiquidPolygon>& liquid, const LiquidParams& lp,
                              float bottleWidthPx) {
    for (int i = 0; i < 4; ++i) {
        LayerBand band;
        if (lp.symbol[i] <= 0 || !BandOfLayer(liquid, i, &band)) continue;
        // A band 60 high and 100 wide in a bottle 90 pixels wide gives min(60, 100, 55.8) * 0.85,
        // about 47 pixels.
        float side = std::min({band.height, band.width, bottleWidthPx * 0.62f}) * 0.85f;
        if (!(side >= 9)) continue;  // too thin to read
        float cx = band.centre.x, cy = band.centre.y, h = side / 2;
        Pt corners[4] = {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
        painter_.Picture("symbol:" + std::to_string(lp.symbol[i]), corners, side, side, {1, 1, 1, 1});
    }
}

// The win's confetti: paper pieces falling from above the view's top edge to below its bottom, spread over
// its whole width, each tumbling and swaying. Sizes are in world units and the fall is timed, so the
// shower reads alike on every window shape (a taller view is crossed in the same time).
void SceneDrawer::DrawShower(std::uint64_t id, float t) {
    constexpr float kSeconds = 3.0f, kFadeSeconds = 0.5f;
    constexpr int kPieces = 140;
    if (t < 0 || t > kSeconds) return;
    static const Rgba kPaper[] = {{1.0f, 0.84f, 0.2f, 1},
                                  {1.0f, 0.35f, 0.55f, 1},
                                  {0.3f, 0.85f, 1.0f, 1},
                                  {0.55f, 0.95f, 0.35f, 1},
                                  {1.0f, 0.55f, 0.15f, 1},
                                  {0.7f, 0.45f, 1.0f, 1},
                                  {1, 1, 1, 1}};
    // The last pieces can start at 0.9 s and take 2.3 s to fall, which is past the 3 s end. Fading
    // over the final half second keeps them from vanishing at once.
    const float fade = std::clamp((kSeconds - t) / kFadeSeconds, 0.0f, 1.0f);
    // Starting 0.3 units above the view and ending 0.3 below hides a piece fully at both ends,
    // since its corners reach only about 0.125 from its centre.
    const float top = camY_ + halfH_ + 0.3f, drop = 2 * halfH_ + 0.6f;
    for (int i = 0; i < kPieces; ++i) {
        // The step between pieces is far larger than the offsets 0 to 8 added below, so the pieces
        // of one shower do not share their random draws.
        const unsigned seed = static_cast<unsigned>(i) * 7919u + static_cast<unsigned>(id) * 31u;
        const float life = t - 0.9f * Scatter(seed);  // pieces start over the first 0.9 s
        const float fall = 1.5f + 0.8f * Scatter(seed + 1);
        if (life < 0 || life > fall) continue;
        const float u = life / fall;
        const float x = camX_ - halfW_ + 2 * halfW_ * Scatter(seed + 2) +
                        0.3f * std::sin(life * (2 + 2 * Scatter(seed + 3)) + 2 * kPi * Scatter(seed + 4));
        const float y = top - drop * u;
        const float angle = life * (2 + 4 * Scatter(seed + 5)) + 2 * kPi * Scatter(seed + 6);
        // Narrowing the width by a cosine makes a flat piece look as if it turned about its axis.
        // The floor of a quarter keeps it from disappearing when edge-on.
        const float hw = 0.11f * std::max(0.25f, std::fabs(std::cos(life * (4 + 4 * Scatter(seed + 7)))));
        const float hh = 0.06f;
        const float cs = std::cos(angle), sn = std::sin(angle);
        std::vector<Pt> piece;
        for (auto [px, py] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}})
            piece.push_back(ToOut({x + px * cs - py * sn, y + px * sn + py * cs}));
        // Scatter can return 1, which times 7 would index past the last of the seven colours.
        // Values from 0.999 up therefore take index 6 directly; 0.998 * 7 = 6.98 gives 6 as well.
        Rgba c = kPaper[Scatter(seed + 8) < 0.999f ? static_cast<int>(Scatter(seed + 8) * 7) : 6];
        c.a *= fade;
        painter_.Polygon(piece, c);
    }
}

// A mark on a liquid layer moves, as drawn, to the centre of that layer's band in the liquid of the bottle
// it belongs to (the nearest ancestor holding a drawn liquid); without one it stays where it is.
void SceneDrawer::PlaceOnLiquid(const GameObject& mark, int layer, Pt (&corners)[4]) const {
    const std::vector<LiquidPolygon>* liquid = nullptr;
    for (const engine::Transform* t = mark.transform().parent(); t && !liquid; t = t->parent()) {
        auto it = liquids_.find(&t->gameObject());
        if (it != liquids_.end()) liquid = &it->second;
    }
    LayerBand band;
    if (!liquid || !BandOfLayer(*liquid, layer, &band)) return;
    // The midpoint of two opposite corners is the centre even when the mark is rotated. All four
    // corners then move by the same amount, so its size and angle are kept.
    const float cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
    for (Pt& p : corners)
        p = {p.x + band.centre.x - cx, p.y + band.centre.y - cy};
}

// A backdrop narrower or shorter than the output grows about its centre, keeping its proportions, until it
// covers the output (a landscape window shows the portrait game over it).
void SceneDrawer::CoverOutput(Pt (&corners)[4]) const {
    // Two opposite corners are enough for the bounds of an upright backdrop, and the min and max
    // allow for a flipped one.
    float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    float w = x1 - x0, h = y1 - y0;
    if (!(w > 0) || !(h > 0)) return;
    float ow = static_cast<float>(vp_.outputW), oh = static_cast<float>(vp_.outputH);
    // The larger ratio decides, so both sides are covered. A backdrop of 607.5 x 1080 in a 1920 x
    // 1080 output gets k = max(1, 3.16, 1) = 3.16, and its height runs over the edges.
    float k = std::max({1.0f, ow / w, oh / h});
    if (k <= 1.0f) return;
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (Pt& p : corners)
        p = {cx + (p.x - cx) * k, cy + (p.y - cy) * k};
}

// [SECTION] Interface

void SceneDrawer::DrawCanvases(engine::World& world, bool below) {
    std::vector<GameObject*> ordered;
    engine::UI::CollectInDrawOrder(world, ordered);
    // Tracks the clip now set on the painter, null for none, so that SetClip is called only when
    // it changes between one element and the next.
    const SDL_Rect* clipNow = nullptr;
    SDL_Rect clip{};
    for (GameObject* o : ordered) {
        if (!o->activeInHierarchy()) continue;
        // The canvas this object belongs to decides whether it goes under or over the world.
        GameObject* root = o;
        while (root->transform().parent())
            root = &root->transform().parent()->gameObject();
        auto* canvas = root->GetComponent<engine::Canvas>();
        // Draw calls this once for each side: canvases with a negative order go under the world,
        // those at zero or above over it. Objects whose root has no canvas are skipped.
        if (!canvas || (canvas->sortingOrder < 0) != below) continue;
        auto* rect = o->GetComponent<engine::UIRect>();
        auto* image = o->GetComponent<engine::Image>();
        auto* text = o->GetComponent<engine::Text>();
        if (!rect || (!(image && image->enabled()) && !(text && text->enabled()))) continue;

        Vector2 centre = rect->Center(), size = rect->ScaledSize();
        const Vector2 restSize = size;  // pictures are made at it and stretched through a press or a pop-up
        float alpha = 1, darken = 1;
        const engine::ScrollView* scroller = nullptr;
        // Pressed buttons and popping-up panels scale their whole subtree about their own centre.
        for (engine::Transform* t = &o->transform(); t; t = t->parent()) {
            GameObject& a = t->gameObject();
            float k = 1;
            if (auto* b = a.GetComponent<engine::Button>()) {
                if (b->pressed()) {
                    // The loop starts at the element itself, so a button's own image shrinks and
                    // darkens with its press, just as its label does as a child.
                    k = 0.94f;
                    darken *= 0.85f;
                }
                if (!b->interactable && b->dimsWhenOff) darken *= 0.7f;
            }
            Modifier mod = ModifierOf(a, now_);
            k *= mod.scale;
            alpha *= mod.alpha;
            if (k != 1) {
                if (auto* ar = a.GetComponent<engine::UIRect>()) {
                    Vector2 c = ar->Center();
                    // Moves the centre toward the scaling ancestor's: with c.x = 100, centre.x =
                    // 200 and k = 0.94 it becomes 194. Going from the inside out applies an outer
                    // scale to the result of the inner ones.
                    centre = c + (centre - c) * k;
                    size = size * k;
                }
            }
            // Only the nearest scroll view above the element counts, and a scroll view does not
            // clip its own picture.
            if (!scroller && &a != o) scroller = a.GetComponent<engine::ScrollView>();
        }
        // Scroll views clip their content.
        if (scroller) {
            // A scroll view is expected to have a UIRect on the same object; its rectangle, in
            // output pixels, becomes the clip.
            auto* sr = scroller->gameObject()->GetComponent<engine::UIRect>();
            Vector2 c = sr->Center(), s = sr->ScaledSize();
            Pt tl = DesignToOut({c.x - s.x / 2, c.y - s.y / 2});
            SDL_Rect want{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(s.x * vp_.scale),
                          static_cast<int>(s.y * vp_.scale)};
            if (!clipNow || want.x != clip.x || want.y != clip.y || want.w != clip.w || want.h != clip.h) {
                clip = want;
                clipNow = &clip;
                painter_.SetClip(clipNow);
            }
        } else if (clipNow) {
            clipNow = nullptr;
            painter_.SetClip(nullptr);
        }

        float angle = o->transform().rotationZ();
        float rad = angle * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
        // Same rotation as the transform applies to child positions (y down in design space).
        auto corner = [&](float x, float y) {
            return DesignToOut({centre.x + x * cs - y * sn, centre.y + x * sn + y * cs});
        };
        float hw = size.x * 0.5f, hh = size.y * 0.5f;
        Pt corners[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
        // A full-screen shade or backdrop reaches the window's edges beside a centred design.
        if (image && image->sprite.empty() && angle == 0 && size.x >= designW_ - 0.5f &&
            size.y >= designH_ - 0.5f) {
            float ow = static_cast<float>(vp_.outputW), oh = static_cast<float>(vp_.outputH);
            // Only the corners are stretched. The centre and size keep their design values, so a
            // text on the same object is still laid out within the design.
            corners[0] = {0, 0};
            corners[1] = {ow, 0};
            corners[2] = {ow, oh};
            corners[3] = {0, oh};
        }
        // Nothing of an element that lies wholly outside the output or its scroll view's clip is drawn (a
        // long list's rows): neither its picture nor its text is made. A text may reach a little past its
        // box.
        float bx0 = corners[0].x, bx1 = bx0, by0 = corners[0].y, by1 = by0;
        for (const Pt& p : corners) {
            bx0 = std::min(bx0, p.x), bx1 = std::max(bx1, p.x);
            by0 = std::min(by0, p.y), by1 = std::max(by1, p.y);
        }
        // A box 400 x 100 gets a margin of 0.25 * 400 + 2 = 102 pixels on every side before it
        // counts as out of view.
        const float pad = 0.25f * std::max(bx1 - bx0, by1 - by0) + 2;
        const SDL_Rect view = clipNow ? clip : SDL_Rect{0, 0, vp_.outputW, vp_.outputH};
        if (bx1 + pad < static_cast<float>(view.x) || by1 + pad < static_cast<float>(view.y) ||
            bx0 - pad > static_cast<float>(view.x + view.w) ||
            by0 - pad > static_cast<float>(view.y + view.h))
            continue;
        const UiPlace place{corners, centre, size, restSize, angle, alpha, darken};
        // The image goes first so that a text on the same object lies on top of it.
        if (image && image->enabled()) DrawImage(*image, place);
        if (text && text->enabled()) DrawText(*text, place);
    }
    // The clip would otherwise stay on the painter and cut off whatever is drawn next, such as the
    // world after the lower canvases.
    if (clipNow) painter_.SetClip(nullptr);
}

void SceneDrawer::DrawImage(const engine::Image& image, const UiPlace& at) {
    Rgba c = Times(ToRgba(image.color), at.darken);
    c.a *= at.alpha;
    Painter::Fill fill = Painter::Fill::None;
    switch (image.fillMethod) {
        case engine::FillMethod::None:
            break;
        case engine::FillMethod::Horizontal:
            fill = Painter::Fill::Horizontal;
            break;
        case engine::FillMethod::Vertical:
            fill = Painter::Fill::Vertical;
            break;
        case engine::FillMethod::Radial360:
            fill = Painter::Fill::Radial360;
            break;
    }
    const Pt(&corners)[4] = at.corners;
    // The picture is asked for at its resting size while the corners carry the animated one, so a
    // press or pop-up only stretches it.
    float pw = at.restSize.x * vp_.scale, ph = at.restSize.y * vp_.scale;
    if (!image.sprite.empty()) {
        painter_.Picture(image.sprite, corners, pw, ph, c, fill, image.fillAmount);
    } else if (image.cornerRadius <= 0 && fill == Painter::Fill::None) {
        // A plain rectangle is drawn directly, with softened edges only when it is rotated.
        // Upright edges stay hard, so neighbouring panels show no seam.
        painter_.Polygon({corners[0], corners[1], corners[2], corners[3]}, c, std::fabs(at.angle) > 0.01f);
    } else {
        // Reached by images with rounded corners and by partly filled ones, since Polygon takes no
        // fill. The radius is rounded to whole output pixels: 12 at scale 0.5625 is 6.75, giving
        // "rrect:7".
        int r = static_cast<int>(std::lround(image.cornerRadius * vp_.scale));
        painter_.Picture("rrect:" + std::to_string(r), corners, pw, ph, c, fill, image.fillAmount);
    }
}

void SceneDrawer::DrawText(const engine::Text& text, const UiPlace& at) {
    Rgba c = Times(ToRgba(text.color), at.darken);
    std::string s = StripTags(text.text, &c);
    c.a *= at.alpha;
    Painter::Align align = text.alignment == engine::Text::Align::Left    ? Painter::Align::Left
                           : text.alignment == engine::Text::Align::Right ? Painter::Align::Right
                                                                          : Painter::Align::Center;
    // A positive interface angle turns clockwise on screen because design y points down, while
    // DrawLabel's world angle turns the other way. Negating it here gives Text the same sense of
    // rotation from both.
    painter_.Text(s, DesignToOut(at.centre), at.size.x * vp_.scale, at.size.y * vp_.scale,
                  text.fontSize * vp_.scale, text.bold, align, c, -at.angle);
}

void SceneDrawer::Draw(engine::World& world, const Viewport& viewport) {
    vp_ = viewport;
    // Unscaled time drives the effects, so they keep their pace when the game's own time is slowed
    // or stopped.
    now_ = world.time().unscaledTime;
    // Both caches are keyed by object address and hold positions of the last frame. Kept longer,
    // they would show old places, or those of another object created at the same address.
    affines_.clear();
    liquids_.clear();
    designW_ = world.screenSize().x;
    designH_ = world.screenSize().y;
    engine::Camera* camera = world.FindObjectOfType<engine::Camera>();
    Rgba background{0.1f, 0.1f, 0.15f, 1};
    if (camera) {
        engine::Vector3 c = camera->transform().position();
        camX_ = c.x;
        camY_ = c.y;
        halfH_ = camera->orthographicSize;
        background = ToRgba(camera->backgroundColor);
    } else {
        camX_ = camY_ = 0;
        // Without a camera the view is centred on the world's origin and 17.8 units high.
        halfH_ = 8.9f;
    }
    // The width follows from the design's proportions, not the window's, so a world unit is
    // equally long in both directions.
    halfW_ = halfH_ * (designH_ > 0 ? designW_ / designH_ : 1);
    // With a design 1920 high, halfH_ 8.9 and scale 0.5625, a world unit is 1920 / 17.8 * 0.5625,
    // about 60.7 pixels.
    pixelsPerUnit_ = designH_ / (2 * halfH_) * vp_.scale;
    // Must run before anything is drawn: all later calls to ModifierOf read these records, and an
    // animation triggered this frame would otherwise begin a frame late.
    UpdateMotions(world, now_);

    // Beside the design (a landscape window) the backdrop and the camera's background go on to the edges.
    painter_.Clear(background);
    DrawCanvases(world, true);
    DrawWorld(world);
    DrawCanvases(world, false);
    // Forget animation records of objects that are gone.
    if (motions_.size() > 256) {
        // Rebuilds the map from the animators found now, keeping their start times so that running
        // animations go on undisturbed. Below the threshold, stale records are harmless, as
        // ModifierOf is asked only about objects being drawn.
        std::unordered_map<std::uint64_t, Motion> kept;
        for (auto* anim : world.FindObjectsOfType<engine::Animator>())
            if (auto it = motions_.find(anim->gameObject()->id()); it != motions_.end()) kept.insert(*it);
        motions_.swap(kept);
    }
}

}  // namespace decant::sdl
