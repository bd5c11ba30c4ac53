#pragma once

// The save file of the level in progress: "SaveLine.json" in the persistent data folder, holding one
// BottleSaver as compact JSON (members in the order declared below, colours as upper-case "RRGGBBAA").
// The file is replaced atomically (a temporary file in the same folder, flushed, renamed over), so a crash
// during a write leaves the previous board whole. A file that cannot be used is logged in one line and kept
// aside as "SaveLine.json.corrupt" and nothing of it is applied; nothing crashes.

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/LevelData.h"
#include "common/PrefKeys.h"
#include "core/Board.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace decant::levels {

struct BottleSaver;

class SaveLoadData : public engine::Component {
  public:
    static constexpr std::string_view kFileName = "SaveLine.json";

    // One bottle as the file holds it; the members in the file's order.
    struct Bottle {
        std::string colorBack1, colorBack2, colorBack3, colorBack4;  // layers 0..3, "RRGGBBAA"
        std::string topColor;                                        // "RRGGBBAA"
        bool Full = false;
        bool isHidden = false;       // HidenMode
        bool ItsGhostBonus = false;  // the extra slot, not yet turned into a bottle
        int unlockedColor = 0;       // hidden-mode reveal count, 0..4
        int numberColors = 0;        // numberOfColorsInBottle, 0..4
        float fillAmount = 0;        // "_FillAmount"
        int numberOfTopColorLayers = 0;
    };

    // One board bottle as the level controller reads it for a save and receives it from a load: the board
    // core's bottle and what the file keeps beside it.
    struct BottleState {
        core::Bottle bottle{.count = 0};
        engine::Color topColor{};
        float fillAmount = 0;  // "_FillAmount"
        int numberOfTopColorLayers = 0;
        // Not saved: a running pour is changing this bottle's layer count (the bottle is Active or Set).
        bool midPour() const { return bottle.moving || bottle.receiving; }
    };

    // What a load gives the level controller beyond the bottles it rewrote.
    struct Loaded {
        int bottle_fulled_temp = 0;  // becomes bottle_fulled (the recount after the load corrects it)
        bool BootleIsUsed = false;   // becomes Add_bottle_used
        // applied[i]: bottle i was rewritten from its record or completed; the others keep their set-up.
        std::vector<bool> applied;
    };

    // The persistent data folder; set by the scene builder.
    std::filesystem::path persistentDataPath;
    std::string file{kFileName};
    // The key raised while the file holds a board ("DataIsSave"; the daily puzzle's slot has its own).
    const char* flagKey = common::keys::DataIsSave;
    std::filesystem::path path;  // the last full path used

    // Clears what a write killed before its rename left behind.
    void Awake() override;

    // Writes the board, unless the level ("current_Level_Index", default 0) is 7 or 9. Raises "DataIsSave"
    // once the file is written. Answers whether the file was written.
    // While a pour is running (a bottle is midPour) the board is not written: the target already counts the
    // moving layers and the source still holds them, so a restart would bring them back twice. The file
    // keeps the last settled board; the save that follows the end of the last running pour writes the new
    // one.
    bool Save(std::span<const BottleState> bottles, int bottle_fulled, bool Add_bottle_used);

    // Rewrites `bottles` (the board as set up from the catalogue) from the file: record i goes to bottle i;
    // empty records beyond the board are ignored, bottles beyond the records keep their state, and a colour
    // whose text does not parse keeps its value. The board so produced must be one play can produce
    // (CheckSavedBoard); every sorted bottle on it comes back full (CompleteSortedBottles). No value when
    // the file is missing, empty or unusable, a record cannot be applied or the board fails the check: then
    // nothing changed, and a bad file gives one warning line, is kept aside as "SaveLine.json.corrupt" and
    // lowers "DataIsSave". Removes temporary files a killed write left behind.
    std::optional<Loaded> Load(std::span<BottleState> bottles);

    // Lowers "DataIsSave" and leaves the file empty.
    void DelSave();
    // The same for the slot `file` in `folder` whose flag is `flag`, without a component (the main level's
    // slot while the scene plays the daily puzzle in its own).
    static void DelSave(const std::filesystem::path& folder, std::string_view fileName, const char* flag);

    // Writes `saver` and, once written, raises "DataIsSave".
    bool SaveToFile(const BottleSaver& saver);
    // Replaces the file's contents (atomically); false when that failed (logged; the old file stays).
    bool WriteToFile(std::string_view text);
    // The file's contents; empty when it does not exist or cannot be read (the latter logged).
    std::string ReadFromFIle();
    std::filesystem::path GetFilePath();

    // The record of one bottle; and a bottle's state from a record that ParseSave found usable, where a
    // colour whose text does not parse keeps its value in `state`.
    static Bottle RecordOf(const BottleState& state);
    static void ApplyRecord(const Bottle& record, BottleState& state);
};

// The root of the file.
struct BottleSaver {
    int bottle_fulled_temp = 0;
    bool BootleIsUsed = false;  // Add_bottle_used
    std::vector<SaveLoadData::Bottle> colorBackArr;
};

// The file's text for a saver: compact JSON, members in the declared order.
std::string ToJson(const BottleSaver& saver);

// A file's text, checked before anything is applied.
struct ParsedSave {
    // No value when the text is not a BottleSaver at all (not JSON, torn, a root member missing or of the
    // wrong type).
    std::optional<BottleSaver> saver;
    // Per record of saver->colorBackArr: false when it cannot be applied (not an object, a member missing or
    // of the wrong type, a count or unlockedColor outside 0..4).
    std::vector<bool> usable;
    // What was wrong, for the one log line; empty for a sound file.
    std::vector<std::string> problems;
};
ParsedSave ParseSave(std::string_view text);

}  // namespace decant::levels
