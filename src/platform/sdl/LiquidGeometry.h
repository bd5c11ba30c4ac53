#pragma once

#include <vector>

#include "platform/sdl/Raster.h"

namespace decant::engine {
class Material;
}

namespace decant::sdl {

// What the liquid material asks for, read from its parameters.
struct LiquidParams {
    float fill = 0;      // "_FillAmount": the fraction of the inside's area under liquid
    Rgba layer[4];       // "_C1".."_C4", bottom to top
    Rgba surface;        // "_Tc"
    bool empty = false;  // "_splash"
    float bounds[3] = {0.205f, 0.41f,
                       0.615f};  // area fractions where layers 2, 3, 4 begin ("_FA_3", "_FA_2", "_FA_1")
    float ellipseSize = 1;       // "_elipse_size": the surface's width as a fraction of the liquid's width
    float ellipseHeight = 0;  // "_elipse_height": the surface's height as a fraction of the bottle's height
    bool flowing = false;     // "_Mover"
    // "_SARM": while the bottle tilts, the liquid is drawn this many times its amount (the style's curve
    // grows with the angle), so a pouring bottle shows liquid up to its lip; 1 at rest.
    float tiltScale = 1;
    int symbol[4] = {0, 0, 0, 0};  // "_S1".."_S4" while "_symbols" is 1: the colour symbol of each layer
};
LiquidParams ReadLiquid(const engine::Material& material);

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
