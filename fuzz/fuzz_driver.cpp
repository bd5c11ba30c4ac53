// The driver's command parser: each line of the input is one command to a game started headless on the
// game scene. Every input begins on a fresh store and a fresh game scene; frames per command are capped so
// an input runs in bounded time, and `quit` is left out (it ends the run the other inputs need).

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FuzzGame.h"

using namespace decant;
using nlohmann::json;

namespace {

constexpr long long kMaxFramesPerCommand = 30;
constexpr double kMaxSecondsPerCommand = 0.5;
constexpr int kMaxCommands = 32;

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
    static fuzz::DrivenGame game("driver");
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
