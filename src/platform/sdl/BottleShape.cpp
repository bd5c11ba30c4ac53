/*
 * Builds the inner outline, rim sizes and colours of a bottle from its style name, width and
 * height. The name picks one of six kinds, by keyword or else by hash, and that kind's branch
 * stacks convex pieces from the bottom up. Heights mostly scale with the given height, while the
 * wall, the corner radii and the Potion bulb are shares of the width in both directions. The
 * result depends on the arguments alone, so equal names and sizes give equal bottles.
 */
#include "platform/sdl/BottleShape.h"

#include <cmath>

namespace decant::sdl {

namespace {

constexpr float kPi = 3.14159265f;

// A rectangle with a rounded bottom (radius r, at most the half width), as a convex polygon.
std::vector<Pt> RoundBottomRect(float hw, float bottom, float top, float r, int arcSteps = 10) {
    std::vector<Pt> p;
    // A larger radius would push the two arc centres past each other and fold the outline. At r =
    // hw both centres sit at x = 0 and the two arcs meet in the lowest point, which is then stored
    // twice.
    r = std::min(r, hw);
    p.push_back({-hw, top});
    for (int i = 0; i <= arcSteps; ++i) {
        float a = kPi + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(arcSteps);
        p.push_back({-hw + r + r * std::cos(a), bottom + r + r * std::sin(a)});
    }
    for (int i = 0; i <= arcSteps; ++i) {
        float a = 1.5f * kPi + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(arcSteps);
        p.push_back({hw - r + r * std::cos(a), bottom + r + r * std::sin(a)});
    }
    p.push_back({hw, top});
    return p;
}

std::vector<Pt> Box(float hw, float bottom, float top) {
    return {{-hw, top}, {-hw, bottom}, {hw, bottom}, {hw, top}};
}

// The part of a circle below y = cut, as a convex polygon.
std::vector<Pt> CircleBelow(float cx, float cy, float r, float cut, int steps = 32) {
    std::vector<Pt> p;
    // The clamp keeps asin within its domain: a cut at or above the circle's top gives the whole
    // circle. A cut level with the centre gives a0 = 0, the lower half.
    float a0 = std::asin(std::max(-1.0f, std::min(1.0f, (cut - cy) / r)));
    // From the right end of the cut, down around the bottom, to the left end.
    float start = a0, end = kPi - a0;
    for (int i = 0; i <= steps; ++i) {
        // The sweep comes to pi + 2 * a0, taken with a falling angle so that it passes through the
        // bottom. This winds clockwise, the reverse of RoundBottomRect.
        float a = start - (2 * kPi - (end - start)) * static_cast<float>(i) / static_cast<float>(steps);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

}  // namespace

unsigned NameHash(const std::string& name) {
    // FNV-1a, relying on unsigned wrap-around. Reading the bytes as unsigned keeps characters
    // above 127 from being sign-extended before the xor.
    unsigned h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string StyleOf(const std::string& spriteName) {
    auto colon = spriteName.find(':');
    return colon == std::string::npos ? spriteName : spriteName.substr(colon + 1);
}

BottleShape MakeBottleShape(const std::string& styleName, float w, float h) {
    BottleShape s;
    unsigned hash = NameHash(styleName);
    auto has = [&](const char* k) { return styleName.find(k) != std::string::npos; };
    // The first keyword found wins, so "tall_round" becomes Round. The match is case-sensitive,
    // and the fallback's modulus must equal the number of kinds for the cast to stay in range.
    if (has("classic"))
        s.kind = BottleShape::Kind::Tube;
    else if (has("slim"))
        s.kind = BottleShape::Kind::Slim;
    else if (has("round"))
        s.kind = BottleShape::Kind::Round;
    else if (has("flask"))
        s.kind = BottleShape::Kind::Flask;
    else if (has("tall"))
        s.kind = BottleShape::Kind::Tall;
    else if (has("potion"))
        s.kind = BottleShape::Kind::Potion;
    else
        s.kind = static_cast<BottleShape::Kind>(hash % 6);

    // For h = 100 the glass runs from -48.8 to 49, and the interior stops below the lip at 45.5.
    const float bottom = -0.5f * h + 0.012f * h;
    s.mouthY = 0.5f * h - 0.01f * h;
    s.lipHeight = 0.035f * h;
    switch (s.kind) {
        case BottleShape::Kind::Tube: {
            float hw = 0.40f * w;
            s.wall = 0.07f * w;
            // The radius equals the inner half width, so the bottom is a half circle.
            s.interior.push_back(
                RoundBottomRect(hw - s.wall, bottom + s.wall, s.mouthY - s.lipHeight, hw - s.wall));
            s.lipHalfWidth = 0.47f * w;
            s.tint = {0.80f, 0.92f, 1.0f, 1};
            break;
        }
        case BottleShape::Kind::Slim: {
            float hw = 0.33f * w;
            s.wall = 0.06f * w;
            s.interior.push_back(
                RoundBottomRect(hw - s.wall, bottom + s.wall, s.mouthY - s.lipHeight, hw - s.wall));
            s.lipHalfWidth = 0.40f * w;
            s.tint = {0.85f, 1.0f, 0.90f, 1};
            break;
        }
        case BottleShape::Kind::Round: {
            float hw = 0.46f * w;
            s.wall = 0.07f * w;
            s.interior.push_back(
                RoundBottomRect(hw - s.wall, bottom + s.wall, s.mouthY - s.lipHeight, 0.22f * w));
            s.lipHalfWidth = 0.50f * w;
            s.tint = {1.0f, 0.90f, 0.80f, 1};
            break;
        }
        case BottleShape::Kind::Flask: {
            s.wall = 0.06f * w;
            float bw = 0.47f * w - s.wall, nw = 0.22f * w - s.wall * 0.5f;
            float b = bottom + s.wall, shoulder = 0.12f * h, top = s.mouthY - s.lipHeight;
            float c = 0.08f * w;  // the rounded bottom corners, as a chamfer
            // The top edge has the neck's half width at the shoulder height, so the box above
            // joins it without gap or overlap.
            s.interior.push_back(
                {{-nw, shoulder}, {-bw, b + c}, {-bw + c, b}, {bw - c, b}, {bw, b + c}, {nw, shoulder}});
            s.interior.push_back(Box(nw, shoulder, top));
            s.lipHalfWidth = 0.30f * w;
            s.tint = {0.92f, 0.85f, 1.0f, 1};
            break;
        }
        case BottleShape::Kind::Tall: {
            s.wall = 0.06f * w;
            float hw = 0.40f * w - s.wall, nw = 0.27f * w - s.wall;
            float b = bottom + s.wall, sh0 = 0.22f * h, sh1 = 0.32f * h, top = s.mouthY - s.lipHeight;
            // Body, taper and neck are separate because one outline would be concave where the
            // taper meets the neck.
            s.interior.push_back(RoundBottomRect(hw, b, sh0, 0.18f * w));
            s.interior.push_back({{-hw, sh0}, {-nw, sh1}, {nw, sh1}, {hw, sh0}});
            s.interior.push_back(Box(nw, sh1, top));
            s.lipHalfWidth = 0.36f * w;
            s.tint = {0.80f, 1.0f, 1.0f, 1};
            break;
        }
        case BottleShape::Kind::Potion: {
            s.wall = 0.06f * w;
            float r = 0.48f * w - s.wall, nw = 0.22f * w - s.wall * 0.5f;
            float cy = bottom + s.wall + r;
            // The height at which the circle is exactly as wide as the neck. For w = 100, r is 42
            // and nw is 19, so the cut lies about 37.5 above the centre.
            float cut = cy + std::sqrt(std::max(0.0f, r * r - nw * nw));
            s.interior.push_back(CircleBelow(0, cy, r, cut));
            s.interior.push_back(Box(nw, cut, s.mouthY - s.lipHeight));
            s.lipHalfWidth = 0.30f * w;
            s.tint = {1.0f, 0.85f, 0.95f, 1};
            break;
        }
    }
    // Taken from the name even for known kinds, so two styles of one kind share a tint but can
    // differ here.
    s.hueShift = static_cast<float>(hash % 1000) / 1000.0f;
    return s;
}

}  // namespace decant::sdl
