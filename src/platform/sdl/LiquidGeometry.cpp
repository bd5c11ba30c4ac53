/*
 * Turns a bottle's liquid settings into coloured convex polygons in screen pixels, where y grows
 * downwards. ReadLiquid first converts the engine's look into LiquidParams. BuildLiquid then turns
 * area fractions into horizontal lines through LevelLine, which bisects on clipped areas, and cuts
 * the inside pieces between those lines with ClipY. BandOfLayer works on the finished polygons to
 * find where one layer ended up. The functions share no state, so their only order is that each
 * needs the result of the one before.
 */
#include "platform/sdl/LiquidGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Rendering.h"

namespace decant::sdl {

namespace {

Rgba ToRgba(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Clips a convex polygon by any half-plane n.p <= d.
std::vector<Pt> ClipHalfPlane(const std::vector<Pt>& p, float nx, float ny, float d) {
    std::vector<Pt> out;
    if (p.empty()) return out;
    out.reserve(p.size() + 2);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        // Signed distances from the line, scaled by the normal's length; zero or less is kept, so
        // corners exactly on the line survive.
        float da = nx * a.x + ny * a.y - d, db = nx * b.x + ny * b.y - d;
        if (da <= 0) out.push_back(a);
        if ((da <= 0) != (db <= 0)) {
            // The ends lie on different sides, so the divisor cannot be zero. With da = -3 and db
            // = 1, t is 0.75, three quarters of the way to b.
            float t = da / (da - db);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// Pieces are summed one by one, so overlapping pieces would count twice, here and in the areas
// LevelLine compares with this total.
float TotalArea(const std::vector<std::vector<Pt>>& pieces) {
    float a = 0;
    for (auto& p : pieces)
        a += PolygonArea(p);
    return a;
}

// Even-odd test: each edge crossed by a ray from q towards larger x flips the answer. The y
// comparison comes first and rules out horizontal edges, which would divide by zero.
bool Contains(const std::vector<Pt>& p, Pt q) {
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if (((p[i].y > q.y) != (p[j].y > q.y)) &&
            (q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x))
            inside = !inside;
    }
    return inside;
}

}  // namespace

LiquidParams ReadLiquid(const engine::LiquidLook& look) {
    LiquidParams p;
    p.fill = look.fill;
    for (int i = 0; i < 4; ++i) {
        p.layer[i] = ToRgba(look.layer[i]);
        p.symbol[i] = std::clamp(look.symbol[i], 0, 16);
    }
    p.surface = ToRgba(look.surface);
    p.empty = look.empty;
    for (int i = 0; i < 3; ++i)
        p.bounds[i] = look.bounds[i];
    p.ellipseSize = look.ellipseSize;
    p.ellipseHeight = look.ellipseHeight;
    p.flowing = look.flowing;
    // Zero, negative and NaN scales fail this test and leave the default of 1.
    if (look.tiltScale > 0) p.tiltScale = look.tiltScale;
    return p;
}

bool BandOfLayer(const std::vector<LiquidPolygon>& liquid, int layer, LayerBand* band) {
    // The box starts inside out, so a layer without polygons fails the size test below and *band
    // stays unwritten.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& poly : liquid) {
        if (poly.layer != layer || poly.surface) continue;
        for (const Pt& p : poly.points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    if (!(x1 > x0) || !(y1 > y0)) return false;
    *band = {{(x0 + x1) / 2, (y0 + y1) / 2}, x1 - x0, y1 - y0};
    return true;
}

// Shoelace sum, whose sign depends on the turning order; fabs drops it. A 4 by 3 rectangle sums to
// 24 either way round, giving 12.
float PolygonArea(const std::vector<Pt>& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += (p[j].x + p[i].x) * (p[j].y - p[i].y);
    return std::fabs(a) * 0.5f;
}

std::vector<Pt> ClipY(const std::vector<Pt>& p, float c, bool keepBelow) {
    // keepBelow: y >= c, i.e. -y <= -c.
    return keepBelow ? ClipHalfPlane(p, 0, -1, -c) : ClipHalfPlane(p, 0, 1, c);
}

float LevelLine(const std::vector<std::vector<Pt>>& pieces, float fraction) {
    float top = 1e30f, bottom = -1e30f;
    for (auto& p : pieces)
        for (auto& q : p) {
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
    if (fraction <= 0) return bottom;
    if (fraction >= 1) return top;
    float want = fraction * TotalArea(pieces);
    float lo = top, hi = bottom;  // the area below lo is everything, below hi nothing
    // The area below a line shrinks as the line moves down, so halving converges. For a rectangle
    // from y 100 to 300 and fraction 0.25, mid 200 holds half, so lo becomes 200; mid 250 holds
    // exactly a quarter, so hi becomes 250 and the result settles there. After 22 halvings an 800
    // pixel range is under a thousandth of a pixel.
    for (int i = 0; i < 22; ++i) {
        float mid = 0.5f * (lo + hi);
        float a = 0;
        for (auto& p : pieces)
            a += PolygonArea(ClipY(p, mid, true));
        if (a > want)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5f * (lo + hi);
}

std::vector<LiquidPolygon> BuildLiquid(const std::vector<std::vector<Pt>>& pieces, const LiquidParams& lp,
                                       float bottleHeightPx, float lipY) {
    std::vector<LiquidPolygon> out;
    // The negated comparison also turns away a NaN fill.
    if (lp.empty || !(lp.fill > 0.0005f) || pieces.empty()) return out;
    for (auto& piece : pieces)
        for (auto& q : piece)
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return out;
    // The drawn amount: the liquid times the tilt compensation, at most what fits under the lip. Every
    // layer is scaled alike, so the top layer (the one pouring) is the one at the lip.
    const float tilt = std::isfinite(lp.tiltScale) ? std::clamp(lp.tiltScale, 0.1f, 10.0f) : 1.0f;
    float underLip = 1;
    // The default lipY of -1e30 means no lip, which leaves underLip at 1.
    if (lipY > -1e29f) {
        float below = 0;
        for (auto& piece : pieces)
            below += PolygonArea(ClipY(piece, lipY, true));
        underLip = below / std::max(1e-6f, TotalArea(pieces));
    }
    float fill = std::min({lp.fill * tilt, underLip, 1.0f});
    // Bounds are fractions of the whole inside, so they must scale with the fill. A fill of 0.5
    // with tilt 1.2 draws 0.6, k is 1.2, and a bound of 0.205 moves to 0.246.
    const float k = fill / std::min(lp.fill, 1.0f);
    // With y downwards, the larger value is the lower line, so max holds every boundary at or
    // below the lip.
    auto line = [&](float fraction) { return std::max(LevelLine(pieces, fraction), lipY); };
    float level = line(fill);
    float lower = 0;
    for (int i = 0; i < 4; ++i) {
        // The last layer takes whatever is left up to the fill. With fill 0.5, k 1 and the default
        // bounds, the layers end at 0.205, 0.41 and 0.5, and the fourth is never reached.
        float upper = i < 3 ? std::min(lp.bounds[i] * k, fill) : fill;
        if (i == 3 || upper > lower) {
            if (upper <= lower) break;
            float yTop = upper >= fill ? level : line(upper);
            // 1e30 marks the bottom layer, which needs no lower cut.
            float yBottom = lower <= 0 ? 1e30f : line(lower);
            if (yBottom <= yTop) break;  // everything above the lip
            for (auto& piece : pieces) {
                // A lower layer runs one pixel under the next one, so their soft edges meet without a seam.
                auto poly = ClipY(piece, upper >= fill ? yTop : yTop - 1.0f, true);
                if (yBottom < 1e29f) poly = ClipY(poly, yBottom, false);
                if (poly.size() >= 3 && PolygonArea(poly) > 0.01f)
                    out.push_back({std::move(poly), lp.layer[i], false, i});
            }
        }
        // Never moves back: with bounds 0.4, 0.2, 0.6 the second layer is skipped and the third
        // starts at 0.4.
        lower = std::max(lower, upper);
        if (lower >= fill) break;
    }
    // The surface: an ellipse on the level line, as wide as the liquid there times the size factor.
    if (lp.ellipseHeight > 0 && lp.surface.a > 0 && std::isfinite(lp.ellipseSize) &&
        std::isfinite(bottleHeightPx)) {
        float x0 = 1e30f, x1 = -1e30f;
        for (auto& p : pieces) {
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                const Pt &a = p[j], &b = p[i];
                // Edges wholly on one side are skipped, as are horizontal ones, which would divide
                // by zero below. An edge that only touches the level still counts.
                if ((a.y - level) * (b.y - level) > 0 || a.y == b.y) continue;
                float x = a.x + (b.x - a.x) * (level - a.y) / (b.y - a.y);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
        if (x1 > x0) {
            float cx = 0.5f * (x0 + x1);
            float rx = 0.5f * (x1 - x0) * std::clamp(lp.ellipseSize, 0.0f, 4.0f);
            float ry = std::clamp(lp.ellipseHeight * bottleHeightPx * 0.6f, 1.0f, bottleHeightPx * 0.5f);
            std::vector<Pt> e;
            constexpr int kSteps = 28;
            for (int k = 0; k < kSteps; ++k) {
                float a = 2 * 3.14159265f * static_cast<float>(k) / kSteps;
                e.push_back({cx + rx * std::cos(a), level + ry * std::sin(a)});
            }
            // Keep the surface inside the glass: clip by the piece it sits in (convex).
            for (auto& p : pieces) {
                // In a full bottle the level lies on the piece's own border, where the inside test
                // is unreliable, so points half a pixel above and below are tried.
                if (!Contains(p, {cx, level - 0.5f}) && !Contains(p, {cx, level + 0.5f})) continue;
                // The mean of a convex piece's corners lies inside it, which lets the loop below
                // orient each normal whatever the turning order.
                Pt centre{};
                for (auto& q : p) {
                    centre.x += q.x / static_cast<float>(p.size());
                    centre.y += q.y / static_cast<float>(p.size());
                }
                for (std::size_t i = 0; i < p.size() && e.size() >= 3; ++i) {
                    const Pt& a = p[i];
                    const Pt& b = p[(i + 1) % p.size()];
                    // The edge's normal pointing away from the inside.
                    float nx = b.y - a.y, ny = a.x - b.x;
                    if (nx * (centre.x - a.x) + ny * (centre.y - a.y) > 0) {
                        nx = -nx;
                        ny = -ny;
                    }
                    e = ClipHalfPlane(e, nx, ny, nx * a.x + ny * a.y);
                }
                break;
            }
            // The layer stays -1, so the surface belongs to no layer's band.
            if (e.size() >= 3) out.push_back({std::move(e), lp.surface, true});
        }
    }
    return out;
}

}  // namespace decant::sdl
