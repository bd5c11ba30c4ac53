#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/sdl/LiquidGeometry.h"
#include "platform/sdl/Painter.h"

namespace decant::engine {
class World;
class GameObject;
class SpriteRenderer;
class LineRenderer;
class ParticleHolder;
class TextLabel;
class Image;
class Text;
}  // namespace decant::engine

namespace decant::sdl {

// Where the 720 x 1280 design space lands in the output: output = design * scale + offset.
struct Viewport {
    float scale = 1, offsetX = 0, offsetY = 0;
    int outputW = 720, outputH = 1280;
    static Viewport Fit(int outputW, int outputH, float designW, float designH);
    engine::Vector2 ToDesign(float outX, float outY) const {
        return {(outX - offsetX) / scale, (outY - offsetY) / scale};
    }
};

// Draws whatever the world's scene graph holds: world renderers by sorting layer and order, then the UI
// canvases by their order (canvases below 0 go under the world, as backdrops). Animator triggers and
// flags become short procedural animations (shake, mix wiggle, completion pulse, grow-in, pop-up).
class SceneDrawer {
  public:
    explicit SceneDrawer(Painter& painter) : painter_(painter) {}
    void Draw(engine::World& world, const Viewport& viewport);

  private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
        engine::Vector2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    };
    struct Motion {
        std::size_t seenTriggers = 0;
        double shakeStart = -10, mixStart = -10, fullStart = -10, growStart = -10;
        std::string state;
        double stateTime = -10;
    };
    struct Modifier {
        float offsetX = 0, rotation = 0, scale = 1, alpha = 1;
    };
    void UpdateMotions(engine::World& world, double now);
    Modifier ModifierOf(const engine::GameObject& o, double now) const;
    // The product of the animations' scales over an object and its parents.
    float AnimatedScale(const engine::GameObject& o) const;
    const Affine& WorldAffine(engine::GameObject& o);
    // The world's renderers in drawing order, each by its kind.
    void DrawWorld(engine::World& world);
    void DrawSprite(const engine::SpriteRenderer& sprite, const Affine& A);
    void DrawLiquid(const engine::SpriteRenderer& liquid, const Affine& A);
    void DrawLine(const engine::LineRenderer& line);
    void DrawParticles(const engine::ParticleHolder& particles, const Affine& A, double now);
    void DrawLabel(const engine::TextLabel& label, const Affine& A);
    // The UI under or over the world: each element placed (pressed, popping up, clipped), then drawn by kind.
    void DrawCanvases(engine::World& world, bool below);
    struct UiPlace {
        const Pt (&corners)[4];
        engine::Vector2 centre, size, restSize;  // design pixels; pictures are made at restSize
        float angle, alpha, darken;
    };
    void DrawImage(const engine::Image& image, const UiPlace& at);
    void DrawText(const engine::Text& text, const UiPlace& at);
    Pt ToOut(engine::Vector2 worldPoint) const;
    void CoverOutput(Pt (&corners)[4]) const;
    void DrawShower(std::uint64_t id, float t);
    void PlaceOnLiquid(const engine::GameObject& mark, int layer, Pt (&corners)[4]) const;
    void DrawSymbols(const std::vector<LiquidPolygon>& liquid, const LiquidParams& lp, float bottleWidthPx);
    Pt DesignToOut(engine::Vector2 d) const {
        return {d.x * vp_.scale + vp_.offsetX, d.y * vp_.scale + vp_.offsetY};
    }

    Painter& painter_;
    Viewport vp_;
    // World to design pixels (the camera), then design to output.
    float camX_ = 0, camY_ = 0, halfW_ = 5, halfH_ = 8.9f, designW_ = 720, designH_ = 1280;
    float pixelsPerUnit_ = 72;
    double now_ = 0;
    std::unordered_map<std::uint64_t, Motion> motions_;
    std::unordered_map<const engine::GameObject*, Affine> affines_;
    std::unordered_map<const engine::GameObject*, Modifier> modifiers_;
    // This frame's drawn liquid by the object holding the mask (a bottle's tilted part), for the marks
    // that sit on its layers.
    std::unordered_map<const engine::GameObject*, std::vector<LiquidPolygon>> liquids_;
};

}  // namespace decant::sdl
