// The painter: every pixel of a frame goes through it.
//   [SECTION] Helpers: colours, picture keys, the span blender
//   [SECTION] Frames: the picture cache and what a frame lets go of
//   [SECTION] Rectangles and the clip
//   [SECTION] The triangle batch
//   [SECTION] Shapes: polygons and lines
//   [SECTION] Pictures: drawn once per size, cached
//   [SECTION] Text: fonts and cached labels
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/sdl/ProceduralArt.h"

namespace decant::sdl {

namespace {

// [SECTION] Helpers: colours, picture keys, the span blender

constexpr float kPi = 3.14159265f;
// Text textures not drawn for this many frames are released (a scene change, a counter that moved on).
constexpr std::uint64_t kForgetAfterFrames = 240;
constexpr std::size_t kMinPictureCacheBytes = std::size_t{24} << 20;
constexpr std::size_t kPictureCacheScreens = 3;
// Bands are whole 8-row blocks, so that a band's fills choose their blocks as the whole picture's do.
constexpr int kBandRows = 8;
constexpr int kUnlimitedBandPixels = 1 << 17;

SDL_Color ToSdl(Rgba c) {
    // NaN (a bad value from a material or a script) reads as 0.
    auto b = [](float v) { return static_cast<Uint8>(v > 0 ? std::lround(std::min(v, 1.0f) * 255) : 0); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Pt Normalised(Pt v) {
    float l = std::hypot(v.x, v.y);
    return l > 1e-6f ? Pt{v.x / l, v.y / l} : Pt{0, 0};
}

// Sizes of pictures being animated are rounded up to this step, so an animation reuses a few textures.
int Bucket(float px) {
    int v = static_cast<int>(std::ceil(px / 8.0f)) * 8;
    return std::clamp(v, 4, 2048);
}

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string PictureKey(const std::string& name, int w, int h) {
    return name + '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
}

// `colour` (straight 0xAARRGGBB) over `n` pixels of a 32-bit surface whose colour channels sit where
// ARGB8888 has them, blended as the software renderer blends a filled rectangle, to the same bytes:
// c = d (255 - a) / 255 + s a / 255, each quotient cut to a whole number. Two channels a multiply.
void BlendSpan(std::uint32_t* p, int n, std::uint32_t colour) {
    const std::uint64_t a = colour >> 24, inv = 255 - a;
    if (a == 255) {
        std::fill(p, p + n, colour);
        return;
    }
    auto times = [a](std::uint64_t c) { return c * a / 255; };
    const std::uint64_t srb = (times((colour >> 16) & 0xFF) << 16) | times(colour & 0xFF);
    const std::uint64_t sag = (a << 16) | times((colour >> 8) & 0xFF);
    // Two pixels at a time: four 16-bit lanes of a 64-bit word, each channel times (255 - a) staying under
    // 65536, then x / 255 in every lane (exact for x up to 255 * 255).
    constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
    const std::uint64_t srb2 = srb | (srb << 32), sag2 = sag | (sag << 32);
    auto div255 = [](std::uint64_t x) {
        return ((x + 0x0001000100010001ull + ((x >> 8) & kLanes)) >> 8) & kLanes;
    };
    auto blend = [&](std::uint64_t d) {
        return (div255((d & kLanes) * inv) + srb2) | ((div255(((d >> 8) & kLanes) * inv) + sag2) << 8);
    };
    int i = 0;
    for (; i + 1 < n; i += 2) {
        std::uint64_t d;
        std::memcpy(&d, p + i, sizeof d);
        d = blend(d);
        std::memcpy(p + i, &d, sizeof d);
    }
    if (i < n) p[i] = static_cast<std::uint32_t>(blend(p[i]));
}

}  // namespace

// [SECTION] Frames: the picture cache and what a frame lets go of

Painter::Painter(SDL_Renderer* renderer, std::string fontPath, std::string boldFontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)), boldFontPath_(std::move(boldFontPath)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
    for (auto& [k, c] : pictures_)
        SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : texts_)
        SDL_DestroyTexture(c.texture);
    for (auto& [k, p] : pending_)
        SDL_DestroyTexture(p.texture);
    for (auto& [k, f] : fonts_)
        TTF_CloseFont(f);
}

void Painter::BeginFrame() {
    if (skipUnchanged_) {
        recording_ = true;
        list_.Reset();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        list_.Output(w, h);
        return;
    }
    StartFrame();
}

void Painter::EndFrame() {
    if (!recording_) {
        FinishFrame();
        drawn_ = true;
        return;
    }
    recording_ = false;
    repeats_ = list_ == last_ ? repeats_ + 1 : 0;
    if (!invalidated_ && repeats_ > 1 && pending_.empty()) {
        drawn_ = false;
        return;
    }
    invalidated_ = false;
    StartFrame();
    list_.Replay<Painter, Fill, Align>(*this);
    FinishFrame();
    last_.Swap(list_);
    drawn_ = true;
}

void Painter::StartFrame() {
    ++frame_;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    budgetLeftMs_ = budgetMs_;
}

std::size_t Painter::pictureCacheCap() const {
    std::size_t screen =
        static_cast<std::size_t>(std::max(1, outputW_)) * static_cast<std::size_t>(std::max(1, outputH_)) * 4;
    return std::max(kMinPictureCacheBytes, kPictureCacheScreens * screen);
}

void Painter::ForgetPicture(std::unordered_map<std::string, Cached>::iterator it) {
    pictureBytes_ -= static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4;
    SDL_DestroyTexture(it->second.texture);
    pictures_.erase(it);
}

void Painter::FinishFrame() {
    Flush();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // A picture in progress that this frame did not draw is no longer wanted (a size that passed, a
    // closed panel).
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.lastWanted != frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Pictures stay across scenes (the next level draws the same ones) until the cap; then the least
    // recently drawn go, never one this frame drew.
    const std::size_t cap = pictureCacheCap();
    while (pictureBytes_ > cap) {
        auto oldest = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == pictures_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == pictures_.end()) break;
        ForgetPicture(oldest);
    }
}

// [SECTION] Rectangles and the clip

void Painter::Clear(Rgba c) {
    if (recording_) return list_.Clear(c);
    Flush();
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_RenderClear(renderer_);
}

void Painter::FillRect(float x0, float y0, float x1, float y1, Rgba c) {
    if (recording_) return list_.FillRect(x0, y0, x1, y1, c);
    Flush();
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::SetClip(const SDL_Rect* rect) {
    if (recording_) return list_.SetClip(rect);
    Flush();
    SDL_RenderSetClipRect(renderer_, rect);
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

bool Painter::BlendRect(const std::vector<Pt>& p, Rgba colour) {
    SDL_PixelFormat* f = target_ ? target_->format : nullptr;
    if (!f || f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u ||
        f->Bmask != 0x000000FFu)
        return false;
    // Axis-aligned, corners in either turning order.
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    bool rowsFirst =
        same(p[0].y, p[1].y) && same(p[1].x, p[2].x) && same(p[2].y, p[3].y) && same(p[3].x, p[0].x);
    bool colsFirst =
        same(p[0].x, p[1].x) && same(p[1].y, p[2].y) && same(p[2].x, p[3].x) && same(p[3].y, p[0].y);
    if (!rowsFirst && !colsFirst) return false;
    float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    // The pixels the renderer itself takes for a rectangle: its corner and size cut to whole pixels.
    int ix0 = static_cast<int>(x0), ix1 = ix0 + std::max(1, static_cast<int>(x1 - x0));
    int iy0 = static_cast<int>(y0), iy1 = iy0 + std::max(1, static_cast<int>(y1 - y0));
    ix0 = std::max(ix0, 0), iy0 = std::max(iy0, 0);
    ix1 = std::min(ix1, target_->w), iy1 = std::min(iy1, target_->h);
    if (clipped_) {
        ix0 = std::max(ix0, clip_.x), iy0 = std::max(iy0, clip_.y);
        ix1 = std::min(ix1, clip_.x + clip_.w), iy1 = std::min(iy1, clip_.y + clip_.h);
    }
    Flush();
    SDL_RenderFlush(renderer_);  // what the renderer still holds goes under
    if (ix0 >= ix1 || iy0 >= iy1) return true;
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return false;
    SDL_Color c = ToSdl(colour);
    const std::uint32_t argb =
        (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    for (int y = iy0; y < iy1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target_->pitch);
        BlendSpan(row + ix0, ix1 - ix0, argb);
    }
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    return true;
}

// [SECTION] The triangle batch

void Painter::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void Painter::UseTexture(SDL_Texture* t) {
    if (t != batchTexture_) {
        Flush();
        batchTexture_ = t;
    }
}

void Painter::Vertex(Pt p, Rgba c, float u, float v) {
    SDL_Vertex vx;
    vx.position = {p.x, p.y};
    vx.color = ToSdl(c);
    vx.tex_coord = {u, v};
    vertices_.push_back(vx);
}

// [SECTION] Shapes: polygons and lines

void Painter::Polygon(const std::vector<Pt>& pts, Rgba colour, bool antiAlias) {
    if (recording_) return list_.Polygon(pts, colour, antiAlias);
    const int n = static_cast<int>(pts.size());
    if (n < 3 || !(colour.a > 0)) return;
    for (auto& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!antiAlias && n == 4 && BlendRect(pts, colour)) return;
    UseTexture(nullptr);
    Pt centre{};
    for (auto& p : pts) {
        centre.x += p.x / static_cast<float>(n);
        centre.y += p.y / static_cast<float>(n);
    }
    int base = static_cast<int>(vertices_.size());
    if (!antiAlias) {
        for (auto& p : pts)
            Vertex(p, colour);
        for (int i = 1; i + 1 < n; ++i)
            indices_.insert(indices_.end(), {base, base + i, base + i + 1});
        return;
    }
    // Edge normals pointing away from the centre.
    std::vector<Pt> edgeN(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Pt a = pts[static_cast<std::size_t>(i)], b = pts[static_cast<std::size_t>((i + 1) % n)];
        Pt nn = Normalised({b.y - a.y, a.x - b.x});
        if (nn.x * (centre.x - a.x) + nn.y * (centre.y - a.y) > 0) nn = {-nn.x, -nn.y};
        edgeN[static_cast<std::size_t>(i)] = nn;
    }
    // Per corner: the solid fill reaches the true edge; the soft rim runs from 0.75 px inside (opaque) to
    // 0.75 px outside (clear). The overlap keeps the software rasteriser's half-pixel rounding from opening
    // a hairline between fill and rim.
    Rgba clear = WithAlpha(colour, 0);
    for (int i = 0; i < n; ++i) {
        Pt n0 = edgeN[static_cast<std::size_t>((i + n - 1) % n)], n1 = edgeN[static_cast<std::size_t>(i)];
        if (n0.x == 0 && n0.y == 0) n0 = n1;
        if (n1.x == 0 && n1.y == 0) n1 = n0;
        Pt m = Normalised({n0.x + n1.x, n0.y + n1.y});
        float d = m.x * n1.x + m.y * n1.y;
        float len = 0.75f / std::max(0.5f, d);
        Pt p = pts[static_cast<std::size_t>(i)];
        Vertex(p, colour);
        Vertex({p.x - m.x * len, p.y - m.y * len}, colour);
        Vertex({p.x + m.x * len, p.y + m.y * len}, clear);
    }
    for (int i = 1; i + 1 < n; ++i)
        indices_.insert(indices_.end(), {base, base + 3 * i, base + 3 * (i + 1)});
    for (int i = 0; i < n; ++i) {
        int a = base + 3 * i + 1, b = base + 3 * ((i + 1) % n) + 1;
        indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

void Painter::Line(const std::vector<Pt>& pts, float w0, float w1, Rgba c0, Rgba c1) {
    if (recording_) return list_.Line(pts, w0, w1, c0, c1);
    const int n = static_cast<int>(pts.size());
    if (n < 2 || !std::isfinite(w0) || !std::isfinite(w1)) return;
    for (auto& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    w0 = std::min(w0, 4096.0f);
    w1 = std::min(w1, 4096.0f);
    UseTexture(nullptr);
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Pt a = pts[static_cast<std::size_t>(std::max(0, i - 1))],
           b = pts[static_cast<std::size_t>(std::min(n - 1, i + 1))];
        Pt dir = Normalised({b.x - a.x, b.y - a.y});
        Pt nn{-dir.y, dir.x};
        float half = std::max(0.5f, 0.5f * (w0 + (w1 - w0) * t));
        Rgba c = Mix(c0, c1, t);
        Pt p = pts[static_cast<std::size_t>(i)];
        float inner = std::max(0.0f, half - 0.5f), outer = half + 0.5f;
        Vertex({p.x + nn.x * outer, p.y + nn.y * outer}, WithAlpha(c, 0));
        Vertex({p.x + nn.x * inner, p.y + nn.y * inner}, c);
        Vertex({p.x - nn.x * inner, p.y - nn.y * inner}, c);
        Vertex({p.x - nn.x * outer, p.y - nn.y * outer}, WithAlpha(c, 0));
    }
    for (int i = 0; i + 1 < n; ++i) {
        int a = base + 4 * i, b = a + 4;
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
    }
}

// [SECTION] Pictures: drawn once per size, cached

Painter::Cached* Painter::PictureTexture(const std::string& name, int w, int h) {
    std::string key = PictureKey(name, w, h);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const bool limited = budgetMs_ > 0;
    auto job = pending_.find(key);
    if (job == pending_.end()) {
        if (limited && budgetLeftMs_ <= 0) return nullptr;  // this frame's share is spent: next frame
        // ARGB in memory order of a 32-bit word, the software renderer's own format: its blits are fastest
        // without a conversion. The rows are written into the texture as they are made.
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t) {
            engine::Log::Warning(std::string("front end: cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        job = pending_.emplace(key, Pending{t, w, h}).first;
    }
    Pending& p = job->second;
    p.lastWanted = frame_;
    while (p.row < h) {
        if (limited && budgetLeftMs_ <= 0) return nullptr;
        // Without a budget a large picture is made in bands too, so that its working raster (16 bytes a
        // pixel) stays small. Within one, a band is as many rows as three quarters of what is left allow
        // at this picture's pace so far, at most twice the last (a picture's rows differ in cost: a
        // wheel's top rows are empty); the first band is one block high.
        int band = std::max(kBandRows, kUnlimitedBandPixels / w / kBandRows * kBandRows);
        if (limited) {
            double rows = p.msPerRow > 0 ? 0.75 * budgetLeftMs_ / p.msPerRow : kBandRows;
            rows = std::min({rows, 2.0 * p.lastBand, static_cast<double>(h)});
            band = std::max(kBandRows, static_cast<int>(rows) / kBandRows * kBandRows);
        }
        auto t0 = std::chrono::steady_clock::now();
        const int end = std::min(h, p.row + band);
        Raster r(w, h, p.row, end);
        PaintPicture(r, name);
        SDL_Rect rows{0, p.row, w, end - p.row};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p.texture, &rows, &pixels, &pitch) != 0) {
            engine::Log::Warning(std::string("front end: cannot fill a texture: ") + SDL_GetError());
            SDL_DestroyTexture(p.texture);
            pending_.erase(job);
            return nullptr;
        }
        p.opaque = r.ToArgb32(static_cast<std::uint32_t*>(pixels), pitch / 4) && p.opaque;
        SDL_UnlockTexture(p.texture);
        const double spent = MillisecondsSince(t0);
        p.msPerRow = spent / (end - p.row);
        p.lastBand = end - p.row;
        p.row = end;
        budgetLeftMs_ -= spent;
    }
    // Opaque pictures (backgrounds) are copied without blending.
    SDL_SetTextureBlendMode(p.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    Cached done{p.texture, w, h, frame_, p.opaque};
    pending_.erase(job);
    pictureBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    ++pictureRasters_;
    return &(pictures_[key] = done);
}

void Painter::Picture(const std::string& name, const Pt c[4], float pixelW, float pixelH, Rgba tint,
                      Fill fill, float amount) {
    if (recording_) return list_.Picture(name, c, pixelW, pixelH, tint, fill, amount);
    if (!(tint.a > 0) || !(pixelW >= 0.5f) || !(pixelH >= 0.5f)) return;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return;
    // A picture far larger than the screen is a runaway scale, not something to see: making its texture
    // would stall the frame.
    const float limit = 2.0f * static_cast<float>(std::max(outputW_, outputH_));
    if (pixelW > limit || pixelH > limit) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fill != Fill::None && amount <= 0) return;
    // A picture is made at the exact size it is drawn at (a plain copy, sharp), unless that size is new
    // while the picture was drawn at other sizes last frame: a size that keeps changing (a scale
    // animation) uses a coarser size step and is stretched.
    int exactW = std::max(1, static_cast<int>(std::lround(pixelW))),
        exactH = std::max(1, static_cast<int>(std::lround(pixelH)));
    Sizes& sizes = sizes_[name];
    if (sizes.frame != frame_) {
        if (sizes.frame + 1 == frame_)
            sizes.previous.swap(sizes.current);
        else
            sizes.previous.clear();
        sizes.current.clear();
        sizes.frame = frame_;
    }
    const std::pair<int, int> exact{exactW, exactH};
    sizes.current.push_back(exact);
    bool changing = !sizes.previous.empty() &&
                    std::find(sizes.previous.begin(), sizes.previous.end(), exact) == sizes.previous.end() &&
                    !pictures_.count(PictureKey(name, exactW, exactH));
    Cached* cached = changing ? PictureTexture(name, Bucket(pixelW), Bucket(pixelH))
                              : PictureTexture(name, exactW, exactH);
    if (!cached) return;
    SDL_Texture* t = cached->texture;
    bool axisAligned = std::fabs(c[0].y - c[1].y) < 0.01f && std::fabs(c[0].x - c[3].x) < 0.01f &&
                       c[1].x > c[0].x && c[3].y > c[0].y;
    SDL_Color col = ToSdl(tint);
    if (axisAligned && (fill == Fill::None || amount >= 1)) {
        // The fast path: a plain blit (the software renderer copies rectangles much faster than triangles).
        Flush();
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        SDL_SetTextureBlendMode(t, cached->opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FRect dst{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
        if (std::lround(dst.w) == cached->w && std::lround(dst.h) == cached->h) {
            // Whole pixels, so the software renderer copies without resampling.
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(cached->w),
                   static_cast<float>(cached->h)};
        }
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        return;
    }
    UseTexture(t);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto at = [&](float u, float v) {
        return Pt{c[0].x + (c[1].x - c[0].x) * u + (c[3].x - c[0].x) * v,
                  c[0].y + (c[1].y - c[0].y) * u + (c[3].y - c[0].y) * v};
    };
    int base = static_cast<int>(vertices_.size());
    auto quad = [&](float u0, float v0, float u1, float v1) {
        Vertex(at(u0, v0), tint, u0, v0);
        Vertex(at(u1, v0), tint, u1, v0);
        Vertex(at(u1, v1), tint, u1, v1);
        Vertex(at(u0, v1), tint, u0, v1);
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    switch (fill) {
        case Fill::None:
            quad(0, 0, 1, 1);
            break;
        case Fill::Horizontal:
            quad(0, 0, amount, 1);
            break;
        case Fill::Vertical:
            quad(0, 1 - amount, 1, 1);
            break;
        case Fill::Radial360: {
            // Clockwise from twelve o'clock, as a fan over the picture.
            Vertex(at(0.5f, 0.5f), tint, 0.5f, 0.5f);
            const int steps = std::max(2, static_cast<int>(std::ceil(amount * 64)));
            for (int i = 0; i <= steps; ++i) {
                float a = 2 * kPi * amount * static_cast<float>(i) / static_cast<float>(steps);
                float dx = std::sin(a), dy = -std::cos(a);
                float s = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                float u = 0.5f + dx * s, v = 0.5f + dy * s;
                Vertex(at(u, v), tint, u, v);
                if (i > 0) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
            }
            break;
        }
    }
}

// [SECTION] Text: fonts and cached labels

TTF_Font* Painter::Font(int px, bool bold) {
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = bold && !boldFontPath_.empty() ? boldFontPath_ : fontPath_;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && bold) f = TTF_OpenFont(fontPath_.c_str(), px);
    if (f && bold && path == fontPath_) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_[key] = f;
    return f;
}

void Painter::Text(const std::string& text, Pt centre, float boxW, float boxH, float sizePx, bool bold,
                   Align align, Rgba colour, float angleDeg) {
    if (recording_) return list_.Text(text, centre, boxW, boxH, sizePx, bold, align, colour, angleDeg);
    if (text.empty() || !(colour.a > 0) || !(sizePx >= 2) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y))
        return;
    sizePx = std::min(sizePx, 400.0f);
    int px = static_cast<int>(std::lround(sizePx));
    int wrap = boxW > 0 ? static_cast<int>(boxW) : 0;
    std::string key = text + '\x1f' + std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrap) +
                      static_cast<char>('0' + static_cast<int>(align));
    Cached* cached = nullptr;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        cached = &it->second;
    } else {
        TTF_Font* font = Font(px, bold);
        if (!font) return;
        // Wrapped lines line up the way the box is aligned.
        TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
        int tw = 0, th = 0;
        TTF_SizeUTF8(font, text.c_str(), &tw, &th);
        SDL_Surface* s = (wrap > 0 && (tw > wrap || text.find('\n') != std::string::npos))
                             ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                              static_cast<Uint32>(wrap))
                             : TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        Cached c{t, s->w, s->h, frame_};
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        ++textRasters_;
        cached = &(texts_[key] = c);
    }
    cached->lastUsed = frame_;
    // Too big for its box: shrink to fit rather than spill.
    float w = static_cast<float>(cached->w), h = static_cast<float>(cached->h);
    float k = 1;
    if (boxW > 0 && w > boxW) k = boxW / w;
    if (boxH > 0 && h * k > boxH * 1.15f) k = std::min(k, boxH * 1.15f / h);
    w *= k;
    h *= k;
    float x = align == Align::Left    ? centre.x - boxW * 0.5f
              : align == Align::Right ? centre.x + boxW * 0.5f - w
                                      : centre.x - w * 0.5f;
    float y = centre.y - h * 0.5f;
    SDL_Color col = ToSdl(colour);
    if (std::fabs(angleDeg) < 0.01f) {
        Flush();
        SDL_SetTextureColorMod(cached->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(cached->texture, col.a);
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(renderer_, cached->texture, nullptr, &dst);
        return;
    }
    UseTexture(cached->texture);
    SDL_SetTextureColorMod(cached->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(cached->texture, 255);
    float a = -angleDeg * kPi / 180, cs = std::cos(a), sn = std::sin(a);
    auto rot = [&](float px2, float py2) {
        float dx = px2 - centre.x, dy = py2 - centre.y;
        return Pt{centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
    };
    int base = static_cast<int>(vertices_.size());
    Vertex(rot(x, y), colour, 0, 0);
    Vertex(rot(x + w, y), colour, 1, 0);
    Vertex(rot(x + w, y + h), colour, 1, 1);
    Vertex(rot(x, y + h), colour, 0, 1);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace decant::sdl
