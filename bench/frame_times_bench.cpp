// Frame by frame, the real game drawn by the software renderer: the worst frame of a level load (at
// launch, and the change to the next level), of the win screen and of each panel's opening, and the
// frames of play. Every frame counts whole: game logic, drawing and the pictures made for it. Each
// iteration is a new run with nothing cached; the benchmark's time is the iteration's worst frame.
#ifdef DECANT_HAVE_SDL

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

using namespace decant;
namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 60.0;
constexpr int kWidth = 1080, kHeight = 2400;  // a tall phone's full resolution
// How long after its start an opening is watched: the panel's pop-up, the fade and the reveal.
constexpr double kWatchSeconds = 1.5;

// A run of the game with the software front end; every frame is timed.
class DrawnGame {
  public:
    // `ints`: preferences written before the run starts ("Tutorial_Complete" and the level to play).
    DrawnGame(benchmark::State& state, int scene, const std::vector<std::pair<std::string, int>>& ints)
        : quiet_(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {
        dir_ = fs::temp_directory_path() / ("decant-frames-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string prefs = "{\"ints\": {";
        for (std::size_t i = 0; i < ints.size(); ++i)
            prefs += (i ? ", \"" : "\"") + ints[i].first + "\": " + std::to_string(ints[i].second);
        std::ofstream(dir_ / "prefs.json") << prefs << "}}\n";
        app::Options o;
        o.command = "play";
        o.headless = true;
        o.scene = scene;
        o.dataDir = dir_.string();
        o.sim = (fs::path(DECANT_SOURCE_DIR) / "data" / "sim.json").string();  // the workload has adverts
        o.windowWidth = kWidth;
        o.windowHeight = kHeight;
        std::string error;
        app_ = app::GameApp::Create(o, &error);
        if (!app_) {
            state.SkipWithError(error.c_str());
            return;
        }
        sdl::FrontEndOptions fo;
        fo.headless = true;
        fo.width = kWidth;
        fo.height = kHeight;
        fo.audio = false;
        fo.vsync = false;
        fo.pictureBudgetMs = sdl::FrontEndOptions::kPictureBudgetMs;  // as in a window
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        fe_ = sdl::SdlFrontEnd::Create(app_->world(), fo, &error);
        if (!fe_) {
            state.SkipWithError(error.c_str());
            app_.reset();
            return;
        }
        app_->world().onRender = [fe = fe_.get()] { fe->Render(); };
        app_->Start();
    }
    ~DrawnGame() {
        if (app_) app_->Quit();
        fe_.reset();
        app_.reset();
        engine::Log::SetSink(std::move(quiet_));
        fs::remove_all(dir_);
    }
    bool ok() const { return app_ != nullptr; }
    engine::World& world() { return app_->world(); }
    app::GameApp& app() { return *app_; }

    // One frame, timed from its input to its presented picture (milliseconds).
    double Frame() {
        auto t0 = std::chrono::steady_clock::now();
        app_->Frame(kStep);
        fe_->Present();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames_.push_back(ms);
        return ms;
    }
    // Frames until `done` answers true (checked after each frame) or `seconds` have passed; answers
    // whether `done` came true.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Frame();
            if (done && done()) return true;
        }
        return false;
    }
    void Run(double seconds) { RunUntil(nullptr, seconds); }
    bool Shown(const char* name) {
        engine::GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    // A tap on a shown interface element; the next frame takes it.
    bool Click(const char* name) {
        engine::GameObject* o = world().Find(name);
        auto* rect = o ? o->GetComponent<engine::UIRect>() : nullptr;
        if (!rect || !o->activeInHierarchy()) return false;
        world().QueuePress(rect->Center());
        world().QueueRelease(rect->Center());
        return true;
    }
    std::size_t mark() const { return frames_.size(); }
    // The worst frame from frame `from` on.
    double WorstSince(std::size_t from) const {
        double worst = 0;
        for (std::size_t i = from; i < frames_.size(); ++i)
            worst = std::max(worst, frames_[i]);
        return worst;
    }
    const std::vector<double>& frames() const { return frames_; }

  private:
    engine::Log::Sink quiet_;
    fs::path dir_;
    std::unique_ptr<app::GameApp> app_;
    std::unique_ptr<sdl::SdlFrontEnd> fe_;
    std::vector<double> frames_;
};

// The median of the last half second of frames.
double SettledFrame(const std::vector<double>& frames) {
    const std::size_t n = std::min<std::size_t>(frames.size(), 30);
    if (n == 0) return 0;
    std::vector<double> last(frames.end() - static_cast<std::ptrdiff_t>(n), frames.end());
    std::nth_element(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(n / 2), last.end());
    return last[n / 2];
}

// Records each iteration's worst frame as its time; the counters keep the worst of all iterations.
class WorstFrames {
  public:
    explicit WorstFrames(benchmark::State& state) : state_(state) {}
    ~WorstFrames() {
        state_.counters["worst_ms"] = worst_;
        state_.counters["settled_ms"] = settled_;
        state_.counters["frames_watched"] = static_cast<double>(watched_);
    }
    // The frames of `game` from frame `from` on; the settled figure is the median of the last half second
    // (the screen once its opening is over).
    void Add(const DrawnGame& game, std::size_t from) {
        double worst = game.WorstSince(from);
        state_.SetIterationTime(worst / 1000);
        worst_ = std::max(worst_, worst);
        watched_ += game.mark() - from;
        settled_ = std::max(settled_, SettledFrame(game.frames()));
    }

  private:
    benchmark::State& state_;
    double worst_ = 0, settled_ = 0;
    std::size_t watched_ = 0;
};

using Ints = std::vector<std::pair<std::string, int>>;
const Ints kPlayer = {{"Tutorial_Complete", 1}, {"GDRP", 1}};

// A player past the tutorial, at a level.
Ints AtLevel(int level) {
    Ints prefs = kPlayer;
    prefs.push_back({"current_Level_Index", level});
    return prefs;
}

// Launch to the game: the start-up scene with its loading bar, then the first level's scene load, its
// reveal and a second of play.
void BM_WorstFrame_LaunchToLevel(benchmark::State& state) {
    WorstFrames worst(state);
    for (auto _ : state) {
        DrawnGame game(state, app::kStartupScene, kPlayer);
        if (!game.ok()) return;
        bool reached = game.RunUntil([&] { return game.world().activeScene() == app::kGameScene; }, 10);
        game.Run(kWatchSeconds);
        if (!reached) state.SkipWithError("the game scene never loaded");
        worst.Add(game, 0);
    }
}
BENCHMARK(BM_WorstFrame_LaunchToLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The game scene loaded directly (no start-up scene before it): its first frames and the reveal.
void BM_WorstFrame_LevelLoad(benchmark::State& state) {
    WorstFrames worst(state);
    for (auto _ : state) {
        DrawnGame game(state, app::kGameScene, AtLevel(5));
        if (!game.ok()) return;
        game.Run(kWatchSeconds);
        worst.Add(game, 0);
    }
}
BENCHMARK(BM_WorstFrame_LevelLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A panel opened by its button once the level is in play: the frames from the tap to the end of its
// pop-up and a little after.
void PanelOpening(benchmark::State& state, const char* button, const char* panel) {
    WorstFrames worst(state);
    for (auto _ : state) {
        DrawnGame game(state, app::kGameScene, AtLevel(5));
        if (!game.ok()) return;
        game.Run(1.0);
        if (!game.Click(button)) {
            state.SkipWithError((std::string("no button ") + button).c_str());
            return;
        }
        std::size_t from = game.mark();
        bool opened = game.RunUntil([&] { return game.Shown(panel); }, 1.0);
        game.Run(kWatchSeconds);
        if (!opened) {
            state.SkipWithError((std::string(panel) + " did not open").c_str());
            return;
        }
        worst.Add(game, from);
    }
}
void BM_WorstFrame_OpenSettings(benchmark::State& state) {
    PanelOpening(state, "clickONcloseSettings", "settings_panel");
}
BENCHMARK(BM_WorstFrame_OpenSettings)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
void BM_WorstFrame_OpenShop(benchmark::State& state) {
    PanelOpening(state, "clickOnShopbtn", "shop_panel");
}
BENCHMARK(BM_WorstFrame_OpenShop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
void BM_WorstFrame_OpenLevelList(benchmark::State& state) {
    PanelOpening(state, "openLevelList", "levelListPanel");
}
BENCHMARK(BM_WorstFrame_OpenLevelList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The prize wheel, which opens by itself early in level 11: from the frame before it shows.
void BM_WorstFrame_OpenWheel(benchmark::State& state) {
    WorstFrames worst(state);
    for (auto _ : state) {
        DrawnGame game(state, app::kGameScene, AtLevel(11));
        if (!game.ok()) return;
        bool opened = game.RunUntil([&] { return game.Shown("SpinPanel"); }, 3.0);
        std::size_t from = game.mark() - 1;
        game.Run(kWatchSeconds);
        if (!opened) {
            state.SkipWithError("the wheel did not open");
            return;
        }
        worst.Add(game, from);
    }
}
BENCHMARK(BM_WorstFrame_OpenWheel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The bot plays a level to its end: the win screen's frames (from its last pour's end to a while after
// the panel shows), then the change to the next level (its button, the fade, the load, the reveal).
struct WinAndChange {
    double winWorst = 0, winSettled = 0, changeWorst = 0, playMedian = 0, playWorst = 0;
    std::size_t winFrames = 0, changeFrames = 0;
};
WinAndChange PlayToNextLevel(benchmark::State& state) {
    WinAndChange out;
    DrawnGame game(state, app::kGameScene, AtLevel(3));
    if (!game.ok()) return out;
    app::Bot bot(game.app());
    auto tick = [&] {
        game.Frame();
        bot.Tick();
    };
    // The level controller's object: a new one when the next level's scene has loaded.
    auto controller = [&] {
        auto* levle = game.world().FindObjectOfType<levels::LevleGeneartor>();
        return levle ? levle->gameObject()->id() : 0;
    };
    const auto first = controller();
    game.Run(1.0);  // the level's load and reveal: measured on their own above
    std::size_t playFrom = game.mark();
    for (int i = 0; i < 60 * 60 && !game.Shown("winPanel"); ++i)
        tick();
    if (!game.Shown("winPanel")) {
        state.SkipWithError("the bot did not win");
        return out;
    }
    // The frames of play: pours, completions, the hint's checks.
    std::vector<double> play(game.frames().begin() + static_cast<std::ptrdiff_t>(playFrom),
                             game.frames().end() - 1);
    std::sort(play.begin(), play.end());
    if (!play.empty()) {
        out.playMedian = play[play.size() / 2];
        out.playWorst = play.back();
    }
    std::size_t winFrom = game.mark() - 1;
    for (int i = 0; i < static_cast<int>(kWatchSeconds / kStep); ++i)
        game.Frame();  // the win screen, left alone for a while
    out.winWorst = game.WorstSince(winFrom);
    out.winSettled = SettledFrame(game.frames());
    out.winFrames = game.mark() - winFrom;
    std::size_t changeFrom = game.mark();
    bool changed = false;
    for (int i = 0; i < 60 * 20 && !changed; ++i) {
        tick();
        changed = controller() != first && controller() != 0;
    }
    if (!changed) {
        state.SkipWithError("the next level never loaded");
        return out;
    }
    game.Run(kWatchSeconds);
    out.changeWorst = game.WorstSince(changeFrom);
    out.changeFrames = game.mark() - changeFrom;
    return out;
}

void BM_WorstFrame_WinScreenAndLevelChange(benchmark::State& state) {
    double win = 0, winSettled = 0, change = 0, median = 0, playWorst = 0;
    for (auto _ : state) {
        WinAndChange r = PlayToNextLevel(state);
        state.SetIterationTime(std::max(r.winWorst, r.changeWorst) / 1000);
        win = std::max(win, r.winWorst);
        winSettled = std::max(winSettled, r.winSettled);
        change = std::max(change, r.changeWorst);
        median = std::max(median, r.playMedian);
        playWorst = std::max(playWorst, r.playWorst);
    }
    state.counters["win_worst_ms"] = win;
    state.counters["win_settled_ms"] = winSettled;
    state.counters["change_worst_ms"] = change;
    state.counters["play_median_ms"] = median;
    state.counters["play_worst_ms"] = playWorst;
}
BENCHMARK(BM_WorstFrame_WinScreenAndLevelChange)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

#endif  // DECANT_HAVE_SDL
