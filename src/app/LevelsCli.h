#pragma once

// What the `decant levels` subcommands share: their arguments, the data folder they read, the quiet log of a
// command-line tool and the checked catalogue write.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"
#include "platform/engine/Log.h"

namespace decant::app {
struct LevelsTools;
}

namespace decant::app::cli {

struct LevelsOptions {
    std::optional<std::string> catalogue;
    std::optional<std::string> dataDir;
    std::optional<int> level;
    std::int64_t maxStates = levels::SolveOptions{}.maxStates;
    bool json = false;
    bool open = false;     // verify: no level is played hidden (deal sets)
    bool verbose = false;  // --verbose: the generator's own info lines too
    bool help = false;
    std::optional<int> colours;
    std::optional<int> bottles;
    std::optional<std::array<int, 3>> budget;  // two-, three- and four-run bottles
    std::optional<std::uint64_t> seed;
    std::optional<int> candidates;             // --candidates K: solvable candidates compared
    std::optional<bool> keepHardest;           // --keep hardest|easiest
    std::optional<std::string> from;           // --from FILE: a hand-made level object
    std::optional<std::string> png;            // --png FILE
    std::optional<std::string> recipe;         // --recipe FILE: further levels of a pack
    std::optional<std::array<int, 2>> window;  // --window WxH
    bool dropLevels = false;         // --drop-levels: build-catalogue may write fewer levels than it replaces
    std::vector<std::string> words;  // positional arguments after the subcommand
};

// "2RUNS/3RUNS/4RUNS", e.g. "1/2/1".
std::optional<std::array<int, 3>> ParseBudget(const std::string& text);
bool ParseNumber(const std::string& text, std::int64_t& out);

// args[0] is the subcommand; on a bad argument writes one line to err and answers nothing.
std::optional<LevelsOptions> ParseLevelsOptions(const std::vector<std::string>& args, std::ostream& err);

// The usage of every subcommand.
void LevelsUsage(std::ostream& out);

std::filesystem::path DataDir(const LevelsOptions& o);
std::filesystem::path CatalogueFile(const LevelsOptions& o);

// The data folder's four files, the catalogue from --catalogue when given; a refusal is written to err.
std::optional<levels::GameData> LoadData(const LevelsOptions& o, std::ostream& err);
// The data folder's files but the catalogue (build-catalogue is about to replace it).
std::optional<levels::GameData> LoadDataWithoutCatalogue(const LevelsOptions& o, std::ostream& err);
// A catalogue file alone, read with the loader's rules; a refusal is written to err.
std::optional<std::vector<common::Level>> ReadCatalogue(const std::filesystem::path& file, std::ostream& err);

// Writes a changed catalogue, only when the loader would still take it with the data folder's other files.
int WriteChecked(const std::vector<common::Level>& game_levels, levels::GameData data,
                 const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// One level object as the catalogue writes it.
std::string LevelJson(const common::Level& level);
std::string SolutionText(const std::vector<common::Move>& moves);

// The subcommands kept in files of their own.
int ShowLevel(const LevelsOptions& o, const LevelsTools& tools, std::ostream& out, std::ostream& err);
int DiffCatalogues(const LevelsOptions& o, std::ostream& out, std::ostream& err);
int SaveFromFile(const LevelsOptions& o, std::ostream& out, std::ostream& err);

// While it lives, the log's info lines (the generator's "Range = N" and the like) are left out unless
// verbose; warnings and errors go to err.
class QuietInfo {
  public:
    QuietInfo(std::ostream& err, bool verbose);
    ~QuietInfo();
    QuietInfo(const QuietInfo&) = delete;
    QuietInfo& operator=(const QuietInfo&) = delete;

  private:
    engine::Log::Sink previous_;
};

}  // namespace decant::app::cli
