// Draws the web app's icons with the game's own procedural art: a bottle of four colours on the game's
// backdrop. usage: decant_icons OUT_DIR SIZE...  (writes icon-SIZE.png each, and maskable-512.png)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/BottleShape.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/Raster.h"

namespace {

using namespace decant::sdl;

// Paints `picture` with its top-left corner at (x0, y0).
void Over(Raster& canvas, const Raster& picture, int x0, int y0) {
    // Maps a canvas point back to a picture pixel by subtracting the corner. Points outside the
    // picture give full transparency, so At is never asked for a pixel out of range.
    Paint p = [&](float x, float y) {
        int px = static_cast<int>(x) - x0, py = static_cast<int>(y) - y0;
        if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return Rgba{0, 0, 0, 0};
        return picture.At(px, py);
    };
    // The shape covers the whole canvas; the last four arguments are the picture's own rectangle.
    canvas.Fill(
        shape::RoundBox(canvas.width() / 2.0f, canvas.height() / 2.0f, canvas.width(), canvas.height(), 0), p,
        static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + picture.width()),
        static_cast<float>(y0 + picture.height()));
}

// `safe` is the share of the icon the bottle may use (a maskable icon is cropped to a circle by the phone).
Raster DrawIcon(int size, float safe) {
    const float s = static_cast<float>(size);
    Raster icon(size, size);
    // The backdrop ignores `safe` and fills the square to its edges, so a circular crop leaves no
    // bare corners.
    icon.Fill(shape::RoundBox(s / 2, s / 2, s, s, 0),
              paint::Linear({0, 0}, Hsv(0.62f, 0.55f, 0.42f), {0, s}, Hsv(0.72f, 0.60f, 0.18f)));
    // The glow's colour fades to zero alpha at the same radius as the circle, so no rim shows.
    icon.Fill(shape::Circle(s / 2, s * 0.45f, s * 0.42f * safe),
              paint::Radial({s / 2, s * 0.45f}, s * 0.42f * safe, WithAlpha(Hsv(0.55f, 0.3f, 1), 0.35f),
                            WithAlpha(Hsv(0.55f, 0.3f, 1), 0)));
    // Whole pixels, because Over places the picture at integer positions. For size 512 and safe
    // 0.72 this gives a 125 by 294 bottle at (193, 109).
    const int bw = static_cast<int>(s * 0.34f * safe), bh = static_cast<int>(s * 0.80f * safe);
    const int bx = (size - bw) / 2, by = (size - bh) / 2;
    // Taken from the rounded box, not from size / 2, so the liquid lines up with the glass: in the
    // example cx is 255.5, not 256.
    const float cx = static_cast<float>(bx) + static_cast<float>(bw) / 2,
                cy = static_cast<float>(by) + static_cast<float>(bh) / 2;
    BottleShape bottle = MakeBottleShape("bottle:classic", static_cast<float>(bw), static_cast<float>(bh));
    // Four layers of the game's liquid colours, bottom up, inside the glass.
    const Rgba colours[] = {Hsv(0.98f, 0.80f, 0.95f), Hsv(0.13f, 0.85f, 1.0f), Hsv(0.36f, 0.75f, 0.85f),
                            Hsv(0.58f, 0.80f, 1.0f)};
    // The extent is taken over all interior pieces together, so a layer boundary falls at the same
    // height in each. Here y grows upwards.
    float bottom = 1e9f, top = -1e9f;
    for (const auto& piece : bottle.interior)
        for (const Pt& p : piece)
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    // Leaves the upper 14% empty. An interior from -140 to 110 is filled up to 75, giving four
    // layers of 53.75.
    top = bottom + (top - bottom) * 0.86f;
    for (const auto& piece : bottle.interior) {
        std::vector<Pt> onCanvas;
        for (const Pt& p : piece)
            onCanvas.push_back({cx + p.x, cy - p.y});
        Sdf inside = shape::Polygon(onCanvas);
        for (int layer = 0; layer < 4; ++layer) {
            float y0 = bottom + (top - bottom) * static_cast<float>(layer) / 4;
            float y1 = bottom + (top - bottom) * static_cast<float>(layer + 1) / 4;
            // Subtracting from cy turns y-up into the canvas's y-down. The extra half pixel makes
            // neighbouring layers overlap, so no seam shows between them.
            float mid = cy - (y0 + y1) / 2, half = (y1 - y0) / 2 + 0.5f;
            icon.Fill(shape::Intersect(inside, shape::RoundBox(cx, mid, s, half, 0)), colours[layer]);
        }
    }
    // Drawn last, so the bottle's art lies over the liquid.
    Over(icon, DrawPicture("bottle:classic", bw, bh), bx, by);
    return icon;
}

bool Write(const std::filesystem::path& path, const Raster& r) {
    if (!WritePng(path, r.width(), r.height(), r.ToRgba8())) {
        std::fprintf(stderr, "decant_icons: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Bad arguments exit with 2, a failed write with 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: decant_icons OUT_DIR SIZE...\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    // The error_code form does not throw; if the folder cannot be made, the first Write reports
    // the failure.
    std::filesystem::create_directories(out, ec);
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // Text that is not a number becomes 0 in atoi and is refused here too. Icons for earlier
        // sizes are already written by then.
        if (size < 16 || size > 2048) {
            std::fprintf(stderr, "decant_icons: bad size %s\n", argv[i]);
            return 2;
        }
        if (!Write(out / ("icon-" + std::to_string(size) + ".png"), DrawIcon(size, 1.0f))) return 1;
    }
    // Written whatever sizes were asked for. At 0.72 the bottle's corners lie about 160 pixels
    // from the centre, well within the 256 pixel radius of the icon's inscribed circle.
    return Write(out / "maskable-512.png", DrawIcon(512, 0.72f)) ? 0 : 1;
}
