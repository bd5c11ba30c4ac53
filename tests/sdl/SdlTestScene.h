#pragma once

#ifdef DECANT_HAVE_SDL

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../support/ScratchDir.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace decant::sdl::testing {

// A bottle shaped like the game's: a root, a tilted part "RotationObj" holding the liquid (its look written
// here as the game fills it), the glass sprite above it and a cork sprite.
struct TestBottle {
    engine::GameObject* root = nullptr;
    engine::Transform* rotation = nullptr;
    engine::LiquidLook* look = nullptr;
    engine::GameObject* cork = nullptr;
};

inline constexpr float kWidth = 0.9f, kHeight = 2.6f;
inline constexpr std::array<float, 5> kFill = {-0.05f, 0.22f, 0.42f, 0.62f, 0.82f};

inline engine::Color Hex(const char* h) {
    return *engine::Color::FromHex(h);
}

// Layer colours bottom to top, n of them filled, as the board writes them (blank slots black).
inline TestBottle MakeBottle(engine::World& w, engine::Vector3 at, std::array<engine::Color, 4> colours,
                             int n, const std::string& style = "classic") {
    TestBottle b;
    b.root = w.CreateObject("Bottle");
    b.root->transform().setLocalPosition(at);
    auto* rot = w.CreateObject("RotationObj", &b.root->transform());
    b.rotation = &rot->transform();
    auto* mask = w.CreateObject("bottleMaskSR", b.rotation)->AddComponent<engine::SpriteRenderer>();
    mask->size = {kWidth - 0.1f, kHeight - 0.2f};
    mask->sortingOrder = 1;
    mask->kind = engine::DrawKind::Liquid;
    engine::LiquidLook& look = mask->liquid;
    b.look = &look;
    for (int i = 0; i < 4; ++i)
        look.layer[i] = i < n ? colours[static_cast<size_t>(i)] : engine::Color{0, 0, 0, 1};
    look.fill = kFill[static_cast<size_t>(n)];
    look.bounds[0] = kFill[1];
    look.bounds[1] = kFill[2];
    look.bounds[2] = kFill[3];
    look.empty = n == 0;
    look.surface = n > 0 ? colours[static_cast<size_t>(n - 1)] : engine::Color{0, 0, 0, 1};
    look.ellipseSize = 1.0f;
    look.ellipseHeight = 0.05f;
    auto* glass = w.CreateObject("BottleSprite", b.rotation)->AddComponent<engine::SpriteRenderer>();
    glass->kind = engine::DrawKind::BottleGlass;
    glass->sprite = "bottle:" + style;
    glass->size = {kWidth, kHeight};
    glass->sortingOrder = 2;
    auto* cork = w.CreateObject("Cork", b.rotation)->AddComponent<engine::SpriteRenderer>();
    cork->sprite = "cork:cork_red";
    cork->size = {kWidth * 0.7f, 0.35f};
    cork->sortingOrder = 3;
    cork->transform().setLocalPosition({0, kHeight / 2 + 0.1f, 0});
    cork->gameObject()->SetActive(n == 4);
    b.cork = cork->gameObject();
    return b;
}

// A camera like the game's: 10 units across the 720 x 1280 design screen.
inline engine::Camera* MakeCamera(engine::World& w, engine::Color background = {0.12f, 0.12f, 0.16f, 1}) {
    auto* cam = w.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 5.0f * 1280.0f / 720.0f;
    cam->backgroundColor = background;
    return cam;
}

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::array<int, 3> At(int x, int y) const {
        const std::uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Saves and reads back the front end's last frame.
inline bool Capture(SdlFrontEnd& fe, const std::filesystem::path& path, Frame* out) {
    if (!fe.SaveScreenshot(path)) return false;
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return DecodePng(bytes, &out->width, &out->height, &out->rgba);
}

// A headless front end drawing `world` at w x h pixels, without sound; null (and the reason) when SDL fails.
inline std::unique_ptr<SdlFrontEnd> HeadlessFrontEnd(engine::World& world, int w, int h, std::string* error) {
    FrontEndOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.audio = false;
    return SdlFrontEnd::Create(world, o, error);
}

// The front end's last frame, through a PNG in a scratch folder that is removed again.
inline bool Shoot(SdlFrontEnd& fe, const std::string& tag, Frame* out) {
    const testsupport::ScratchDir scratch("shot");
    return Capture(fe, scratch / (tag + ".png"), out);
}

inline int Distance(std::array<int, 3> a, engine::Color c) {
    int r = static_cast<int>(std::lround(c.r * 255)), g = static_cast<int>(std::lround(c.g * 255)),
        b = static_cast<int>(std::lround(c.b * 255));
    return std::max({std::abs(a[0] - r), std::abs(a[1] - g), std::abs(a[2] - b)});
}

// A software renderer drawing into a surface of its own, with a painter on it and the font library open: the
// set-up of tests that drive a painter directly. A fixture derives from it, calls OpenCanvas in its SetUp
// (which skips the test on a machine without a DejaVu font) and returns when the test is skipped or failed;
// everything is closed in reverse when the fixture goes, after the fixture's own members.
class SoftwareCanvas {
  protected:
    void OpenCanvas(int width, int height) {
        auto [regular, bold] = FindFonts("");
        if (regular.empty()) GTEST_SKIP() << "no DejaVu font on this machine";
        ASSERT_EQ(TTF_Init(), 0);
        ttfOpen_ = true;
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        painter = std::make_unique<Painter>(renderer, regular, bold);
    }
    ~SoftwareCanvas() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ttfOpen_) TTF_Quit();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;

  private:
    bool ttfOpen_ = false;
};

}  // namespace decant::sdl::testing

#endif  // DECANT_HAVE_SDL
