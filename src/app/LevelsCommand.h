#pragma once

// `decant levels ...`: level authoring and checks from the command line.
//
//   verify [--catalogue FILE] [--data DIR] [--max-states N] [--open]
//       proves every level of a catalogue solvable and checks its content; prints a table; exit 1 on any
//       failure. --open plays no level hidden (a set of deals rather than a catalogue)
//   solve [--level N [--catalogue FILE]] [--data DIR] [--max-states N] [--json]
//       solves one level of the catalogue, or one level object read from standard input; exit 1 when not
//       solvable
//   compact OUT [--catalogue FILE] [--data DIR]
//       writes the catalogue in its compact form (levels/CompactCatalogue.h) after checking that it reads
//       back as the same levels under the loader's rules (the browser page's catalogue)
//   generate, save, show, diff, recolor, extend, build-catalogue: see `decant levels --help` and
//       docs/levels.md
//
// Exit code 2: bad arguments or a data file the loader refuses.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "levels/ExactSolver.h"

namespace decant::app {

struct LevelCheck {
    int levelNumber = 0;
    int colours = 0;
    int bottles = 0;
    levels::SolveStatus status = levels::SolveStatus::GaveUp;
    std::vector<common::Move> solution;  // the solver's
    std::int64_t statesExplored = 0;
    double milliseconds = 0;
    std::vector<std::string> failures;  // empty when the level passed

    bool ok() const { return failures.empty(); }
};

// Checks one catalogue level: every colour exactly four times, no bottle complete at the start, a fill target
// that the colours can reach, proven solvable with the bottles it has (the extra slot is not counted), and
// its stored solution, if any, replayed. A hidden level number is played hidden and held to the hidden
// levels' rules (at most 12 colours, every first move keeps it solvable) unless `hiddenRules` is false: then
// every level is played with its layers in view (deal sets that are no catalogue).
LevelCheck VerifyLevel(const common::Level& level, int levelNumber, const levels::SolveOptions& options = {},
                       bool hiddenRules = true);

// Plays moves through the game's pour rule and answers what went wrong, or nothing when they win the level.
// On a hidden level the layers hidden at the start never join a top run, so a move whose run reaches into
// them is played as several pours between the same two bottles.
std::optional<std::string> ReplaySolution(const common::Level& level, const std::vector<common::Move>& moves,
                                          bool hidden);

// A level drawn by the game's own renderer: the game scene on that level of the catalogue, as a player sees
// it at the start, written as a PNG of width x height pixels.
struct LevelPicture {
    std::filesystem::path catalogue;
    std::filesystem::path dataDir;  // the authored data folder
    int level = 1;
    std::filesystem::path png;
    int width = 450, height = 800;
};

// What the binary lends the level tools: the front end lives beside it, not in the game's libraries.
struct LevelsTools {
    // Draws the picture; false with *error set when it cannot.
    std::function<bool(const LevelPicture&, std::string* error)> picture;
};

// args are the words after `levels`, e.g. {"verify", "--catalogue", "my.json"}. Standard input is read only
// by `solve` without --level.
int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunLevelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err);
int RunLevelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err, const LevelsTools& tools);

}  // namespace decant::app
