// decant: the game, its automation driver and its level tools.

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/LevelsCommand.h"
#include "app/Options.h"
#include "app/RunStats.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

#if defined(DECANT_HAVE_SDL) && __has_include("platform/sdl/SdlFrontEnd.h")
#include "platform/sdl/SdlFrontEnd.h"
#define DECANT_FRONT_END 1
#endif

namespace {

using decant::app::Driver;
using decant::app::GameApp;
using decant::app::Options;
namespace Log = decant::engine::Log;

void WriteStateOut(GameApp& app) {
    if (!app.options().stateOut) return;
    std::string text = app.State().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!decant::store::WriteFileAtomic(*app.options().stateOut, text))
        Log::Error("could not write the state to " + *app.options().stateOut);
}

#ifdef DECANT_FRONT_END
std::unique_ptr<decant::sdl::SdlFrontEnd> MakeFrontEnd(GameApp& app, bool headless) {
    decant::sdl::FrontEndOptions fo;
    fo.headless = headless;
    fo.width = app.options().windowWidth;
    fo.height = app.options().windowHeight;
    std::string error;
    auto fe = decant::sdl::SdlFrontEnd::Create(app.world(), fo, &error);
    if (!fe) Log::Warning("no window (" + error + "); running without drawing");
    return fe;
}
#endif

int Play(GameApp& app) {
    const Options& o = app.options();
    bool headless = o.headless;
#ifdef DECANT_FRONT_END
    std::unique_ptr<decant::sdl::SdlFrontEnd> fe;
    // Headless runs draw only when a picture is asked for.
    if (!headless || o.screenshot) fe = MakeFrontEnd(app, headless);
    if (fe) app.world().onRender = [&fe] { fe->Render(); };
    if (!fe) headless = true;
#else
    if (!headless) Log::Warning("this build has no window; running headless");
    headless = true;
#endif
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
#ifdef DECANT_FRONT_END
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
#endif
    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        double dt = o.step;
#ifdef DECANT_FRONT_END
        if (fe && !fe->PumpEvents()) break;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            if (dt > 0.1) dt = 0.1;  // a stall (window dragged, debugger) must not jump the game clock
            if (dt <= 0) dt = 1e-4;
        }
#endif
        app.Frame(dt);
#ifdef DECANT_FRONT_END
        if (fe) fe->Present();
#endif
        if (bot) {
            bot->Tick();
            if (o.levelsCount >= 0 && bot->levelsWon() >= o.levelsCount) break;
        }
    }
#ifdef DECANT_FRONT_END
    if (o.screenshot) {
        if (!fe || !fe->SaveScreenshot(*o.screenshot)) {
            Log::Error("could not write the screenshot " + *o.screenshot);
            app.Quit();
            return 1;
        }
    }
#else
    if (o.screenshot) {
        Log::Error("this build has no front end to draw a screenshot with");
        return 1;
    }
#endif
    app.Quit();
    WriteStateOut(app);
    return 0;
}

int Drive(GameApp& app) {
    Log::SetQuiet(false);
    Driver driver(app);
#ifdef DECANT_FRONT_END
    std::unique_ptr<decant::sdl::SdlFrontEnd> fe;
    driver.screenshot = [&](const std::string& path, std::string* error) {
        if (!fe) {
            fe = MakeFrontEnd(app, true);
            if (!fe) return *error = "no front end could start", false;
        }
        if (!fe->SaveScreenshot(path)) return *error = "could not write " + path, false;
        return true;
    };
#endif
    app.Start();
    int rc = driver.Run(std::cin, std::cout);
    WriteStateOut(app);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = decant::app::ParseOptions(args, &error);
    if (!options) {
        std::cerr << "decant: " << error << "\n" << decant::app::kUsage;
        return 2;
    }
    if (options->command == "levels")
        return decant::app::RunLevelsCommand(options->rest, std::cout, std::cerr);
    int exitCode = GameApp::kExitBadData;
    auto app = GameApp::Create(*options, &error, &exitCode);
    if (!app) {
        std::cerr << "decant: " << error << "\n";
        return exitCode;
    }
    return options->command == "play" ? Play(*app) : Drive(*app);
}
