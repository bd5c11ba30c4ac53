// The driver's command parser: each line of the input is one command to a game started headless on the
// game scene. Every input begins on an empty data folder, empty preferences and a fresh game scene; frames
// are capped per command and per input so an input runs in bounded time, and `quit` is left out (it ends the
// run the other inputs need).

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FuzzGame.h"

using namespace decant;
using nlohmann::json;

namespace {

constexpr long long kMaxFramesPerCommand = 30;
// Six seconds of game: a few pours and their settling, a panel opening; more than the inputs the fuzzer
// makes, a handful of commands, mostly use.
constexpr long long kMaxFramesPerInput = 360;
constexpr int kMaxCommands = 32;

// The line as the driver gets it, with its frame counts capped at `frames` (as seconds at the fixed
// step too); nothing for `quit`.
std::optional<std::string> Bounded(const std::string& line, long long frames, double step) {
    json cmd = json::parse(line, nullptr, false);
    if (!cmd.is_object()) return line;
    auto op = cmd.find("op");
    if (op != cmd.end() && *op == "quit") return std::nullopt;
    if (auto n = cmd.find("n"); n != cmd.end() && n->is_number_integer() && n->get<long long>() > frames)
        *n = frames;
    const double seconds = static_cast<double>(frames) * step;
    if (auto s = cmd.find("seconds"); s != cmd.end() && s->is_number() && !(s->get<double>() <= seconds))
        *s = seconds;
    return cmd.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static fuzz::Game game("driver");
    game.Load();
    const std::uint64_t first = game.app().world().time().frameCount;
    std::istringstream in{std::string(fuzz::Text(data, size))};
    std::string line;
    for (int i = 0; i < kMaxCommands && std::getline(in, line); ++i) {
        const long long used = static_cast<long long>(game.app().world().time().frameCount - first);
        const long long left = std::min(kMaxFramesPerCommand, kMaxFramesPerInput - used);
        if (left <= 0) break;
        if (auto bounded = Bounded(line, left, game.app().options().step)) {
            json answer = game.driver().Handle(*bounded);
            (void)answer.dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }
    game.Reset();
    return 0;
}
