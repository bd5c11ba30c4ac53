#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace decant::sdl {

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float factor);  // factor < 1 darkens, > 1 lightens toward white
Rgba WithAlpha(Rgba c, float a);
Rgba Hsv(float hue01, float saturation, float value, float alpha = 1);

struct Pt {
    float x = 0, y = 0;
};

// A signed distance in pixels: negative inside the shape. Coverage of a pixel is 0.5 - distance,
// clamped, which gives one pixel of anti-aliased edge.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

namespace shape {
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);  // approximate distance, good for edges
Sdf RoundBox(float cx, float cy, float halfW, float halfH, float radius);
Sdf Capsule(Pt a, Pt b, float r);
Sdf Polygon(std::vector<Pt> points);  // any simple polygon
Sdf Ring(float cx, float cy, float r, float thickness);
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Inflate(Sdf a, float by);
}  // namespace shape

namespace paint {
Paint Solid(Rgba c);
Paint Linear(Pt p0, Rgba c0, Pt p1, Rgba c1);
Paint Radial(Pt centre, float radius, Rgba inner, Rgba outer);
}  // namespace paint

// A small software canvas for procedural pictures. Pixel (x, y) covers [x, x+1) x [y, y+1), y down.
// A band raster holds only the rows [rowBegin, rowEnd) of its canvas: drawing the same picture band by
// band gives the pixels of the whole (each pixel depends only on the fills that reach it), so a large
// picture can be made a slice at a time, in little memory.
class Raster {
  public:
    Raster(int width, int height) : Raster(width, height, 0, height) {}
    Raster(int width, int height, int rowBegin, int rowEnd);
    int width() const { return w_; }
    int height() const { return h_; }
    int rowBegin() const { return r0_; }
    int rowEnd() const { return r1_; }
    // Paints the shape over what is there. The optional box (pixels) limits the work.
    void Fill(const Sdf& sdf, const Paint& paint, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f,
              float y1 = 1e9f);
    void Fill(const Sdf& sdf, Rgba colour) { Fill(sdf, paint::Solid(colour)); }
    Rgba At(int x, int y) const;  // clear outside the band
    // 8-bit straight RGBA, rows top to bottom (the whole canvas; rows outside the band clear).
    std::vector<std::uint8_t> ToRgba8() const;
    // The band's rows as 32-bit words 0xAARRGGBB, `pitch` words apart; answers whether all are opaque.
    bool ToArgb32(std::uint32_t* out, int pitch) const;

  private:
    int w_, h_, r0_, r1_;
    std::vector<float> px_;  // premultiplied
};

}  // namespace decant::sdl
