/*
 * Turns the words of the command line into an Options value, or into an error message and no
 * value. ParseOptions settles the command first: help and `levels` return at once, the latter with
 * its words passed on unparsed, while `play` and `drive` share one loop over the flags. That loop
 * also collects the flags listed by ReplayableFlags, with their values, so that a record can start
 * the same game again. The seed is settled last, from the clock when no flag gave one.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/RunSeed.h"
#include "common/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/port/FloatChars.h"

namespace decant::app {

namespace {
constexpr const char* kPlayUsage =
    "decant play  [--headless] [--bot] [--levels-count N] [--screenshot PNG --frames N]\n"
    "                    [--state-out FILE] [--data-dir DIR] [--levels FILE] [--data DIR] [--sim FILE]\n"
    "                    [--seed N] [--scene N] [--step S] [--window WxH] [--renderer gl|software]\n"
    "                    [--date YYYY-MM-DD] [--safe-area T,R,B,L] [--puzzle CODE]\n";
constexpr const char* kDriveUsage =
    "decant drive [the flags of play] [--record FILE | --replay FILE]\n"
    "                    one JSON command a line on standard input, one JSON answer a line (README's\n"
    "                    driver table); --record writes each line with its answer to FILE; --replay FILE\n"
    "                    runs a record again (its flags and seed, --data-dir from this command line)\n"
    "                    and reports the first answer that differs (exit 1)\n";
constexpr const char* kLevelsUsage =
    "decant levels verify|solve|generate|save|show|diff|recolor|extend|build-catalogue|compact [...]\n"
    "                    (decant levels --help)\n";
// These strings own the text that kUsage and UsageOf point into, so they must last as long as the
// program and stay unchanged.
const std::string kPlay = std::string("usage: ") + kPlayUsage;
const std::string kDrive = std::string("usage: ") + kDriveUsage;
const std::string kAll = std::string("usage: ") + kPlayUsage + "       " + kDriveUsage + "       " +
                         kLevelsUsage + "       decant --help | decant COMMAND --help\n";
}  // namespace

// Must stay below kAll, since variables in one file are initialised in the order they are defined.
// Until that has happened the pointer is null, so another file's static initialiser must not rely
// on it.
const char* const kUsage = kAll.c_str();

// Every flag here except --headless takes exactly one value, and ParseOptions counts on that when
// it copies flags into recordedArgs. A new flag without a value needs the same exception there.
const std::vector<std::string>& ReplayableFlags() {
    static const std::vector<std::string> flags = {"--levels",    "--data",  "--sim",    "--scene",
                                                   "--step",      "--date",  "--window", "--headless",
                                                   "--safe-area", "--puzzle"};
    return flags;
}

const char* UsageOf(const std::string& command) {
    if (command == "play") return kPlay.c_str();
    if (command == "drive") return kDrive.c_str();
    return kUsage;
}

namespace {
// Accepts a number only when it uses up the whole text: "12" passes, while "12x" and an empty text
// fail. For whole numbers, a leading space or plus sign and a value too large for T fail as well.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = [&] {
        if constexpr (std::is_floating_point_v<T>)
            return port::FloatFromChars(text.data(), text.data() + text.size(), out);
        else
            return std::from_chars(text.data(), text.data() + text.size(), out);
    }();
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

// `error` must not be null, as each failure writes to it. When a flag is repeated, the later value
// replaces the earlier one, while recordedArgs keeps both in order, so reading them again ends
// with the same value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    if (args.empty()) {
        *error = "no command given";
        return std::nullopt;
    }
    o.command = args[0];
    if (o.command == "--help" || o.command == "-h" || o.command == "help") {
        o.help = true;
        return o;
    }
    // Returns before the seed is chosen, so `seed` and `seedFromClock` keep their defaults for
    // this command.
    if (o.command == "levels") {
        o.rest.assign(args.begin() + 1, args.end());
        return o;
    }
    if (o.command != "play" && o.command != "drive") {
        *error = "unknown command '" + o.command + "'";
        return std::nullopt;
    }
    bool seedGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the flag and moves `i` on, so the loop does not read the value as a
        // flag of its own. On failure it sets a general message, which many branches below replace
        // with one that says what they expect.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // A record keeps the flags that make the game, not where this run keeps or writes its files.
        const auto& game = ReplayableFlags();
        // Copied before the value is checked, which does no harm: a bad or missing value makes the
        // whole parse return nothing. For example, `--step 0.02 --bot --scene 1` records `--step
        // 0.02 --scene 1`.
        if (std::find(game.begin(), game.end(), a) != game.end()) {
            o.recordedArgs.push_back(a);
            if (a != "--headless" && i + 1 < args.size()) o.recordedArgs.push_back(args[i + 1]);
        }
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
            // Words after the help flag are not checked, so help still works on a line with
            // mistakes further on.
            return o;
        } else if (a == "--data-dir" || a == "--levels" || a == "--data" || a == "--sim" ||
                   a == "--screenshot" || a == "--state-out" ||
                   (o.command == "drive" && (a == "--record" || a == "--replay"))) {
            // --record and --replay reach this branch only under `drive`; under `play` they fall
            // through to the unknown flag message.
            if (!value(v)) return std::nullopt;
            if (a == "--record") o.record = v;
            if (a == "--replay") o.replay = v;
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--levels") o.levels = v;
            if (a == "--data") o.content = v;
            if (a == "--sim") o.sim = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--state-out") o.stateOut = v;
        } else if (a == "--date") {
            // The comma operator stores the message first and then returns std::nullopt, which
            // keeps each refusal to one statement.
            if (!value(v)) return *error = "--date needs a date as YYYY-MM-DD", std::nullopt;
            std::string why;
            // The assignment is meant: the parsed date goes into the options and is tested for
            // being there in one step.
            if (!(o.date = levels::ParseDate(v, &why)))
                return *error = "--date " + engine::Log::Printable(v) + " " + why, std::nullopt;
        } else if (a == "--puzzle") {
            if (!value(v)) return *error = "--puzzle needs a puzzle code", std::nullopt;
            o.puzzle = v;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return *error = "--seed needs a whole number", std::nullopt;
            seedGiven = true;
        } else if (a == "--scene") {
            if (!value(v) || !ParseNumber(v, o.scene) || o.scene < 0 || o.scene > common::kLastScene)
                return *error = "--scene needs a build index 0.." + std::to_string(common::kLastScene),
                       std::nullopt;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return *error = "--frames needs a whole number", std::nullopt;
        } else if (a == "--levels-count") {
            if (!value(v) || !ParseNumber(v, o.levelsCount) || o.levelsCount < 0)
                return *error = "--levels-count needs a whole number", std::nullopt;
        } else if (a == "--window") {
            auto x = v.npos;
            // `x` stays npos both when the value is missing and when it has no 'x', so the one
            // test below covers both and runs before the text is cut. "450x800" splits at 3 into
            // 450 and 800; in "450x800x2" the rest, "800x2", is not a number and is refused.
            if (value(v)) x = v.find('x');
            int w = 0, h = 0;
            if (x == v.npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return *error = "--window needs WxH in pixels, each from 64 to 8192 (450x800)", std::nullopt;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--safe-area") {
            // Four insets in design pixels, each within half the design's width (a deeper one leaves no
            // game).
            float edge[4] = {};
            bool good = value(v);
            std::size_t from = 0;
            for (int i = 0; good && i < 4; ++i) {
                // The first three insets end at a comma and the fourth at the end of the text.
                // With "1,2,3,4,5" the fourth piece is "4,5", which is not a number, so too many
                // values are refused just like too few.
                const std::size_t comma = i < 3 ? v.find(',', from) : v.size();
                good = comma != v.npos && ParseNumber(v.substr(from, comma - from), edge[i]) &&
                       std::isfinite(edge[i]) && edge[i] >= 0 && edge[i] <= 360;
                from = comma + 1;
            }
            if (!good)
                return *error = "--safe-area needs T,R,B,L in design pixels, each from 0 to 360",
                       std::nullopt;
            o.safeArea = {edge[0], edge[1], edge[2], edge[3]};
        } else if (a == "--renderer") {
            if (!value(v) || (v != "gl" && v != "software"))
                return *error = "--renderer needs gl or software", std::nullopt;
            o.renderer = v;
        } else if (a == "--step") {
            double s = 0;
            // Written as !(s > 0) rather than s <= 0 so that NaN is refused too, since every
            // comparison with NaN is false.
            if (!value(v) || !ParseNumber(v, s) || !(s > 0) || s > 1 || !std::isfinite(s))
                return *error = "--step needs seconds above 0 and at most 1", std::nullopt;
            o.step = s;
        } else {
            *error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two flags does not matter.
    if (o.record && o.replay) return *error = "--record and --replay do not go together", std::nullopt;
    // `seedGiven` is needed because any number, 0 included, may be asked for, so the seed's value
    // cannot tell whether it was given. `seedFromClock` passes that knowledge on to the caller.
    if (!seedGiven) {
        o.seed = ClockSeed();
        o.seedFromClock = true;
    }
    return o;
}

}  // namespace decant::app
