#pragma once

#include <vector>

#include "platform/sdl/Raster.h"

namespace decant::engine {
struct LiquidLook;
}

namespace decant::sdl {

// The liquid's look in the drawer's colours (engine::LiquidLook says what each field means).
struct LiquidParams {
    float fill = 0;
    Rgba layer[4];  // bottom to top
    Rgba surface;
    bool empty = false;
    float bounds[3] = {0.205f, 0.41f, 0.615f};
    float ellipseSize = 1;
    float ellipseHeight = 0;
    bool flowing = false;
    float tiltScale = 1;           // the style's curve grows with the tilt angle
    int symbol[4] = {0, 0, 0, 0};  // 0..16
};
LiquidParams ReadLiquid(const engine::LiquidLook& look);

struct LiquidPolygon {
    std::vector<Pt> points;  // convex
    Rgba colour;
    bool surface = false;  // the surface ellipse (curved edges); layers have straight, level boundaries
    int layer = -1;        // the layer (0..3, bottom to top) a layer polygon shows
};

// The liquid as convex polygons in screen pixels (y down), bottom layer first, surface last. The surface
// is level with the screen's horizontal whatever the bottle's tilt: each boundary is the horizontal line
// under which the inside holds that fraction of its area. `lipY` is the screen y of the lower corner of the
// mouth: liquid never stands above it.
std::vector<LiquidPolygon> BuildLiquid(const std::vector<std::vector<Pt>>& insidePx,
                                       const LiquidParams& params, float bottleHeightPx, float lipY = -1e30f);

// The band a layer's polygons cover, in screen pixels: its box's centre and size. False when the layer is
// not drawn. Colour symbols and hidden-layer marks sit on it.
struct LayerBand {
    Pt centre;
    float width = 0, height = 0;
};
bool BandOfLayer(const std::vector<LiquidPolygon>& liquid, int layer, LayerBand* band);

// Geometry helpers, public for tests.
float PolygonArea(const std::vector<Pt>& p);  // absolute
// The part of a convex polygon with y >= c (keepBelow, screen y down) or y <= c.
std::vector<Pt> ClipY(const std::vector<Pt>& p, float c, bool keepBelow);
// The screen y of the horizontal line under which the pieces hold `fraction` of their area.
float LevelLine(const std::vector<std::vector<Pt>>& pieces, float fraction);

}  // namespace decant::sdl
