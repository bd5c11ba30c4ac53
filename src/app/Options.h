#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levels/DailyRecipe.h"
#include "platform/engine/World.h"

namespace decant::app {

// The command line of `decant play` and `decant drive`.
struct Options {
    std::string command;                    // "play", "drive", "levels"
    std::optional<std::string> dataDir;     // --data-dir: the persistent data folder
    std::optional<std::string> levels;      // --levels: a level catalogue in place of data/levels.json
    std::optional<std::string> content;     // --data: the authored data folder in place of the shipped one
    std::optional<std::string> sim;         // --sim: simulated SDK behaviour in place of data/sim.json
    std::optional<std::string> screenshot;  // --screenshot: PNG of frame --frames, then quit
    std::optional<std::string> stateOut;    // --state-out: the driver's state answer written at quit
    std::optional<std::string> record;      // --record: drive's input lines and answers written there
    std::optional<std::string> replay;      // --replay: drive runs a record's lines and compares answers
    bool help = false;                      // --help: the command's usage, exit 0
    std::vector<std::string> recordedArgs;  // drive's flags but --record, --data-dir and --seed, for a record
    std::optional<levels::CivilDate> date;  // --date: the local date the daily puzzle is made for
    std::optional<std::string> puzzle;      // --puzzle: a puzzle code played as a one-off puzzle
    unsigned long long seed = 1;            // --seed: every random draw of the run comes from it
    bool seedFromClock = false;             // no --seed was given: the seed is the clock's, logged at start
    int scene = 0;
    bool headless = false;
    bool bot = false;
    double step = engine::kFixedStep;  // fixed step of headless runs, seconds
    long long frames = -1;             // --frames: stop after this many frames
    int levelsCount = -1;              // --levels-count: the bot stops after winning this many levels
    int windowWidth = 450, windowHeight = 800;  // --window WxH: the window's and screenshots' pixels
    std::string renderer;  // --renderer gl|software: how a window draws (empty: GL unless it is software)
    engine::SafeInsets safeArea;    // --safe-area T,R,B,L: the device's insets, design pixels
    std::vector<std::string> rest;  // arguments of `decant levels`
};

// Parses argv; on a bad command line answers nothing and sets *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;
// The flags of `drive` a record keeps and a replay takes from it: those that choose the game, none that says
// where the run reads its progress or writes a file (each but --headless takes a value).
const std::vector<std::string>& ReplayableFlags();
// The usage of one command ("play", "drive"), or the whole usage for anything else.
const char* UsageOf(const std::string& command);

}  // namespace decant::app
