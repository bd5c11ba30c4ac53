// Drawing one frame of the largest board (17 bottles) with four pours in flight, at 720 x 1280.
#ifdef DECANT_HAVE_SDL

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

using namespace decant;
using engine::Color;
using engine::Vector3;

// The 17-bottle layout (world units).
constexpr float kSlots[17][2] = {{-4.2f, 3.6f}, {-2.52f, 3.6f}, {-0.84f, 3.6f}, {0.84f, 3.6f},  {2.52f, 3.6f},
                                 {4.2f, 3.6f},  {-4.2f, 0.0f},  {-2.52f, 0.0f}, {-0.84f, 0.0f}, {0.84f, 0.0f},
                                 {2.52f, 0.0f}, {4.2f, 0.0f},   {-3.8f, -3.6f}, {-1.9f, -3.6f}, {0.0f, -3.6f},
                                 {1.9f, -3.6f}, {3.8f, -3.6f}};
const char* kPalette[] = {"E53935FF", "FB8C00FF", "FDD835FF", "43A047FF", "1E88E5FF", "8E24AAFF",
                          "EC407AFF", "26C6DAFF", "C0CA33FF", "6D4C41FF", "283593FF", "00897BFF"};

// Members are destroyed in reverse order, so the front end goes before the world it was created
// on. Holding the Board through a pointer keeps the world's address fixed when MakeBoard returns
// it.
struct Board {
    engine::World world;
    std::unique_ptr<sdl::SdlFrontEnd> fe;
};

// Builds root, then the rotation object, then liquid and glass as its two children. The rotation
// object is returned so that the caller can tilt both together, and reach the root through
// parent() to move the bottle.
engine::Transform* AddBottle(engine::World& w, Vector3 at, int seed, float fill, const std::string& style) {
    auto* root = w.CreateObject("Bottle");
    root->transform().setLocalPosition(at);
    auto* rot = w.CreateObject("RotationObj", &root->transform());
    auto* mask = w.CreateObject("bottleMaskSR", &rot->transform())->AddComponent<engine::SpriteRenderer>();
    mask->size = {0.8f, 2.4f};
    mask->sortingOrder = 1;
    mask->kind = engine::DrawKind::Liquid;
    engine::LiquidLook& look = mask->liquid;
    // Steps of 7 through 12 colours do not repeat within four layers, and the seed shifts the
    // start: seed 1 gives entries 5, 0, 7 and 2. FromHex is dereferenced unchecked, so each
    // palette string must parse.
    for (int i = 0; i < 4; ++i)
        look.layer[i] = *Color::FromHex(kPalette[(seed * 5 + i * 7) % 12]);
    look.fill = fill;
    look.bounds[0] = 0.22f;
    look.bounds[1] = 0.42f;
    look.bounds[2] = 0.62f;
    look.empty = false;
    look.surface = *Color::FromHex("FEE67CFF");
    look.ellipseSize = 1.0f;
    look.ellipseHeight = 0.06f;
    auto* glass = w.CreateObject("BottleSprite", &rot->transform())->AddComponent<engine::SpriteRenderer>();
    glass->kind = engine::DrawKind::BottleGlass;
    glass->sprite = "bottle:" + style;
    glass->size = {0.9f, 2.6f};
    glass->sortingOrder = 2;
    return &rot->transform();
}

// Builds the scene, then the front end, then runs one frame. If the front end can't be created it
// marks the benchmark as skipped and returns null, so callers must test the result before drawing.
std::unique_ptr<Board> MakeBoard(benchmark::State& state, int width = 720, int height = 1280) {
    auto b = std::make_unique<Board>();
    engine::World& w = b->world;
    auto* cam = w.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    // Half the view's height, about 8.89 units, which gives a half width of 5 at 720 x 1280; the
    // backdrop below is sized to the same 10 by 17.78. It does not follow the width and height
    // arguments.
    cam->orthographicSize = 5.0f * 1280.0f / 720.0f;
    auto* bg = w.CreateObject("BackgroundImage")->AddComponent<engine::SpriteRenderer>();
    bg->sprite = "background:back_dusk";
    bg->size = {10.0f, 10.0f * 1280.0f / 720.0f};
    bg->sortingOrder = -100;
    const char* styles[] = {"classic", "slim", "round", "flask", "tall", "potion"};
    for (int i = 0; i < 17; ++i) {
        // The first four bottles of the top row pour into slots 7 to 10 of the middle row, so i +
        // 7 stays well inside the table.
        bool pouring = i < 4;
        engine::Transform* rot =
            AddBottle(w, {kSlots[i][0], kSlots[i][1], 0}, i, pouring ? 0.5f : 0.82f, styles[i % 6]);
        if (!pouring) continue;
        // In flight: moved beside its target in the row below, turned about its lip, a stream into the
        // target and the target's splash playing.
        Vector3 target{kSlots[i + 7][0], kSlots[i + 7][1], 0};
        rot->parent()->setLocalPosition(target + Vector3{-0.9f, 2.2f, 0});
        // The lip is taken after the move and before the turn. Turning about that very point
        // leaves it in place, so the stream can start there. For bottle 0 the target is (-2.52,
        // 0), the root goes to (-3.42, 2.2) and the lip is at (-2.97, 3.4).
        Vector3 lip = rot->TransformPoint({0.45f, 1.2f, 0});
        rot->RotateAround(lip, {0, 0, -1}, 65);
        auto* line = w.CreateObject("Line")->AddComponent<engine::LineRenderer>();
        Vector3 end = target + Vector3{0, 0.4f, 0};
        line->positions = {lip, end};
        line->startColor = line->endColor = *Color::FromHex("FEE67CFF");
        line->startWidth = line->endWidth = 0.12f;
        line->sortingOrder = 10;
        auto* splash = w.CreateObject("Particle")->AddComponent<engine::ParticleHolder>();
        splash->transform().setLocalPosition(end);
        splash->kind = engine::ParticleHolder::Kind::Splash;
        splash->sortingOrder = 11;
        splash->Play();
    }
    // The interface over the board: a level label, a progress bar, four bonus buttons with counts.
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Makes a child of the canvas with a position and a size, and returns the object so that the
    // caller can add what it shows. The positions are laid out for 720 x 1280: x = 360 is the
    // middle.
    auto ui = [&](const char* name, engine::Vector2 at, engine::Vector2 size) {
        auto* o = w.CreateObject(name, &canvas->transform());
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->AddComponent<engine::UIRect>()->size = size;
        return o;
    };
    ui("Level", {360, 90}, {300, 80})->AddComponent<engine::Text>()->text = "Level 150";
    auto* bar = ui("Bar", {360, 160}, {400, 24})->AddComponent<engine::Image>();
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillAmount = 0.6f;
    bar->color = *Color::FromHex("FFD54FFF");
    const char* icons[] = {"icon:back", "icon:mix", "icon:restart", "icon:extra"};
    for (int i = 0; i < 4; ++i) {
        // The buttons stand at x = 120, 280, 440 and 600, evenly about the middle; each count sits
        // 30 to the right of its button's centre.
        auto* o = ui(icons[i], {120.0f + 160.0f * static_cast<float>(i), 1180}, {110, 110});
        o->AddComponent<engine::Image>()->sprite = icons[i];
        o->AddComponent<engine::Button>();
        ui("Count", {150.0f + 160.0f * static_cast<float>(i), 1140}, {50, 40})
            ->AddComponent<engine::Text>()
            ->text = std::to_string(i + 1);
    }
    sdl::FrontEndOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.audio = false;
    // With vsync on, Present could wait for the display and the figure would show its refresh rate
    // instead of the cost of drawing.
    o.vsync = false;
    std::string error;
    b->fe = sdl::SdlFrontEnd::Create(w, o, &error);
    if (!b->fe) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    // The callback keeps a plain pointer, since the Board owns the front end. It must be set
    // before the Frame call below, which otherwise would not draw through it.
    w.onRender = [fe = b->fe.get()] { fe->Render(); };
    w.Frame(engine::kFixedStep);  // first frame: pictures are drawn and cached
    // DECANT_BENCH_SHOT=PATH keeps a picture of the board the benchmark draws.
    if (const char* shot = std::getenv("DECANT_BENCH_SHOT")) b->fe->SaveScreenshot(shot);
    return b;
}

// Draws and presents the board's frame as often as the benchmark asks.
void RenderLoop(benchmark::State& state, Board& board) {
    // Only Render and Present are timed. World::Frame is not called here, so the cost of stepping
    // the world stays out of the figure.
    for (auto _ : state) {
        board.fe->Render();
        board.fe->Present();
    }
    // The label names the renderer that was really created, which may differ from the one the hint
    // asked for.
    state.SetLabel(board.fe->rendererName());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The render driver hint must be set before this call, because SDL reads it when the renderer is
// created inside MakeBoard.
void DrawFrames(benchmark::State& state, int width = 720, int height = 1280) {
    auto board = MakeBoard(state, width, height);
    if (!board) return;
    RenderLoop(state, *board);
}

void BM_RenderBoard_Software(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    DrawFrames(state);
}
BENCHMARK(BM_RenderBoard_Software)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same board in a tall phone's full resolution, on one core.
void BM_RenderBoard_Software_1080x2400(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    DrawFrames(state, 1080, 2400);
}
BENCHMARK(BM_RenderBoard_Software_1080x2400)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level's first frame: every picture of the board is drawn into its texture (backdrop, six glass styles,
// icons, texts), then the frame itself.
void BM_FirstFrame_Software(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Building the scene and the front end is timed as well, and so is destroying the board at the
    // end of each pass; a fresh board each time means that no picture is cached in its front end
    // from the pass before.
    for (auto _ : state) {
        auto board = MakeBoard(state);  // includes the first frame
        if (!board) return;
    }
}
BENCHMARK(BM_FirstFrame_Software)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RenderBoard_Accelerated(benchmark::State& state) {
    // Needs a GPU context through SDL's offscreen video driver; skipped where none exists.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    auto board = MakeBoard(state);
    // Put back as soon as the renderer exists, before any return, so that a later benchmark does
    // not inherit the GPU driver; the renderer already made keeps its own.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (!board) return;
    // A board may have come up with the software renderer all the same; skipping it keeps software
    // timings from being reported under the accelerated name.
    if (board->fe->rendererName() == "software") {
        state.SkipWithError("no accelerated renderer here");
        return;
    }
    RenderLoop(state, *board);
}
BENCHMARK(BM_RenderBoard_Accelerated)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#endif  // DECANT_HAVE_SDL
