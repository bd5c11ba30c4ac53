// decant: the game, its automation driver and its level tools.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Bot.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/LevelVisit.h"
#include "app/LevelsCommand.h"
#include "app/Options.h"
#include "app/RunStats.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/Json.h"

#include "app/FrontEndLoader.h"

#ifdef DECANT_BROWSER
#include <emscripten.h>

#include "app/BoardState.h"
#include "board/BottleController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"
#include "platform/sdl/BrowserHost.h"
#include "platform/sdl/SdlFrontEnd.h"
#endif

namespace {

using decant::app::Driver;
using decant::app::GameApp;
using decant::app::Options;
namespace Log = decant::engine::Log;

void WriteStateOut(GameApp& app) {
    if (!app.options().stateOut) return;
    std::string text = decant::store::JsonLine(app.State()) + "\n";
    if (!decant::store::WriteFileAtomic(*app.options().stateOut, text))
        Log::Error("could not write the state to " + *app.options().stateOut);
}

std::unique_ptr<decant::sdl::FrontEnd> MakeFrontEnd(GameApp& app, bool headless) {
    std::string error;
    auto fe = decant::app::OpenFrontEnd(
        app.world(),
        {headless, app.options().windowWidth, app.options().windowHeight, app.options().renderer}, &error);
    if (!fe) Log::Warning("no window (" + error + "); running without drawing");
    return fe;
}

using Clock = std::chrono::steady_clock;
Clock::time_point g_mainEntered;

// For the benchmarks: with $DECANT_FRAME_TIMES_OUT set, a window run writes there at its end the
// milliseconds from main to its first shown frame (and the main thread's CPU time to it) and each frame's
// work (events, logic, drawing, presenting; not the sleep after it), in wall time and in the main thread's
// CPU.
struct FrameTimes {
    const char* path = std::getenv("DECANT_FRAME_TIMES_OUT");
    double firstShownMs = -1, firstShownCpuMs = -1;
    std::vector<double> workMs, workCpuMs;
    double cpuAtStart = 0;
    // The main thread's CPU time, milliseconds: a frame's own work, which a loaded machine does not stretch.
    static double ThreadCpuMs() {
#ifdef CLOCK_THREAD_CPUTIME_ID
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#else
        return 0;
#endif
    }
    void Begin() {
        if (path) cpuAtStart = ThreadCpuMs();
    }
    void Add(Clock::time_point start, bool shown) {
        if (!path) return;
        const auto now = Clock::now();
        workMs.push_back(std::chrono::duration<double, std::milli>(now - start).count());
        workCpuMs.push_back(ThreadCpuMs() - cpuAtStart);
        if (shown && firstShownMs < 0) {
            firstShownMs = std::chrono::duration<double, std::milli>(now - g_mainEntered).count();
            firstShownCpuMs = ThreadCpuMs();  // from the process's start
        }
    }
    void Write() const {
        if (!path) return;
        nlohmann::json out = {{"first_frame_ms", firstShownMs},
                              {"first_frame_main_thread_cpu_ms", firstShownCpuMs},
                              {"frames_ms", workMs},
                              {"frames_cpu_ms", workCpuMs}};
        if (!decant::store::WriteFileAtomic(path, out.dump() + "\n"))
            Log::Error(std::string("could not write the frame times to ") + path);
    }
};

int Play(GameApp& app) {
    const Options& o = app.options();
    bool headless = o.headless;
    std::unique_ptr<decant::sdl::FrontEnd> fe;
    // Headless runs draw only when a picture is asked for.
    if (!headless || o.screenshot) fe = MakeFrontEnd(app, headless);
    if (fe) app.world().onRender = [&fe] { fe->Render(); };
    if (!fe) headless = true;
    if (headless && o.frames < 0 && !o.bot) {
        Log::Error("a headless run needs --frames N or --bot");
        return 1;
    }
    app.Start();
    std::unique_ptr<decant::app::Bot> bot;
    if (o.bot) {
        bot = std::make_unique<decant::app::Bot>(app);
        bot->report = [&](const std::string& line) {
            std::cout << line << std::endl;
            decant::app::AppendRunStats(app.world(), bot->levelsWon());
        };
    }
    FrameTimes times;
    auto last = Clock::now();
    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        const auto frameStart = Clock::now();
        times.Begin();
        double dt = o.step;
        if (fe && !fe->PumpEvents()) break;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            if (dt > 0.1) dt = 0.1;  // a stall (window dragged, debugger) must not jump the game clock
            if (dt <= 0) dt = 1e-4;
        }
        app.Frame(dt);
        if (fe) {
            // A look every few frames is enough for the screen saver; the search walks the scene's objects.
            if (!headless && frame % 15 == 0) fe->KeepScreenOn(app.LevelInPlay());
            fe->Present();
        }
        if (!headless) times.Add(frameStart, fe->lastFrameDrawn());
        // A window keeps to the display's pace: a frame not presented (nothing changed) or a present that
        // does not wait for the refresh leaves the rest of the frame's time to sleep. The game takes the
        // measured time, so the pace changes no logic.
        if (!headless) {
            const auto due = last + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(fe->frameInterval()));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        if (bot) {
            bot->Tick();
            if (o.levelsCount >= 0 && bot->levelsWon() >= o.levelsCount) break;
        }
    }
    if (o.screenshot) {
        if (!fe || !fe->SaveScreenshot(*o.screenshot)) {
            Log::Error("could not write the screenshot " + *o.screenshot);
            app.Quit();
            return 1;
        }
    }
    // Progress the last flush could not write is lost: the run does not end as a success.
    const bool saved = app.Quit().empty();
    WriteStateOut(app);
    times.Write();
    return saved ? 0 : 1;
}

int Drive(GameApp& app) {
    Log::SetQuiet(false);
    Driver driver(app);
    std::unique_ptr<decant::sdl::FrontEnd> fe;
    driver.screenshot = [&](const std::string& path, std::string* error) {
        if (!fe) {
            fe = MakeFrontEnd(app, true);
            if (!fe) return *error = "no front end could start", false;
        }
        if (!fe->SaveScreenshot(path)) return *error = "could not write " + path, false;
        return true;
    };
    std::ofstream record;
    if (const auto& file = app.options().record) {
        // The data folder's files are the game's: a record never replaces one.
        std::error_code ec;
        const auto where = std::filesystem::weakly_canonical(std::filesystem::absolute(*file, ec), ec);
        const auto data = std::filesystem::weakly_canonical(std::filesystem::absolute(app.dataDir(), ec), ec);
        if (!app.dataDir().empty() &&
            std::mismatch(data.begin(), data.end(), where.begin(), where.end()).first == data.end()) {
            std::cerr << "decant: --record: " << *file << " is inside the data folder "
                      << app.dataDir().string() << "\n";
            return 2;
        }
        record.open(*file, std::ios::binary | std::ios::trunc);
        if (!record) {
            std::cerr << "decant: --record: cannot write " << *file << "\n";
            return 2;
        }
        // The run's flags and seed first: a replay starts the same game.
        record << decant::store::JsonLine(nlohmann::json{{"record", "decant drive"},
                                                         {"seed", app.options().seed},
                                                         {"args", app.options().recordedArgs}})
               << '\n';
        driver.record = &record;
    }
    app.Start();
    int rc = 0;
    if (const auto& file = app.options().replay) {
        std::ifstream recorded(*file, std::ios::binary);
        rc = driver.Replay(recorded, std::cout, std::cerr);
    } else {
        rc = driver.Run(std::cin, std::cout);
    }
    WriteStateOut(app);
    return rc;
}

// The arguments of a recorded run, for its replay: the record's flags and seed, and this command line's
// data folder (a replay on the recorded run's folder would start from that run's progress).
std::optional<Options> ReplayOptions(const Options& replay, std::string* error) {
    std::ifstream file(*replay.replay, std::ios::binary);
    std::string first;
    if (!file || !std::getline(file, first))
        return *error = "--replay: cannot read " + *replay.replay, std::nullopt;
    const auto header = nlohmann::json::parse(first, nullptr, false);
    if (!header.is_object() || header.value("record", "") != "decant drive" || !header.contains("seed") ||
        !header["seed"].is_number_unsigned() || !header.contains("args") || !header["args"].is_array())
        return *error = "--replay: " + *replay.replay + " is not a record of decant drive --record",
               std::nullopt;
    std::vector<std::string> args{"drive"};
    // A record comes from someone else's machine: it may choose the game, never where this run writes.
    const std::vector<std::string>& kGameFlags = decant::app::ReplayableFlags();
    const auto& recorded = header["args"];
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (!recorded[i].is_string())
            return *error = "--replay: the record's \"args\" must be texts", std::nullopt;
        const std::string flag = recorded[i].get<std::string>();
        if (std::find(kGameFlags.begin(), kGameFlags.end(), flag) == kGameFlags.end())
            return *error = "--replay: the record's flag \"" + flag + "\" is not one a replay takes",
                   std::nullopt;
        args.push_back(flag);
        if (flag == "--headless") continue;
        if (i + 1 >= recorded.size() || !recorded[i + 1].is_string())
            return *error = "--replay: the record's " + flag + " has no value", std::nullopt;
        args.push_back(recorded[++i].get<std::string>());
    }
    args.insert(args.end(), {"--seed", std::to_string(header["seed"].get<unsigned long long>())});
    if (replay.dataDir) args.insert(args.end(), {"--data-dir", *replay.dataDir});
    auto options = decant::app::ParseOptions(args, error);
    if (!options) return *error = "--replay: the record's flags: " + *error, std::nullopt;
    options->replay = replay.replay;
    return options;
}

#ifndef DECANT_BROWSER
// `decant levels show --png`: the game scene on the level, drawn as --screenshot draws, from a data folder
// of its own that is removed afterwards.
bool DrawLevel(const decant::app::LevelPicture& picture, std::string* error) {
    namespace fs = std::filesystem;
    Options o;
    o.command = "play";
    o.headless = true;
    o.scene = 2;
    o.levels = picture.catalogue.string();
    o.content = picture.dataDir.string();
    o.windowWidth = picture.width;
    o.windowHeight = picture.height;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / ("decant-show-" + std::to_string(::getpid()));
    fs::create_directories(folder, ec);
    if (ec) return *error = "cannot make a data folder for the picture: " + ec.message(), false;
    o.dataDir = folder.string();
    bool drawn = false;
    {
        auto app = GameApp::Create(o, error);
        if (app) {
            auto fe = MakeFrontEnd(*app, true);
            if (!fe) {
                *error = "no front end could start";
            } else {
                app->world().onRender = [&fe] { fe->Render(); };
                decant::app::PrepareLevelVisit(*app, picture.level, false);
                app->Start();
                app->Frame(o.step);  // the scene's Start
                decant::app::SettleLevelVisit(*app, false);
                for (int i = 0; i < 60; ++i)  // a second: the bottles have risen into place
                    app->Frame(o.step);
                drawn = fe->SaveScreenshot(picture.png);
                if (!drawn) *error = "could not write " + picture.png.string();
            }
            app->Quit();
        }
    }
    fs::remove_all(folder, ec);
    return drawn;
}
#endif

#ifdef DECANT_BROWSER
// [SECTION] The browser page: the data folder is loaded from the browser's storage before the game starts,
// then the browser calls one frame per animation frame.
namespace browser = decant::sdl::browser;

constexpr const char* kBrowserDataDir = "/decant";
constexpr const char* kBrowserFont = "/fonts/DejaVuSans.ttf";

struct BrowserRun {
    Options options;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<decant::sdl::SdlFrontEnd> fe;
    std::string answer;  // the last text a page query returned (it stays valid until the next query)
};

BrowserRun& TheRun() {
    static BrowserRun run;
    return run;
}

bool StartInBrowser(BrowserRun& run) {
    std::string error;
    // The design space follows the canvas's shape (a 20:9 phone gets a taller one), fixed for the run.
    browser::CanvasPixels(run.options.windowWidth, run.options.windowHeight);
    run.app = GameApp::Create(run.options, &error);
    if (!run.app) {
        Log::Error("decant: " + error);
        return false;
    }
    decant::sdl::FrontEndOptions fo;
    fo.width = run.options.windowWidth;
    fo.height = run.options.windowHeight;
    fo.fontPath = kBrowserFont;
    fo.highDpi = false;
    run.fe = decant::sdl::SdlFrontEnd::Create(run.app->world(), fo, &error);
    if (!run.fe) {
        Log::Error("decant: no front end: " + error);
        return false;
    }
    run.app->world().onRender = [&run] { run.fe->Render(); };
    // Hidden, closed or frozen may be the last moment a tab gets: the store is flushed and every write handed
    // over is made, and the folder goes to the browser's storage at once, whatever the game did.
    browser::OnVisibilityChange([&run](bool hidden) {
        run.fe->SetPaused(hidden);
        if (hidden) {
            run.app->prefs().Flush();
            run.app->writer().Drain();
            browser::SavePersistentFolderNow();
        }
    });
    run.app->Start();
    return true;
}

void BrowserFrame(double seconds) {
    BrowserRun& run = TheRun();
    if (!run.app) {
        if (!browser::PersistentFolderLoaded()) return;
        if (!StartInBrowser(run)) {
            emscripten_cancel_main_loop();
            return;
        }
    }
    // Setting a canvas's size, even to the one it has, makes the browser reallocate and clear its pixels:
    // only a real change (a turn, a resized window) is passed on.
    static int shownW = -1, shownH = -1;
    int w = 0, h = 0;
    browser::CanvasPixels(w, h);
    if (w != shownW || h != shownH) {
        run.fe->SetWindowSize(w, h);
        shownW = w;
        shownH = h;
    }
    run.fe->PumpEvents();
    run.app->Frame(seconds);
    run.fe->Present();
    static bool first = true;
    if (std::exchange(first, false)) browser::NotifyStarted();
    static long long frames = 0;
    if (frames++ % 15 == 0) {
        run.fe->KeepScreenOn(run.app->LevelInPlay());
        // Progress worth keeping: the browser is asked not to evict it (once).
        if (run.app->LevelWon()) browser::AskPersistentStorage();
    }
}

int PlayInBrowser(Options options) {
    options.dataDir = kBrowserDataDir;
    if (!options.content) options.content = "/data";
    TheRun().options = std::move(options);
    browser::RouteLogToConsole();
    browser::MountPersistentFolder(kBrowserDataDir);
    decant::store::SetFileChangedHook([](const std::filesystem::path&) { browser::SavePersistentFolder(); });
    browser::RunFrames(BrowserFrame);
    return 0;
}
#endif

}  // namespace

#ifdef DECANT_BROWSER
// Read-only questions the page (and its browser test) may ask the running game; the answers are JSON texts.
extern "C" {
// The driver's `state` answer.
EMSCRIPTEN_KEEPALIVE const char* decant_web_state() {
    BrowserRun& run = TheRun();
    run.answer = run.app ? decant::store::JsonLine(run.app->State()) : std::string("{\"scene\":null}");
    return run.answer.c_str();
}

// 1 while a bottle is on its way through a pour (the page lets a new build take over only between pours).
EMSCRIPTEN_KEEPALIVE int decant_web_pouring() {
    BrowserRun& run = TheRun();
    if (!run.app) return 0;
    for (const auto* b : run.app->world().FindObjectsOfType<decant::board::BottleController>())
        if (b->Active) return 1;
    return 0;
}

// Where a bottle ("bottle:N", N in the scene's list) or a shown UI element (by name) is on the page, in CSS
// pixels of the canvas: {"x","y"}, or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* decant_web_locate(const char* what) {
    BrowserRun& run = TheRun();
    nlohmann::json answer;
    std::string name = what ? what : "";
    std::optional<decant::engine::Vector2> design;
    if (!run.app || !run.fe) {
        answer["error"] = "the game has not started";
    } else if (name.rfind("bottle:", 0) == 0) {
        decant::engine::Vector3 centre;
        int index = std::atoi(name.c_str() + 7);
        if (auto* camera = decant::engine::Camera::main();
            camera && decant::app::BottleCentre(run.app->world(), index, centre))
            design = camera->WorldToScreenPoint(centre);
    } else if (auto* o = run.app->world().Find(name); o && o->activeInHierarchy()) {
        if (auto* rect = o->GetComponent<decant::engine::UIRect>()) design = rect->Center();
    }
    if (design) {
        decant::engine::Vector2 p = run.fe->DesignToWindow(*design);
        double ratio = browser::DevicePixelRatio();
        answer["x"] = p.x / ratio;
        answer["y"] = p.y / ratio;
    } else if (!answer.contains("error")) {
        answer["error"] = "nothing called " + name + " is shown";
    }
    run.answer = answer.dump();
    return run.answer.c_str();
}
}
#endif

int main(int argc, char** argv) {
    g_mainEntered = Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = decant::app::ParseOptions(args, &error);
    if (!options) {
        std::cerr << "decant: " << error << "\n" << decant::app::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << decant::app::UsageOf(options->command);
        return 0;
    }
#ifndef DECANT_BROWSER
    // The page only plays: the level tools run in the command-line builds.
    if (options->command == "levels") {
        decant::app::LevelsTools tools;
        tools.picture = DrawLevel;
        return decant::app::RunLevelsCommand(options->rest, std::cin, std::cout, std::cerr, tools);
    }
#endif
    if (options->replay) {
        options = ReplayOptions(*options, &error);
        if (!options) {
            std::cerr << "decant: " << error << "\n";
            return 2;
        }
    }
#ifdef DECANT_BROWSER
    return PlayInBrowser(*options);
#endif
    int exitCode = GameApp::kExitBadData;
    auto app = GameApp::Create(*options, &error, &exitCode);
    if (!app) {
        std::cerr << "decant: " << error << "\n";
        return exitCode;
    }
    return options->command == "play" ? Play(*app) : Drive(*app);
}
