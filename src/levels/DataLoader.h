#pragma once

// Reads the authored data files (levels.json, tutorial_levels.json, game_settings.json, layouts.json) and
// refuses content that breaks the rules the game relies on. A refusal is one message naming the file, the
// JSON path and what was expected; nothing is thrown.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/LevelData.h"

namespace decant::levels {

struct LoadError {
    std::string file;     // file name as read, e.g. "levels.json"
    std::string path;     // JSON pointer, e.g. "/game_levels/12/numberOfBottlesOnlevel/3/bottleColors/2"
    std::string message;  // what was expected, and what was found

    // "levels.json: /game_levels/12/...: expected ..."
    std::string ToString() const;
};

struct GameData {
    common::GameLevelSettings levels;
    common::TutorialsLevel tutorial;
    common::GeneralGameSettings settings;
    common::LayoutSet layouts;
};

inline constexpr std::string_view kLevelsFile = "levels.json";
// The catalogue's compact form (CompactCatalogue.h), read when a folder has no levels.json.
inline constexpr std::string_view kCompactLevelsFile = "levels.compact";
inline constexpr std::string_view kTutorialFile = "tutorial_levels.json";
inline constexpr std::string_view kSettingsFile = "game_settings.json";
inline constexpr std::string_view kLayoutsFile = "layouts.json";

// Loads the four files of dataDir; levelsOverride, when given, is read in place of dataDir/levels.json.
// The files are checked one by one, then against each other. contentRules off leaves the rules of a level's
// colours and of the tutorial's scripted taps to the caller (`decant levels verify` reports them per level).
std::variant<GameData, LoadError> LoadGameData(
    const std::filesystem::path& dataDir, const std::optional<std::filesystem::path>& levelsOverride = {},
    bool contentRules = true);

// Each file on its own, from its text; fileName is only used in messages. A catalogue in the compact form
// is read as such. quick off reads the catalogue with
// the full reader alone (the quick one of CatalogueReader.h gives the same levels, or leaves it to the full
// one).
std::variant<common::GameLevelSettings, LoadError> ParseLevelCatalogue(
    std::string_view text, std::string_view fileName = kLevelsFile, bool quick = true);
std::variant<common::TutorialsLevel, LoadError> ParseTutorialLevels(
    std::string_view text, std::string_view fileName = kTutorialFile);
std::variant<common::GeneralGameSettings, LoadError> ParseGameSettings(
    std::string_view text, std::string_view fileName = kSettingsFile);
std::variant<common::LayoutSet, LoadError> ParseLayouts(std::string_view text,
                                                        std::string_view fileName = kLayoutsFile);
// One level object, as found in game_levels.
std::variant<common::Level, LoadError> ParseLevel(std::string_view text, std::string_view fileName);

// The rules between files: a layout for every level's bottle count (and one more for the extra slot from
// level 7 on), and every liquid colour in the palette TopBaseColor at an entry above 0. Schedule levels
// beyond the catalogue are only logged: they are never reached.
// With contentRules, also the rules of each level's content: every liquid colour exactly four times, no
// bottle complete at the start (it could never be counted), a fill target the colours can reach; and the
// tutorial's three steps, of which the scripted taps must win the first two (step 1: bottle 0 into bottle 1;
// step 2: bottle 0 into bottle 2, then bottle 0 into bottle 1), since no other tap is accepted there.
std::optional<LoadError> CheckConsistency(const GameData& data, std::string_view levelsFileName = kLevelsFile,
                                          bool contentRules = true);

// The content rules of one level, as above: nothing, or what is wrong and the JSON path below the level.
std::optional<std::pair<std::string, std::string>> CheckLevelContent(const common::Level& level);

// A level catalogue in the levels.json format, one bottle a line, the same bytes for the same levels.
std::string WriteLevelCatalogue(const std::vector<common::Level>& game_levels);

// The first level number that gets the extra bottle slot.
inline constexpr int kFirstLevelWithExtraSlot = 7;

}  // namespace decant::levels
