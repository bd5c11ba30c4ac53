// The driver's command parser: each line of the input is one command to a game started headless on the
// game scene. Every input begins on a fresh store and a fresh game scene; frames per command are capped so
// an input runs in bounded time, and `quit` is left out (it ends the run the other inputs need).

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "platform/device/Device.h"

using namespace decant;
using nlohmann::json;

namespace {

constexpr long long kMaxFramesPerCommand = 30;
constexpr double kMaxSecondsPerCommand = 0.5;
constexpr int kMaxCommands = 32;

struct Game {
    device::ScopedHeadlessDevice device;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::Driver> driver;
    Game() {
        app::Options options;
        options.command = "drive";
        options.headless = true;
        options.scene = app::kGameScene;
        options.dataDir = (fuzz::Scratch() / "driver").string();
        std::string error;
        app = app::GameApp::Create(options, &error);
        if (!app) __builtin_trap();
        app->Start();
        driver = std::make_unique<app::Driver>(*app);
    }
};

// The line as the driver gets it, with its frame counts capped; nothing for `quit`.
std::optional<std::string> Bounded(const std::string& line) {
    json cmd = json::parse(line, nullptr, false);
    if (!cmd.is_object()) return line;
    auto op = cmd.find("op");
    if (op != cmd.end() && *op == "quit") return std::nullopt;
    if (auto n = cmd.find("n");
        n != cmd.end() && n->is_number_integer() && n->get<long long>() > kMaxFramesPerCommand)
        *n = kMaxFramesPerCommand;
    if (auto s = cmd.find("seconds");
        s != cmd.end() && s->is_number() && !(s->get<double>() <= kMaxSecondsPerCommand))
        *s = kMaxSecondsPerCommand;
    return cmd.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static Game game;
    game.app->prefs().DeleteAll();
    game.driver->Handle(R"({"op":"load_scene","index":2})");
    std::istringstream in{std::string(fuzz::Text(data, size))};
    std::string line;
    for (int i = 0; i < kMaxCommands && std::getline(in, line); ++i) {
        if (auto bounded = Bounded(line)) {
            json answer = game.driver->Handle(*bounded);
            (void)answer.dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }
    return 0;
}
