#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/DrawList.h"
#include "platform/sdl/Raster.h"

namespace decant::sdl {

// Draws into an SDL renderer: anti-aliased polygons and lines as triangle geometry, procedural
// pictures and texts as cached textures. All coordinates are output pixels.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, std::string fontPath, std::string boldFontPath);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void BeginFrame();
    void EndFrame();  // flushes and lets go of texts unused for a while and of pictures beyond the cap

    // With skipping on, the calls between BeginFrame and EndFrame are recorded and drawn at EndFrame only
    // when they differ from the last drawn frame's (or a picture is still being made, or the frame after a
    // change, whose pictures may take their settled sizes): a settled screen costs its recording alone.
    void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    // The next frame is drawn whatever it holds (the window was exposed or resized, a screenshot drew).
    void Invalidate() { invalidated_ = true; }
    // Whether the last EndFrame drew into the output (false: the output already shows that frame).
    bool lastFrameDrawn() const { return drawn_; }

    // The software renderer's own pixels (nullptr when the renderer draws elsewhere): plain rectangles
    // are blended into them directly, several times faster than through its triangles.
    void SetSoftwareTarget(SDL_Surface* target) { target_ = target; }
    // Milliseconds a frame may spend making pictures. A picture not finished within them is left out of
    // that frame and goes on in the next ones, a band of rows at a time. 0: no limit (every frame whole).
    void SetPictureBudget(double ms) { budgetMs_ = ms; }
    double pictureBudget() const { return budgetMs_; }
    void Clear(Rgba colour);
    // An opaque axis-aligned rectangle, copied without blending.
    void FillRect(float x0, float y0, float x1, float y1, Rgba colour);
    void SetClip(const SDL_Rect* rect);

    // A convex polygon with a one-pixel soft rim.
    void Polygon(const std::vector<Pt>& points, Rgba colour, bool antiAlias = true);
    // A polyline of varying width and colour, soft-edged.
    void Line(const std::vector<Pt>& points, float width0, float width1, Rgba c0, Rgba c1);
    // A procedural picture stretched over a quad given by its corners (top-left, top-right,
    // bottom-right, bottom-left of the picture). `pixelW`/`pixelH` is the size to draw it at.
    enum class Fill { None, Horizontal, Vertical, Radial360 };
    void Picture(const std::string& name, const Pt corners[4], float pixelW, float pixelH, Rgba tint,
                 Fill fill = Fill::None, float amount = 1);
    // Text inside a box (centre, size in pixels), in one colour; wraps at the box's width.
    enum class Align { Left, Center, Right };
    void Text(const std::string& text, Pt centre, float boxW, float boxH, float sizePx, bool bold,
              Align align, Rgba colour, float angleDeg = 0);

    std::size_t cachedPictures() const { return pictures_.size(); }
    std::size_t cachedPictureBytes() const { return pictureBytes_; }
    // Pictures are kept across frames and scenes until their textures hold more than this: then the
    // least recently drawn go (three screens' worth of pixels, at least 24 MiB).
    std::size_t pictureCacheCap() const;
    std::size_t picturesInProgress() const { return pending_.size(); }
    int pictureRasterCount() const { return pictureRasters_; }
    std::size_t cachedTexts() const { return texts_.size(); }
    int textRasterCount() const { return textRasters_; }

  private:
    friend class DrawList;
    void Output(int /*w*/, int /*h*/) {}  // recorded for the comparison only
    void StartFrame();
    void FinishFrame();

    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
    };
    // A picture being made a band at a time, in its texture (not drawn until it is whole).
    struct Pending {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, row = 0;
        double msPerRow = 0;  // measured on the last band
        int lastBand = 0;
        bool opaque = true;
        std::uint64_t lastWanted = 0;
    };
    // The sizes a picture was drawn at in the last frame and in this one: a size it did not have last
    // frame, while it had others, is an animation's.
    struct Sizes {
        std::uint64_t frame = 0;
        std::vector<std::pair<int, int>> previous, current;
    };
    Cached* PictureTexture(const std::string& name, int w, int h);
    bool BlendRect(const std::vector<Pt>& pts, Rgba colour);
    void ForgetPicture(std::unordered_map<std::string, Cached>::iterator it);
    TTF_Font* Font(int px, bool bold);
    void Flush();
    void UseTexture(SDL_Texture* t);
    void Vertex(Pt p, Rgba c, float u = 0, float v = 0);

    SDL_Renderer* renderer_;
    std::string fontPath_, boldFontPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Cached> pictures_;
    std::unordered_map<std::string, Cached> texts_;
    std::unordered_map<std::string, Pending> pending_;
    std::unordered_map<std::string, Sizes> sizes_;  // per picture name
    std::size_t pictureBytes_ = 0;
    SDL_Surface* target_ = nullptr;
    bool clipped_ = false;
    SDL_Rect clip_{};
    double budgetMs_ = 0, budgetLeftMs_ = 0;
    int pictureRasters_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    std::uint64_t frame_ = 0;
    int outputW_ = 720, outputH_ = 1280;
    int textRasters_ = 0;
    bool skipUnchanged_ = false, recording_ = false, invalidated_ = true, drawn_ = false;
    int repeats_ = 0;  // frames in a row whose calls were those of the last drawn one
    DrawList list_, last_;
};

}  // namespace decant::sdl
