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

#include "app/FrontEnd.h"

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

std::unique_ptr<decant::app::FrontEnd> MakeFrontEnd(GameApp& app, bool headless) {
    std::string error;
    auto fe = decant::app::OpenFrontEnd(app.world(), headless, &error);
    if (!fe) Log::Warning("no window (" + error + "); running without drawing");
    return fe;
}

int Play(GameApp& app) {
    const Options& o = app.options();
    bool headless = o.headless;
    std::unique_ptr<decant::app::FrontEnd> fe;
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
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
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
        if (fe) fe->Present();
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
    app.Quit();
    WriteStateOut(app);
    return 0;
}

int Drive(GameApp& app) {
    Log::SetQuiet(false);
    Driver driver(app);
    std::unique_ptr<decant::app::FrontEnd> fe;
    driver.screenshot = [&](const std::string& path, std::string* error) {
        if (!fe) {
            fe = MakeFrontEnd(app, true);
            if (!fe) return *error = "no front end could start", false;
        }
        if (!fe->SaveScreenshot(path)) return *error = "could not write " + path, false;
        return true;
    };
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
    auto app = GameApp::Create(*options, &error);
    if (!app) {
        std::cerr << "decant: " << error << "\n";
        return 2;
    }
    return options->command == "play" ? Play(*app) : Drive(*app);
}
