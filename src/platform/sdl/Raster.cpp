/*
 * Draws antialiased pictures on the CPU from two kinds of small function: a shape gives the signed
 * distance to its edge (negative inside) and a paint gives a colour at a point. Raster::Fill
 * evaluates both at pixel centres and blends the result over what the raster already holds, so the
 * order of fills decides what ends up on top. Pixels stay as premultiplied floats between fills
 * and become straight colour only when read or exported. A raster may store just a band of rows,
 * while shapes, paints and bounds keep using whole-canvas coordinates.
 */
#include "platform/sdl/Raster.h"

#include <algorithm>
#include <cmath>

namespace decant::sdl {

namespace {
float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

Rgba Mix(Rgba a, Rgba b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Shade(Rgba c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = Clamp01(f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

Rgba Hsv(float h, float s, float v, float alpha) {
    // The hue counts whole turns, so 1.25 and -0.75 both mean 0.25.
    h = h - std::floor(h);
    float i = std::floor(h * 6), f = h * 6 - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // A tiny negative hue can round up to exactly 1 above, which makes i 6; the remainder brings
    // it back to case 0.
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

namespace shape {

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        float k = std::sqrt(dx * dx + dy * dy);
        // First-order distance: (k - 1) divided by the gradient's length.
        float gx = dx / rx, gy = dy / ry;
        float g = std::sqrt(gx * gx + gy * gy);
        // The gradient vanishes at the centre, so the smaller radius stands in for the depth
        // there. Elsewhere, with rx = 4 and ry = 2, a point 6 to the right has k = 1.5 and g =
        // 0.375, giving 0.5 * 1.5 / 0.375 = 2.
        return g > 1e-6f ? (k - 1) * k / g : -std::min(rx, ry);
    };
}

Sdf RoundBox(float cx, float cy, float hw, float hh, float r) {
    // A radius larger than a half side would turn the box inside out, so it is capped: half sides
    // 10 and 4 with r = 6 give r = 4, a pill.
    r = std::min({r, hw, hh});
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Sdf Capsule(Pt a, Pt b, float r) {
    return [=](float x, float y) {
        float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
        float len2 = bx * bx + by * by;
        // Clamping to the segment's ends makes the round caps. When both ends coincide h stays 0
        // and the shape is a circle.
        float h = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0;
        return std::hypot(px - bx * h, py - by * h) - r;
    };
}

// Takes the smallest squared distance to an edge and gets the sign from an even-odd crossing
// count, so the winding direction does not matter. The last point joins the first by itself.
Sdf Polygon(std::vector<Pt> v) {
    return [v = std::move(v)](float x, float y) {
        float d = 1e30f;
        bool inside = false;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            float len2 = ex * ex + ey * ey;
            float h = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
            d = std::min(d, (wx - ex * h) * (wx - ex * h) + (wy - ey * h) * (wy - ey * h));
            // A level edge fails this first test, which also keeps the division below from
            // dividing by zero. Comparing with > on both ends counts a vertex shared by two edges
            // consistently.
            if (((v[i].y > y) != (v[j].y > y)) &&
                (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
                inside = !inside;
        }
        return inside ? -std::sqrt(d) : std::sqrt(d);
    };
}

Sdf Ring(float cx, float cy, float r, float t) {
    // t is the full width of the band, centred on r: r = 10 and t = 4 cover radii 8 to 12.
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - t * 0.5f; };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Inflate(Sdf a, float by) {
    // A positive amount grows the shape outwards, a negative one shrinks it.
    return [=](float x, float y) { return a(x, y) - by; };
}

}  // namespace shape

namespace paint {

Paint Solid(Rgba c) {
    return [=](float, float) { return c; };
}

Paint Linear(Pt p0, Rgba c0, Pt p1, Rgba c1) {
    float dx = p1.x - p0.x, dy = p1.y - p0.y, len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        // Mix clamps t, so the end colours continue flat beyond p0 and p1. Coinciding points give
        // c0 everywhere.
        float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
        return Mix(c0, c1, t);
    };
}

Paint Radial(Pt c, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - c.x, y - c.y) / radius); };
}

}  // namespace paint

// Each initialiser reads members set before it, so the class must declare them in this order. A
// reversed row range becomes an empty band.
Raster::Raster(int width, int height, int rowBegin, int rowEnd)
    : w_(std::max(1, width)),
      h_(std::max(1, height)),
      r0_(std::clamp(rowBegin, 0, h_)),
      r1_(std::clamp(rowEnd, r0_, h_)),
      px_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(r1_ - r0_) * 4, 0.0f) {}

void Raster::Fill(const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1) {
    // The bounds are limited while still floats, because converting a huge float to int is
    // undefined.
    int ix0 = std::max(0, static_cast<int>(std::floor(std::max(x0, -1.0f))));
    int iy0 = std::max(0, static_cast<int>(std::floor(std::max(y0, -1.0f))));
    int ix1 = std::min(w_, static_cast<int>(std::ceil(std::min(x1, static_cast<float>(w_)))));
    int iy1 = std::min(h_, static_cast<int>(std::ceil(std::min(y1, static_cast<float>(h_)))));
    // Blocks of 8 x 8 pixels whose centre is further from the shape than the block's half diagonal (plus the
    // soft edge) are skipped: the distances are lower bounds, so nothing inside the shape is missed.
    // The blocks lie where they would on the whole canvas, so a band makes the same choices.
    constexpr int kBlock = 8;
    constexpr float kReach = 5.66f + 1.0f;
    // Steps in whole blocks from iy0: with iy0 = 3 and r0_ = 20 the first block starts at 19, and
    // the row loop then begins at 20.
    int firstBlockY = iy0 + std::max(0, (r0_ - iy0) / kBlock * kBlock);
    for (int by = firstBlockY; by < std::min(iy1, r1_); by += kBlock) {
        for (int bx = ix0; bx < ix1; bx += kBlock) {
            int ex = std::min(ix1, bx + kBlock), ey = std::min(iy1, by + kBlock);
            float cx = 0.5f * static_cast<float>(bx + ex), cy = 0.5f * static_cast<float>(by + ey);
            if (sdf(cx, cy) > kReach) continue;
            for (int y = std::max(by, r0_); y < std::min(ey, r1_); ++y) {
                for (int x = bx; x < ex; ++x) {
                    float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                    // The edge is one pixel wide: distance -0.5 covers fully, 0 covers half, 0.5
                    // not at all.
                    float cover = Clamp01(0.5f - sdf(fx, fy));
                    if (cover <= 0) continue;
                    Rgba c = paint(fx, fy);
                    float a = Clamp01(c.a) * cover;
                    float* p = &px_[(static_cast<std::size_t>(y - r0_) * w_ + x) * 4];
                    // Source-over on premultiplied values: the new colour is weighted by its alpha
                    // here, the stored one already carries its own.
                    p[0] = c.r * a + p[0] * (1 - a);
                    p[1] = c.g * a + p[1] * (1 - a);
                    p[2] = c.b * a + p[2] * (1 - a);
                    p[3] = a + p[3] * (1 - a);
                }
            }
        }
    }
}

Rgba Raster::At(int x, int y) const {
    // Rows outside the band read as transparent; x must lie within the width.
    if (y < r0_ || y >= r1_) return {0, 0, 0, 0};
    const float* p = &px_[(static_cast<std::size_t>(y - r0_) * w_ + x) * 4];
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

namespace {
// One premultiplied pixel as 8-bit straight channels r, g, b, a.
inline void Straight8(const float* p, std::uint8_t out[4]) {
    float a = p[3];
    // A fully transparent pixel gets zero colour instead of a division by zero.
    float un = a > 0 ? 1 / a : 0;
    // Rounded half up; lround's library call made this the slowest part of making a large picture.
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<std::uint8_t>(static_cast<int>(Clamp01(p[k] * un) * 255 + 0.5f));
    out[3] = static_cast<std::uint8_t>(static_cast<int>(Clamp01(a) * 255 + 0.5f));
}
}  // namespace

// The result has the size of the whole canvas, with rows outside the band left transparent, unlike
// ToArgb32, which writes only the band.
std::vector<std::uint8_t> Raster::ToRgba8() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4, 0);
    std::uint8_t* band = &out[static_cast<std::size_t>(r0_) * static_cast<std::size_t>(w_) * 4];
    for (std::size_t i = 0; i < px_.size(); i += 4)
        Straight8(&px_[i], &band[i]);
    return out;
}

// The band's first row goes to the start of out, and pitch counts 32-bit pixels, not bytes.
// Returns true when every written pixel is opaque.
bool Raster::ToArgb32(std::uint32_t* out, int pitch) const {
    std::uint32_t all = 0xFF;
    for (int y = r0_; y < r1_; ++y) {
        const float* p = &px_[static_cast<std::size_t>(y - r0_) * static_cast<std::size_t>(w_) * 4];
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y - r0_) * pitch;
        for (int x = 0; x < w_; ++x, p += 4) {
            std::uint8_t c[4];
            Straight8(p, c);
            // The AND stays 0xFF only while each alpha is 255; a single 254 clears a bit for good.
            all &= c[3];
            row[x] =
                (std::uint32_t{c[3]} << 24) | (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
        }
    }
    return all == 0xFF;
}

}  // namespace decant::sdl
