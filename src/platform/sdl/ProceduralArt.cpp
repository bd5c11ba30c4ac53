/*
 * Turns a picture's name into pixels: the text before the colon picks a drawing function, the rest
 * its style or colour. Each drawing is a stack of fills, a signed distance function (negative
 * inside, in pixels) combined with a paint. Later fills cover earlier ones, so shadows, rims and
 * highlights depend on the written order. Measures are mostly fractions of the raster's size,
 * which lets one drawing serve many sizes. PaintPicture makes the choice, DrawPicture wraps it
 * with a raster of its own, and NamedColour supplies colours to several of the drawings.
 */
#include "platform/sdl/ProceduralArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/sdl/BottleShape.h"

namespace decant::sdl {

namespace {

constexpr float kPi = 3.14159265f;
using namespace shape;

// A plain substring test, so short keys match inside longer words: "lock" is found in "locked" and
// "ad" in "loading". Callers depend on the order of their tests.
bool Has(const std::string& s, const char* k) {
    return s.find(k) != std::string::npos;
}

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8A65 gives 1.0, 0.541 and 0.396.
Rgba Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// Walks ten corners 36 degrees apart, alternating between two radii and starting straight up,
// which is -90 degrees with y pointing down. `inner` is a fraction of r, not a length: r = 50 and
// inner = 0.45 put the notches 22.5 from the centre.
Sdf Star(float cx, float cy, float r, float inner) {
    std::vector<Pt> p;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / 5;
        float rr = (i % 2 == 0) ? r : r * inner;
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return Polygon(std::move(p));
}

// An arc of a ring from angle a0 to a1 (radians, screen y down, clockwise from +x).
Sdf Arc(float cx, float cy, float r, float thickness, float a0, float a1) {
    Sdf ring = Ring(cx, cy, r, thickness);
    return [=](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        // atan2 answers within -pi..pi while a sweep may go past pi, so the angle is measured from
        // the sweep's middle and wrapped. For -0.35 pi to 1.35 pi, mid is 0.5 pi and half 0.85 pi;
        // a point at -0.9 pi differs by -1.4 pi, which wraps to 0.6 pi and lies in the sweep. a1
        // must not be below a0, or half turns negative and no angle passes.
        float mid = 0.5f * (a0 + a1), half = 0.5f * (a1 - a0);
        float d = std::remainder(a - mid, 2 * kPi);
        if (std::fabs(d) <= half) return ring(x, y);
        // Outside the sweep: distance to the nearer round end.
        float e0x = cx + r * std::cos(a0), e0y = cy + r * std::sin(a0);
        float e1x = cx + r * std::cos(a1), e1y = cy + r * std::sin(a1);
        // Taking off half the thickness gives each end a round cap as wide as the ring.
        return std::min(std::hypot(x - e0x, y - e0y), std::hypot(x - e1x, y - e1y)) - thickness * 0.5f;
    };
}

Sdf Triangle(Pt a, Pt b, Pt c) {
    return Polygon({a, b, c});
}

// [SECTION] Bottles

void DrawBottle(Raster& r, const std::string& style) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    BottleShape s = MakeBottleShape(style, W, H);
    // The shape has its origin at the picture's centre with y up; the raster starts at the top
    // left with y down. A point 10 above the centre lands at H / 2 - 10.
    auto toPx = [&](Pt p) { return Pt{W * 0.5f + p.x, H * 0.5f - p.y}; };
    Sdf inside;
    for (std::size_t k = 0; k < s.interior.size(); ++k) {
        const auto& piece = s.interior[k];
        // `top` is copied from one of the points, so the exact comparison below finds the corners
        // of the top edge. They rise by 2 pixels in each piece but the last, which keeps its real
        // height.
        float top = -1e9f;
        for (auto& p : piece)
            top = std::max(top, p.y);
        std::vector<Pt> q;
        // Stacked pieces overlap a little, so their shared edge leaves no seam in the picture.
        for (auto& p : piece)
            q.push_back(toPx({p.x, p.y == top && k + 1 < s.interior.size() ? p.y + 2.0f : p.y}));
        Sdf poly = Polygon(std::move(q));
        inside = inside ? Union(inside, poly) : poly;
    }
    Pt lipC = toPx({0, s.mouthY - s.lipHeight * 0.5f});
    Sdf lip = RoundBox(lipC.x, lipC.y, s.lipHalfWidth, s.lipHeight * 0.5f, s.lipHeight * 0.5f);
    Sdf outer = Union(Inflate(inside, s.wall), lip);
    Rgba tint = s.tint;
    // Glass body, faint so the liquid shows through, brighter at the left where the light comes from.
    r.Fill(outer, paint::Linear({0, 0}, WithAlpha(Shade(tint, 1.2f), 0.16f), {W, 0}, WithAlpha(tint, 0.06f)));
    // The wall: light rim, shaded to the right.
    Sdf wall = Subtract(outer, inside);
    // The lip is part of `outer`, so it takes this paint too and gets its own gradient over it
    // further down.
    r.Fill(wall, paint::Linear({0, 0}, WithAlpha(Shade(tint, 1.5f), 0.95f), {W, 0},
                               WithAlpha(Shade(tint, 0.75f), 0.85f)));
    // A thin dark outline so the glass reads on light backgrounds too.
    r.Fill(Subtract(Inflate(outer, 1.2f), outer), WithAlpha(Shade(tint, 0.35f), 0.55f));
    // Highlights: a long soft streak on the left, a short one on the right.
    float streakTop = H * 0.18f, streakBottom = H * 0.80f;
    // Cutting the streak to the cavity keeps it off the wall, however narrow the style is.
    r.Fill(Intersect(Capsule({W * 0.30f, streakTop}, {W * 0.30f, streakBottom}, W * 0.045f), inside),
           paint::Linear({0, streakTop}, {1, 1, 1, 0.55f}, {0, streakBottom}, {1, 1, 1, 0.15f}));
    r.Fill(Intersect(Capsule({W * 0.68f, H * 0.30f}, {W * 0.68f, H * 0.42f}, W * 0.025f), inside),
           {1, 1, 1, 0.35f});
    // The rim at the mouth.
    r.Fill(lip, paint::Linear({0, lipC.y - s.lipHeight}, Shade(tint, 1.6f), {0, lipC.y + s.lipHeight},
                              Shade(tint, 0.8f)));
    r.Fill(Subtract(Inflate(lip, 1.0f), lip), WithAlpha(Shade(tint, 0.4f), 0.6f));
    // Each style's own mark.
    switch (s.kind) {
        case BottleShape::Kind::Flask:
            for (int i = 1; i <= 3; ++i) {
                float y = H * (0.45f + 0.11f * static_cast<float>(i));
                r.Fill(Capsule({W * 0.62f, y}, {W * 0.72f, y}, 1.0f), {1, 1, 1, 0.6f});
            }
            break;
        case BottleShape::Kind::Tall:
            r.Fill(Intersect(RoundBox(W * 0.5f, H * 0.16f, W * 0.5f, H * 0.012f, 1), outer),
                   WithAlpha(Shade(tint, 1.4f), 0.8f));
            break;
        case BottleShape::Kind::Potion:
            r.Fill(Star(W * 0.66f, H * 0.62f, W * 0.07f, 0.45f), {1, 1, 1, 0.75f});
            break;
        case BottleShape::Kind::Round:
            r.Fill(Circle(W * 0.70f, H * 0.55f, W * 0.03f), {1, 1, 1, 0.5f});
            r.Fill(Circle(W * 0.64f, H * 0.62f, W * 0.02f), {1, 1, 1, 0.4f});
            break;
        case BottleShape::Kind::Slim:
            r.Fill(Intersect(Capsule({W * 0.5f, H * 0.93f}, {W * 0.5f, H * 0.93f}, W * 0.04f), outer),
                   {1, 1, 1, 0.4f});
            break;
        case BottleShape::Kind::Tube:
            break;
    }
}

// A soft glow round a bottle of the style, drawn white (the sprite tints it): the glass's outline inset by
// 3/16 of the picture's width on every side (the sprite is that much larger than the bottle), fading out
// from a bright rim at the glass.
void DrawHalo(Raster& r, const std::string& style) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // W = 160 gives m = 30 and a bottle 100 wide. The same m comes off the height, so H has to
    // exceed 3/8 of W for any bottle to be left.
    float m = W * 3 / 16;
    BottleShape s = MakeBottleShape(style, W - 2 * m, H - 2 * m);
    auto toPx = [&](Pt p) { return Pt{W * 0.5f + p.x, H * 0.5f - p.y}; };
    Sdf inside;
    // The pieces need no extra overlap here: the cavity is not painted, and growing it by the wall
    // closes the shared edges.
    for (const auto& piece : s.interior) {
        std::vector<Pt> q;
        for (auto& p : piece)
            q.push_back(toPx(p));
        Sdf poly = Polygon(std::move(q));
        inside = inside ? Union(inside, poly) : poly;
    }
    if (!inside) return;
    Pt lipC = toPx({0, s.mouthY - s.lipHeight * 0.5f});
    Sdf outer = Union(Inflate(inside, s.wall),
                      RoundBox(lipC.x, lipC.y, s.lipHalfWidth, s.lipHeight * 0.5f, s.lipHeight * 0.5f));
    const float reach = m * 0.95f;
    Paint fade = [outer, reach](float x, float y) {
        // t falls from 1 at the glass to 0 at `reach`, and t * sqrt(t) makes the glow drop faster
        // near the glass. With m = 30, reach is 28.5, and 14.25 pixels out the alpha is 0.35
        // instead of 0.5.
        float t = std::clamp(1 - outer(x, y) / reach, 0.0f, 1.0f);
        return Rgba{1, 1, 1, t * std::sqrt(t)};
    };
    r.Fill(Subtract(Inflate(outer, reach), outer), fade);
    // Painted over the fade: 6.6 pixels wide for m = 30, and at least 2 in small pictures.
    r.Fill(Subtract(Inflate(outer, std::max(2.0f, m * 0.22f)), outer), {1, 1, 1, 1});
}

// [SECTION] Corks

void DrawCork(Raster& r, const std::string& name) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    Rgba base = NamedColour(name);
    bool metal = Has(name, "gold") || Has(name, "silver");
    // Grain appears when the name says wood, and also when it has none of the colour words tested
    // here and its hash divides by 3. NamedColour knows more words than these, so a purple cork
    // can still get grain.
    bool wood = Has(name, "wood") || (!metal && !Has(name, "red") && !Has(name, "blue") &&
                                      !Has(name, "green") && NameHash(name) % 3 == 0);
    // Plug below, cap above.
    Sdf plug = Polygon(
        {{W * 0.20f, H * 0.40f}, {W * 0.80f, H * 0.40f}, {W * 0.74f, H * 0.98f}, {W * 0.26f, H * 0.98f}});
    // The cap spans 0.04 to 0.48 of the height and the plug starts at 0.40, so the cap, filled
    // later, hides the joint.
    Sdf cap = RoundBox(W * 0.5f, H * 0.26f, W * 0.46f, H * 0.22f, H * 0.12f);
    Rgba dark = Shade(base, 0.6f), light = Shade(base, 1.35f);
    r.Fill(plug, paint::Linear({0, 0}, light, {W, 0}, dark));
    if (wood) {
        for (int i = 0; i < 4; ++i) {
            float y = H * (0.52f + 0.11f * static_cast<float>(i));
            r.Fill(Intersect(Capsule({W * 0.25f, y}, {W * 0.75f, y + H * 0.02f}, 0.8f), plug),
                   WithAlpha(dark, 0.6f));
        }
    }
    r.Fill(cap, paint::Linear({0, H * 0.04f}, light, {0, H * 0.48f}, dark));
    if (metal) {
        r.Fill(Intersect(Capsule({W * 0.12f, H * 0.18f}, {W * 0.88f, H * 0.18f}, H * 0.04f), cap),
               {1, 1, 1, 0.55f});
    } else {
        r.Fill(Intersect(Circle(W * 0.32f, H * 0.16f, H * 0.06f), cap), {1, 1, 1, 0.35f});
    }
    // Outlining the union, not each part, keeps a dark line from crossing the cork where cap and
    // plug meet.
    r.Fill(Subtract(Inflate(Union(cap, plug), 1.0f), Union(cap, plug)), WithAlpha(Shade(base, 0.3f), 0.7f));
}

// [SECTION] Backgrounds

void DrawBackground(Raster& r, const std::string& name) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // Deep inside at every point, so a fill with it covers the whole raster.
    Sdf all = [](float, float) { return -1e6f; };
    unsigned h = NameHash(name);
    // A linear congruential step seeded by the name, so the same name draws the same sequence at
    // every size. The low 8 bits are dropped because they repeat with a short period; the next 16
    // give 0 to 1 inclusive. Adding or removing a call shifts everything drawn after it.
    auto rnd = [&h]() {
        h = h * 1664525u + 1013904223u;
        return static_cast<float>((h >> 8) & 0xFFFF) / 65535.0f;
    };
    // The first matching word wins: a name with both "ocean" and "night" becomes an ocean.
    if (Has(name, "ocean")) {
        r.Fill(all, paint::Linear({0, 0}, Hex(0x4FC3F7), {0, H}, Hex(0x01579B)));
        for (int i = 0; i < 5; ++i) {
            float y = H * (0.55f + 0.09f * static_cast<float>(i));
            Sdf wave = [=](float x, float yy) {
                // Two full waves across the width, shifted by i radians from layer to layer. The
                // value is a height difference, close to the true distance while the curve is
                // shallow: at 720 by 1280 the steepest slope is about 0.27. It is negative above
                // the curve, so the tinted layers add up towards the top.
                return yy - (y + std::sin(x / W * 2 * kPi * 2 + static_cast<float>(i)) * H * 0.012f);
            };
            r.Fill(wave, WithAlpha(Hex(0x0277BD), 0.25f));
        }
        for (int i = 0; i < 14; ++i)
            r.Fill(Ring(rnd() * W, H * (0.3f + 0.7f * rnd()), W * (0.01f + 0.02f * rnd()), 2),
                   {1, 1, 1, 0.25f});
    } else if (Has(name, "meadow")) {
        r.Fill(all, paint::Linear({0, 0}, Hex(0x81D4FA), {0, H * 0.6f}, Hex(0xE1F5FE)));
        // The hills are the tops of big circles centred below the picture: 1.25 - 0.62 puts the
        // first crest at 0.63 of the height, and 1.30 - 0.62 the second at 0.68.
        r.Fill(Circle(W * 0.25f, H * 1.25f, H * 0.62f),
               paint::Linear({0, H * 0.6f}, Hex(0x9CCC65), {0, H}, Hex(0x558B2F)));
        r.Fill(Circle(W * 0.95f, H * 1.30f, H * 0.62f),
               paint::Linear({0, H * 0.6f}, Hex(0x8BC34A), {0, H}, Hex(0x33691E)));
        for (int i = 0; i < 4; ++i) {
            float cx = W * rnd(), cy = H * (0.08f + 0.2f * rnd());
            for (int k = 0; k < 3; ++k)
                r.Fill(
                    Circle(cx + W * 0.05f * static_cast<float>(k), cy - (k == 1 ? W * 0.02f : 0), W * 0.05f),
                    {1, 1, 1, 0.8f});
        }
    } else if (Has(name, "sunset")) {
        r.Fill(all, paint::Linear({0, 0}, Hex(0xFF8A65), {0, H}, Hex(0x6A1B9A)));
        // Sun, glow and ground have to come in this order. At 720 by 1280 the sun reaches from 706
        // to 1138 and the ground starts at 1024, where its alpha of 0.9 lets only a trace of the
        // sun's lower part through.
        r.Fill(Circle(W * 0.5f, H * 0.72f, W * 0.30f),
               paint::Radial({W * 0.5f, H * 0.72f}, W * 0.30f, Hex(0xFFF59D), Hex(0xFFB74D)));
        r.Fill(Circle(W * 0.5f, H * 0.72f, W * 0.45f),
               paint::Radial({W * 0.5f, H * 0.72f}, W * 0.45f, Hex(0xFFE082, 0.3f), Hex(0xFFE082, 0)));
        r.Fill([=](float, float y) { return H * 0.8f - y; },
               paint::Linear({0, H * 0.8f}, Hex(0x4A148C, 0.9f), {0, H}, Hex(0x1A0033)));
    } else if (Has(name, "night")) {
        r.Fill(all, paint::Linear({0, 0}, Hex(0x0D1B3E), {0, H}, Hex(0x283A6E)));
        for (int i = 0; i < 70; ++i)
            r.Fill(Circle(rnd() * W, rnd() * H, 0.6f + 1.6f * rnd()), {1, 1, 0.9f, 0.4f + 0.6f * rnd()});
        // The circle taken away is slightly smaller and moved right and up, which leaves a
        // crescent; stars can still show where it was cut.
        r.Fill(Subtract(Circle(W * 0.78f, H * 0.12f, W * 0.08f), Circle(W * 0.82f, H * 0.105f, W * 0.075f)),
               Hex(0xFFF8E1));
    } else if (Has(name, "candy")) {
        r.Fill(all, paint::Linear({0, 0}, Hex(0xF8BBD0), {0, H}, Hex(0xCE93D8)));
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) {
                // Odd rows move right by half a step of W / 7, so their last dot is centred beyond
                // the edge: at W = 700, x = 7 gives 750.
                float cx = W * (static_cast<float>(x) + (y % 2 ? 0.5f : 0.0f)) / 7.0f,
                      cy = H * static_cast<float>(y) / 13.0f;
                // The four bounds confine the fill to a box round the dot, which matters with 112
                // dots. The box must hold the whole dot: at W = 720 the radius is 13, and it
                // reaches 20 near W = 1100.
                r.Fill(Circle(cx, cy, W * 0.018f), paint::Solid({1, 1, 1, 0.35f}), cx - 20, cy - 20, cx + 20,
                       cy + 20);
            }
    } else if (Has(name, "dusk")) {
        r.Fill(all, paint::Linear({0, 0}, Hex(0x283593), {0, H}, Hex(0xF48FB1)));
        for (int i = 0; i < 8; ++i) {
            float cx = rnd() * W, cy = rnd() * H, rr = W * (0.08f + 0.15f * rnd());
            r.Fill(Circle(cx, cy, rr), paint::Radial({cx, cy}, rr, {1, 1, 1, 0.12f}, {1, 1, 1, 0}));
        }
    } else {
        Rgba c = NamedColour(name);
        r.Fill(all, paint::Linear({0, 0}, Shade(c, 1.3f), {0, H}, Shade(c, 0.55f)));
        for (int i = 0; i < 10; ++i) {
            float cx = rnd() * W, cy = rnd() * H, rr = W * (0.05f + 0.12f * rnd());
            r.Fill(Circle(cx, cy, rr), paint::Radial({cx, cy}, rr, {1, 1, 1, 0.15f}, {1, 1, 1, 0}));
        }
    }
    // A soft vignette keeps the bottles in focus.
    r.Fill(all, [=](float x, float y) {
        // Offsets from the centre run from -0.5 to 0.5. The middle of a side gets 0.25 * 0.7 =
        // 0.175 alpha and a corner 0.5 * 0.7 = 0.35, so the limit is met just at the corners.
        float dx = x / W - 0.5f, dy = y / H - 0.5f;
        return Rgba{0, 0, 0, std::min(0.35f, (dx * dx + dy * dy) * 0.7f)};
    });
}

// [SECTION] Icons and items

void DrawCoin(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // 0.47 leaves room for the dark edge drawn 0.06 R lower: its bottom lies 0.47 * 1.06 = 0.498
    // of the size from the centre, barely within the picture.
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.47f;
    r.Fill(Circle(cx, cy + R * 0.06f, R), Hex(0xB26A00));
    r.Fill(Circle(cx, cy, R),
           paint::Linear({cx - R, cy - R}, Hex(0xFFF176), {cx + R, cy + R}, Hex(0xF9A825)));
    r.Fill(Ring(cx, cy, R * 0.78f, R * 0.08f), Hex(0xE65100, 0.55f));
    r.Fill(Star(cx, cy, R * 0.48f, 0.45f),
           paint::Linear({cx, cy - R * 0.5f}, Hex(0xFFFDE7), {cx, cy + R * 0.5f}, Hex(0xFFB300)));
    r.Fill(Arc(cx, cy, R * 0.9f, R * 0.06f, -2.6f, -1.6f), {1, 1, 1, 0.7f});
}

void DrawGift(Raster& r, const std::string& name) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // The whole name arrives here, not only the style: a colon means a colour was given, while
    // plain "gift" is red.
    Rgba box = Has(name, ":") ? NamedColour(name) : Hex(0xE53935);
    Rgba ribbon = Hex(0xFFD54F);
    Sdf body = RoundBox(W * 0.5f, H * 0.66f, W * 0.40f, H * 0.30f, W * 0.04f);
    Sdf lid = RoundBox(W * 0.5f, H * 0.36f, W * 0.46f, H * 0.09f, W * 0.04f);
    r.Fill(body, paint::Linear({0, H * 0.36f}, box, {0, H * 0.96f}, Shade(box, 0.6f)));
    r.Fill(lid, paint::Linear({0, H * 0.27f}, Shade(box, 1.25f), {0, H * 0.45f}, Shade(box, 0.8f)));
    // The ribbon reaches from 0.1 to 1.1 of the height and is cut to body and lid, so it ends with
    // the box.
    r.Fill(Intersect(RoundBox(W * 0.5f, H * 0.6f, W * 0.07f, H * 0.5f, 0), Union(body, lid)), ribbon);
    r.Fill(Ellipse(W * 0.36f, H * 0.20f, W * 0.13f, H * 0.08f), Shade(ribbon, 0.9f));
    r.Fill(Ellipse(W * 0.64f, H * 0.20f, W * 0.13f, H * 0.08f), Shade(ribbon, 0.9f));
    r.Fill(Circle(W * 0.5f, H * 0.25f, W * 0.06f), ribbon);
}

void DrawWheel(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.48f;
    const Rgba colours[8] = {Hex(0xE53935), Hex(0xFB8C00), Hex(0xFDD835), Hex(0x43A047),
                             Hex(0x1E88E5), Hex(0x8E24AA), Hex(0xEC407A), Hex(0x26C6DA)};
    r.Fill(Circle(cx, cy, R), Hex(0x5D4037));
    for (int i = 0; i < 8; ++i) {
        // Slice i starts at -90 + 45 * i degrees and runs clockwise, so the top of the picture is
        // the border between slices 7 and 0, not the middle of one.
        float a0 = -kPi / 2 + 2 * kPi * static_cast<float>(i) / 8, a1 = a0 + 2 * kPi / 8;
        std::vector<Pt> p = {{cx, cy}};
        // Twelve chords of 3.75 degrees stand in for the curve; at R = 240 they miss the true
        // circle by about 0.12 pixels.
        for (int k = 0; k <= 12; ++k) {
            float a = a0 + (a1 - a0) * static_cast<float>(k) / 12;
            p.push_back({cx + R * 0.9f * std::cos(a), cy + R * 0.9f * std::sin(a)});
        }
        r.Fill(Polygon(p), paint::Radial({cx, cy}, R, Shade(colours[i], 1.3f), colours[i]));
    }
    for (int i = 0; i < 16; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 16;
        r.Fill(Circle(cx + R * 0.95f * std::cos(a), cy + R * 0.95f * std::sin(a), R * 0.025f), Hex(0xFFF59D));
    }
    r.Fill(Circle(cx, cy, R * 0.12f),
           paint::Radial({cx - R * 0.03f, cy - R * 0.03f}, R * 0.12f, Hex(0xFFFFFF), Hex(0xBDBDBD)));
}

void DrawIcon(Raster& r, const std::string& name) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // Returns early, since a pill needs none of the disc, pictogram or gloss below. Its darker
    // copy sits 2 pixels lower, with the bottom edge exactly at H.
    if (Has(name, "spin")) {
        // The wheel's spin control: a pill as wide as its caption, grey once spent.
        Rgba c = Has(name, "spent") ? Hex(0x78808C) : Hex(0x43A047);
        Sdf pill = RoundBox(W / 2, H / 2, W / 2 - 1, H / 2 - 2, H / 2 - 2);
        r.Fill(RoundBox(W / 2, H / 2 + 2, W / 2 - 1, H / 2 - 2, H / 2 - 2), Shade(c, 0.55f));
        r.Fill(pill, paint::Linear({0, 0}, Shade(c, 1.3f), {0, H}, c));
        r.Fill(Intersect(RoundBox(W / 2, H * 0.3f, W / 2 - 8, H * 0.16f, H * 0.16f), pill), {1, 1, 1, 0.25f});
        return;
    }
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.46f;
    Rgba white{1, 1, 1, 1};
    const bool off = Has(name, "_off");
    // Off is tested first and overrides the icon's own colour. This list has "locked" but not
    // "lock", so a plain lock, like the gear or the shop, takes its colour from NamedColour.
    Rgba base = off                      ? Hex(0x78808C)
                : Has(name, "effects")   ? Hex(0xFF8A3D)
                : Has(name, "music")     ? Hex(0x7E57C2)
                : Has(name, "vibration") ? Hex(0x26A69A)
                : Has(name, "symbols")   ? Hex(0x1E88E5)
                : Has(name, "warning")   ? Hex(0xE53935)
                : Has(name, "locked")    ? Hex(0x78808C)
                : Has(name, "close")     ? Hex(0xE53935)
                : Has(name, "back")      ? Hex(0x42A5F5)
                : Has(name, "mix")       ? Hex(0xAB47BC)
                : Has(name, "restart")   ? Hex(0xFFA726)
                : Has(name, "extra")     ? Hex(0x66BB6A)
                                         : NamedColour(name);
    r.Fill(Circle(cx, cy + R * 0.05f, R), Shade(base, 0.55f));
    r.Fill(Circle(cx, cy, R), paint::Linear({cx, cy - R}, Shade(base, 1.25f), {cx, cy + R}, base));
    float t = R * 0.16f;
    // Again the first hit decides, though the keys are not quite those of the colours above. A new
    // key that contains an older one has to be tested before it.
    if (Has(name, "effects")) {
        // A loudspeaker with two sound waves.
        r.Fill(RoundBox(cx - R * 0.42f, cy, R * 0.14f, R * 0.18f, R * 0.03f), white);
        r.Fill(Polygon({{cx - R * 0.34f, cy - R * 0.18f},
                        {cx - R * 0.02f, cy - R * 0.46f},
                        {cx - R * 0.02f, cy + R * 0.46f},
                        {cx - R * 0.34f, cy + R * 0.18f}}),
               white);
        r.Fill(Arc(cx, cy, R * 0.3f, t * 0.5f, -0.8f, 0.8f), white);
        r.Fill(Arc(cx, cy, R * 0.55f, t * 0.5f, -0.8f, 0.8f), white);
    } else if (Has(name, "music")) {
        // A pair of quavers under one beam.
        r.Fill(Ellipse(cx - R * 0.34f, cy + R * 0.36f, R * 0.18f, R * 0.13f), white);
        r.Fill(Ellipse(cx + R * 0.3f, cy + R * 0.26f, R * 0.18f, R * 0.13f), white);
        r.Fill(Capsule({cx - R * 0.18f, cy + R * 0.34f}, {cx - R * 0.18f, cy - R * 0.4f}, t * 0.35f), white);
        r.Fill(Capsule({cx + R * 0.46f, cy + R * 0.24f}, {cx + R * 0.46f, cy - R * 0.5f}, t * 0.35f), white);
        // The beam's ends are the tops of the two stems, so moving a stem means moving the beam
        // too.
        r.Fill(Capsule({cx - R * 0.18f, cy - R * 0.4f}, {cx + R * 0.46f, cy - R * 0.5f}, t * 0.55f), white);
    } else if (Has(name, "vibration")) {
        // A phone between shaking lines.
        r.Fill(RoundBox(cx, cy, R * 0.22f, R * 0.42f, R * 0.07f), white);
        // The screen takes the disc's colour to look cut out, which also holds when off, as `base`
        // is grey then.
        r.Fill(RoundBox(cx, cy - R * 0.02f, R * 0.14f, R * 0.3f, R * 0.02f), base);
        for (float side : {-1.0f, 1.0f}) {
            r.Fill(Capsule({cx + side * R * 0.38f, cy - R * 0.22f}, {cx + side * R * 0.38f, cy + R * 0.22f},
                           t * 0.3f),
                   white);
            r.Fill(Capsule({cx + side * R * 0.56f, cy - R * 0.12f}, {cx + side * R * 0.56f, cy + R * 0.12f},
                           t * 0.3f),
                   white);
        }
    } else if (Has(name, "symbols")) {
        // Three of the layer symbols: a circle, a triangle and a square.
        r.Fill(Circle(cx - R * 0.3f, cy - R * 0.24f, R * 0.2f), white);
        r.Fill(Triangle({cx + R * 0.3f, cy - R * 0.48f}, {cx + R * 0.08f, cy - R * 0.04f},
                        {cx + R * 0.52f, cy - R * 0.04f}),
               white);
        r.Fill(RoundBox(cx, cy + R * 0.32f, R * 0.19f, R * 0.19f, R * 0.03f), white);
    } else if (Has(name, "warning")) {
        r.Fill(Capsule({cx, cy - R * 0.45f}, {cx, cy + R * 0.1f}, t * 0.6f), white);
        r.Fill(Circle(cx, cy + R * 0.38f, t * 0.7f), white);
    } else if (Has(name, "back")) {
        r.Fill(Arc(cx, cy + R * 0.1f, R * 0.42f, t, -kPi * 0.95f, kPi * 0.25f), white);
        r.Fill(Triangle({cx - R * 0.72f, cy + R * 0.05f}, {cx - R * 0.12f, cy + R * 0.05f},
                        {cx - R * 0.42f, cy - R * 0.38f}),
               white);
    } else if (Has(name, "restart")) {
        // The sweep of 1.7 pi leaves a gap of 54 degrees centred on the top; the arrowhead sits at
        // the gap's right end and points right.
        r.Fill(Arc(cx, cy, R * 0.45f, t, -kPi * 0.35f, kPi * 1.35f), white);
        r.Fill(Triangle({cx + R * 0.12f, cy - R * 0.62f}, {cx + R * 0.12f, cy - R * 0.08f},
                        {cx + R * 0.58f, cy - R * 0.35f}),
               white);
    } else if (Has(name, "mix")) {
        r.Fill(Capsule({cx - R * 0.45f, cy + R * 0.35f}, {cx + R * 0.3f, cy - R * 0.35f}, t * 0.5f), white);
        r.Fill(Capsule({cx - R * 0.45f, cy - R * 0.35f}, {cx + R * 0.3f, cy + R * 0.35f}, t * 0.5f), white);
        r.Fill(Triangle({cx + R * 0.2f, cy - R * 0.6f}, {cx + R * 0.6f, cy - R * 0.42f},
                        {cx + R * 0.32f, cy - R * 0.1f}),
               white);
        r.Fill(Triangle({cx + R * 0.2f, cy + R * 0.6f}, {cx + R * 0.6f, cy + R * 0.42f},
                        {cx + R * 0.32f, cy + R * 0.1f}),
               white);
    } else if (Has(name, "extra")) {
        r.Fill(RoundBox(cx - R * 0.12f, cy + R * 0.05f, R * 0.2f, R * 0.5f, R * 0.2f), white);
        // A smaller shape in the disc's colour hollows the white one, leaving sides 0.08 R thick
        // and a solid neck.
        r.Fill(RoundBox(cx - R * 0.12f, cy + R * 0.22f, R * 0.12f, R * 0.28f, R * 0.12f), base);
        r.Fill(Capsule({cx + R * 0.42f, cy - R * 0.42f}, {cx + R * 0.42f, cy + R * 0.02f}, t * 0.45f), white);
        r.Fill(Capsule({cx + R * 0.2f, cy - R * 0.2f}, {cx + R * 0.64f, cy - R * 0.2f}, t * 0.45f), white);
    } else if (Has(name, "settings") || Has(name, "gear")) {
        // The ring's outer edge is at 0.48 R and the teeth start at 0.45 R, so they join without a
        // gap.
        r.Fill(Ring(cx, cy, R * 0.38f, R * 0.2f), white);
        for (int i = 0; i < 8; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 8;
            r.Fill(Capsule({cx + R * 0.45f * std::cos(a), cy + R * 0.45f * std::sin(a)},
                           {cx + R * 0.62f * std::cos(a), cy + R * 0.62f * std::sin(a)}, R * 0.09f),
                   white);
        }
    } else if (Has(name, "shop")) {
        r.Fill(RoundBox(cx, cy + R * 0.12f, R * 0.5f, R * 0.35f, R * 0.08f), white);
        r.Fill(Arc(cx, cy - R * 0.22f, R * 0.25f, t * 0.6f, -kPi, 0), white);
    } else if (Has(name, "close")) {
        r.Fill(Capsule({cx - R * 0.4f, cy - R * 0.4f}, {cx + R * 0.4f, cy + R * 0.4f}, t * 0.6f), white);
        r.Fill(Capsule({cx - R * 0.4f, cy + R * 0.4f}, {cx + R * 0.4f, cy - R * 0.4f}, t * 0.6f), white);
    } else if (Has(name, "lock")) {
        // Reached by "locked" as well as "lock". The legs have half the arc's thickness as their
        // radius, so they continue it at the same width, and the body painted afterwards covers
        // their lower ends.
        r.Fill(Arc(cx, cy - R * 0.12f, R * 0.26f, t * 0.7f, -kPi, 0), white);
        r.Fill(Capsule({cx - R * 0.26f, cy - R * 0.12f}, {cx - R * 0.26f, cy + R * 0.05f}, t * 0.35f), white);
        r.Fill(Capsule({cx + R * 0.26f, cy - R * 0.12f}, {cx + R * 0.26f, cy + R * 0.05f}, t * 0.35f), white);
        r.Fill(RoundBox(cx, cy + R * 0.22f, R * 0.4f, R * 0.3f, R * 0.08f), white);
        r.Fill(Circle(cx, cy + R * 0.18f, R * 0.08f), base);
    } else if (Has(name, "ad") || Has(name, "video")) {
        r.Fill(
            Triangle({cx - R * 0.25f, cy - R * 0.4f}, {cx - R * 0.25f, cy + R * 0.4f}, {cx + R * 0.45f, cy}),
            white);
    } else {
        r.Fill(Star(cx, cy, R * 0.55f, 0.45f), white);
    }
    // Off: the pictogram struck through, so the state does not rest on colour alone.
    if (off)
        r.Fill(Capsule({cx - R * 0.62f, cy + R * 0.62f}, {cx + R * 0.62f, cy - R * 0.62f}, t * 0.45f),
               Hex(0xF5F5F5));
    // The gloss lies over the pictogram and the off stroke alike, so it comes last.
    r.Fill(Arc(cx, cy, R * 0.86f, R * 0.06f, -2.6f, -1.7f), {1, 1, 1, 0.6f});
}

// The colour symbol of palette entry n (1..16): sixteen shapes told apart by outline alone, white with a dark
// rim so they read on light and dark liquids alike.
void DrawSymbol(Raster& r, int n) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // 0.36 leaves room for the tallest shape and a rim: 1.1 R + 0.14 R is 0.446 of the size from
    // the centre.
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.36f, t = R * 0.28f;
    Sdf s;
    // Entry 17 would be a circle again, like entry 1. n must be at least 1: 0 gives -1 here, which
    // falls to the default shape.
    switch ((n - 1) % 16) {
        case 0:
            s = Circle(cx, cy, R);
            break;
        case 1:
            s = Triangle({cx, cy - R}, {cx + R, cy + R * 0.8f}, {cx - R, cy + R * 0.8f});
            break;
        case 2:
            s = RoundBox(cx, cy, R * 0.85f, R * 0.85f, R * 0.1f);
            break;
        case 3:
            s = Polygon({{cx, cy - R * 1.1f}, {cx + R, cy}, {cx, cy + R * 1.1f}, {cx - R, cy}});
            break;
        case 4:
            s = Star(cx, cy, R * 1.1f, 0.45f);
            break;
        case 5:
            s = Ring(cx, cy, R * 0.8f, t);
            break;
        case 6:
            s = Union(RoundBox(cx, cy, R, t * 0.7f, 0), RoundBox(cx, cy, t * 0.7f, R, 0));
            break;
        case 7:
            s = Union(Capsule({cx - R * 0.8f, cy - R * 0.8f}, {cx + R * 0.8f, cy + R * 0.8f}, t * 0.7f),
                      Capsule({cx - R * 0.8f, cy + R * 0.8f}, {cx + R * 0.8f, cy - R * 0.8f}, t * 0.7f));
            break;
        case 8: {
            std::vector<Pt> p;
            for (int i = 0; i < 6; ++i)
                p.push_back({cx + R * std::cos(kPi / 3 * static_cast<float>(i)),
                             cy + R * std::sin(kPi / 3 * static_cast<float>(i))});
            s = Polygon(p);
            break;
        }
        case 9:
            // Entry 2's triangle upside down; the two are told apart by the way they point.
            s = Triangle({cx - R, cy - R * 0.8f}, {cx + R, cy - R * 0.8f}, {cx, cy + R});
            break;
        case 10:
            s = Union(RoundBox(cx, cy - R * 0.45f, R, t * 0.6f, t * 0.3f),
                      RoundBox(cx, cy + R * 0.45f, R, t * 0.6f, t * 0.3f));
            break;
        case 11:
            s = RoundBox(cx, cy, t * 0.8f, R, t * 0.4f);
            break;
        case 12:
            // The dots are 0.16 R apart, less than two rims of 0.14 R, so the dark rims run
            // together between them.
            s = Union(Circle(cx - R * 0.5f, cy, R * 0.42f), Circle(cx + R * 0.5f, cy, R * 0.42f));
            break;
        case 13:
            s = Subtract(Circle(cx, cy, R), Circle(cx + R * 0.45f, cy - R * 0.2f, R * 0.8f));
            break;
        case 14:
            s = Polygon({{cx - R, cy - R * 0.2f},
                         {cx, cy - R},
                         {cx + R, cy - R * 0.2f},
                         {cx + R, cy + R * 0.5f},
                         {cx, cy - R * 0.3f},
                         {cx - R, cy + R * 0.5f}});
            break;
        default:
            // The rim grows into the hole as well, from 0.45 R to 0.31 R, so a much smaller hole
            // would close up.
            s = Subtract(RoundBox(cx, cy, R * 0.9f, R * 0.9f, 0), RoundBox(cx, cy, R * 0.45f, R * 0.45f, 0));
            break;
    }
    // Painted before the white, so only the part beyond the outline stays dark. The minimum of 1.5
    // takes over when R is below about 10.7, in pictures under 30 pixels.
    r.Fill(Inflate(s, std::max(1.5f, R * 0.14f)), {0.08f, 0.08f, 0.12f, 0.85f});
    r.Fill(s, {1, 1, 1, 1});
}

void DrawQuestion(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.46f;
    r.Fill(Circle(cx, cy, R), {0.15f, 0.15f, 0.2f, 0.55f});
    Rgba white{1, 1, 1, 1};
    float t = R * 0.22f;
    // Runs from the left over the top to straight down, three quarters of a turn. It ends 0.1 R
    // below the centre, just where the stem starts with the same width.
    r.Fill(Arc(cx, cy - R * 0.22f, R * 0.32f, t, -kPi, kPi * 0.5f), white);
    r.Fill(Capsule({cx, cy + R * 0.1f}, {cx, cy + R * 0.25f}, t * 0.5f), white);
    r.Fill(Circle(cx, cy + R * 0.58f, t * 0.6f), white);
}

void DrawHand(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    Rgba skin = Hex(0xFFE0B2), edge = Hex(0x8D6E63);
    Sdf finger = Capsule({W * 0.38f, H * 0.12f}, {W * 0.38f, H * 0.55f}, W * 0.11f);
    Sdf palm = RoundBox(W * 0.55f, H * 0.70f, W * 0.30f, H * 0.24f, W * 0.16f);
    Sdf knuckles = Union(Capsule({W * 0.58f, H * 0.45f}, {W * 0.58f, H * 0.6f}, W * 0.1f),
                         Capsule({W * 0.76f, H * 0.5f}, {W * 0.76f, H * 0.62f}, W * 0.09f));
    Sdf hand = Union(Union(finger, palm), knuckles);
    // The parts are joined before growing, so the brown edge follows the whole hand and no line
    // shows between the fingers.
    r.Fill(Inflate(hand, 2.5f), edge);
    r.Fill(hand, paint::Linear({0, 0}, Shade(skin, 1.1f), {W, H}, Shade(skin, 0.85f)));
}

void DrawCheck(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.46f;
    r.Fill(Circle(cx, cy, R), paint::Linear({cx, cy - R}, Hex(0x81C784), {cx, cy + R}, Hex(0x2E7D32)));
    float t = R * 0.13f;
    // Both strokes share one end point, where their round ends form the corner of the tick.
    r.Fill(Capsule({cx - R * 0.42f, cy + R * 0.02f}, {cx - R * 0.1f, cy + R * 0.35f}, t), {1, 1, 1, 1});
    r.Fill(Capsule({cx - R * 0.1f, cy + R * 0.35f}, {cx + R * 0.45f, cy - R * 0.3f}, t), {1, 1, 1, 1});
}

// "Not here": the check's red twin, a glossy disc with a white cross.
void DrawCross(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    float cx = W / 2, cy = H / 2, R = std::min(W, H) * 0.46f;
    r.Fill(Circle(cx, cy + R * 0.05f, R), Hex(0x8E1B1B));
    r.Fill(Circle(cx, cy, R), paint::Linear({cx, cy - R}, Hex(0xEF7A73), {cx, cy + R}, Hex(0xC62828)));
    float t = R * 0.13f, k = R * 0.36f;
    r.Fill(Capsule({cx - k, cy - k}, {cx + k, cy + k}, t), {1, 1, 1, 1});
    r.Fill(Capsule({cx - k, cy + k}, {cx + k, cy - k}, t), {1, 1, 1, 1});
}

void DrawStarPicture(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // A five-pointed star reaches R up but only 0.81 R down, so its centre goes below the middle.
    // At 100 by 100, R is 48: the tip is at 5 and the lower points near 92, or 94 with the shadow.
    float cx = W / 2, cy = H * 0.53f, R = std::min(W, H) * 0.48f;
    r.Fill(Star(cx, cy + R * 0.05f, R, 0.48f), Hex(0xE65100));
    r.Fill(Star(cx, cy, R, 0.48f), paint::Linear({cx, cy - R}, Hex(0xFFF59D), {cx, cy + R}, Hex(0xFFA000)));
}

// A glossy button face; its colour comes from the tint (drawn near white).
void DrawButton(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    float rad = std::min(W, H) * 0.3f;
    Sdf face = RoundBox(W / 2, H / 2, W / 2 - 1, H / 2 - 1, rad);
    r.Fill(face, paint::Linear({0, 0}, {1, 1, 1, 1}, {0, H}, {0.78f, 0.78f, 0.82f, 1}));
    r.Fill(Intersect(RoundBox(W / 2, H * 0.3f, W / 2 - 4, H * 0.18f, rad * 0.6f), face), {1, 1, 1, 0.35f});
    // Taking away the face shrunk by 2 leaves a darker border 2 pixels wide inside the edge.
    r.Fill(Subtract(face, Inflate(face, -2.0f)), {0.55f, 0.55f, 0.6f, 0.8f});
}

// A rounded frame (an outline) for slots and cards.
void DrawFrame(Raster& r) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    // The line is 4% of the shorter side, but 2 pixels when that side is under 50.
    float rad = std::min(W, H) * 0.12f, t = std::max(2.0f, std::min(W, H) * 0.04f);
    Sdf outer = RoundBox(W / 2, H / 2, W / 2 - 1, H / 2 - 1, rad);
    r.Fill(Subtract(outer, Inflate(outer, -t)), {1, 1, 1, 1});
}

void DrawTile(Raster& r, const std::string& name) {
    float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    Rgba c = NamedColour(name);
    float rad = std::min(W, H) * 0.18f;
    r.Fill(RoundBox(W / 2, H / 2, W / 2 - 1, H / 2 - 1, rad),
           paint::Linear({0, 0}, Shade(c, 1.25f), {0, H}, Shade(c, 0.8f)));
}

}  // namespace

// Takes the first table word contained in the name, so "wood_red" is wood and "red_gold" is red. A
// name without one gets its hash as a hue at fixed saturation and brightness: a hash of 725 leaves
// 5, a hue of 5 / 360 = 0.014. Reordering the table can therefore change colours.
Rgba NamedColour(const std::string& name) {
    struct Word {
        const char* word;
        unsigned rgb;
    };
    static const Word words[] = {{"wood", 0xA1887F},   {"red", 0xE53935},   {"blue", 0x1E88E5},
                                 {"gold", 0xFFC107},   {"green", 0x43A047}, {"silver", 0xB0BEC5},
                                 {"purple", 0x8E24AA}, {"pink", 0xEC407A},  {"orange", 0xFB8C00},
                                 {"black", 0x424242},  {"white", 0xF5F5F5}};
    for (auto& w : words)
        if (Has(name, w.word)) return Hex(w.rgb);
    unsigned h = NameHash(name);
    return Hsv(static_cast<float>(h % 360) / 360.0f, 0.55f, 0.85f);
}

Raster DrawPicture(const std::string& name, int width, int height) {
    Raster r(width, height);
    PaintPicture(r, name);
    return r;
}

// Splits the name at its first colon, then walks a chain in which the first match draws.
// "icon:music" has the kind "icon"; a name without a colon is its own kind unless a shop prefix
// maps it. An unknown kind ends as a tile coloured by its full name.
void PaintPicture(Raster& r, const std::string& name) {
    const int width = r.width(), height = r.height();
    std::string kind = name.substr(0, name.find(':'));
    std::string rest = StyleOf(name);
    if (name.find(':') == std::string::npos) {
        // Shop item names ("tube_slim", "cork_red", "back_ocean") name their kind by prefix.
        if (name.rfind("tube_", 0) == 0)
            kind = "bottle";
        else if (name.rfind("cork_", 0) == 0)
            kind = "cork";
        else if (name.rfind("back_", 0) == 0)
            kind = "background";
    }
    if (kind == "bottle" || kind == "tube")
        DrawBottle(r, rest);
    else if (kind == "cork")
        DrawCork(r, rest);
    else if (kind == "halo")
        DrawHalo(r, rest);
    else if (kind == "background" || kind == "back")
        DrawBackground(r, rest);
    else if (kind == "coin")
        DrawCoin(r);
    else if (kind == "gift")
        DrawGift(r, name);
    else if (kind == "wheel")
        DrawWheel(r);
    else if (kind == "icon")
        DrawIcon(r, rest);
    else if (kind == "question")
        DrawQuestion(r);
    else if (kind == "slot") {
        // A bonus button's tile: dark glass with a light rim; dimmer once used.
        float rad = std::min(width, height) * 0.22f;
        // A used tile keeps its colours and loses only alpha: 0.85 to 0.45 in the glass, 0.45 to
        // 0.2 in the rim.
        bool used = rest == "used";
        Sdf tile = RoundBox(width / 2.0f, height / 2.0f, width / 2.0f - 1, height / 2.0f - 1, rad);
        r.Fill(tile, paint::Linear({0, 0}, Rgba{0.26f, 0.3f, 0.46f, used ? 0.45f : 0.85f}, {0, height * 1.0f},
                                   Rgba{0.12f, 0.14f, 0.24f, used ? 0.45f : 0.85f}));
        r.Fill(Subtract(tile, Inflate(tile, -2.5f)), Rgba{1, 1, 1, used ? 0.2f : 0.45f});
    } else if (kind == "pointer") {
        // The wheel's pointer: a red wedge pointing down at the prize, with a white rim and a hub.
        float w = width, h = height;
        // The disc is centred on the triangle's upper edge and its radius is half that edge, so
        // the two join into one drop shape.
        Sdf wedge = Union(Triangle({w * 0.1f, h * 0.3f}, {w * 0.9f, h * 0.3f}, {w * 0.5f, h * 0.97f}),
                          Circle(w * 0.5f, h * 0.3f, w * 0.4f));
        r.Fill(wedge, {1, 1, 1, 1});
        // Shrinking the same shape leaves an even white rim, 8% of the width but at least 2
        // pixels.
        r.Fill(Inflate(wedge, -std::max(2.0f, w * 0.08f)),
               paint::Linear({0, 0}, Hex(0xFF7043), {0, h}, Hex(0xC62828)));
        r.Fill(Circle(w * 0.5f, h * 0.3f, w * 0.12f), {1, 1, 1, 0.9f});
    } else if (kind == "symbol")
        DrawSymbol(r, std::max(1, std::atoi(rest.c_str())));
    else if (kind == "hand")
        DrawHand(r);
    else if (kind == "check")
        DrawCheck(r);
    else if (kind == "cross")
        DrawCross(r);
    else if (kind == "star")
        DrawStarPicture(r);
    else if (kind == "button")
        DrawButton(r);
    else if (kind == "frame")
        DrawFrame(r);
    else if (kind == "rrect") {
        // The corner radius comes from the name, in pixels of the picture; text that is no number
        // reads as 0 and gives square corners.
        float rad = static_cast<float>(std::atof(rest.c_str()));
        // Half a pixel larger on each side, so the straight edges fall just outside the picture.
        r.Fill(RoundBox(width / 2.0f, height / 2.0f, width / 2.0f + 0.5f, height / 2.0f + 0.5f, rad),
               {1, 1, 1, 1});
    } else if (name == "circle:on" || name == "circle:off") {
        // A switch's ring: bright green when on, a dim grey one when off.
        float cx = width / 2.0f, cy = height / 2.0f, R = std::min(width, height) / 2.0f - 0.5f;
        // These two names are tested before the plain circle below, which would otherwise take
        // them as well.
        bool on = name == "circle:on";
        r.Fill(Circle(cx, cy, R), on ? Hex(0x43D35E) : Hex(0x4A4F5C));
        r.Fill(Circle(cx, cy, R * 0.86f), on ? Hex(0x1B5E20) : Hex(0x2A2D36));
    } else if (kind == "circle" || kind == "dot")
        r.Fill(Circle(width / 2.0f, height / 2.0f, std::min(width, height) / 2.0f - 0.5f), {1, 1, 1, 1});
    else
        DrawTile(r, name);
}

}  // namespace decant::sdl
