// The save file of the level in progress.
//   [SECTION] The members of each record, in the file's order
//   [SECTION] Writing: the text, member by member
//   [SECTION] Reading: each member checked, every problem named
//   [SECTION] The save text as a whole: ToJson, ParseSave
//   [SECTION] Records to and from the board's bottles
//   [SECTION] The component: the file's path, save, load, delete
#include "levels/SaveLoadData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/PrefKeys.h"
#include "levels/SavedBoardCheck.h"
#include "platform/engine/Log.h"
#include "platform/port/FloatChars.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/BackgroundWriter.h"
#include "platform/store/Json.h"
#include "platform/store/PrefStore.h"

namespace decant::levels {

using common::Bottle;
using common::kBottleCapacity;
using engine::Color;

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// [SECTION] The members of each record, in the file's order

// The one list of each record's members, in the file's order, for writing and reading alike.
template <typename B, typename F>
void BottleMembers(B& b, F&& f) {
    f("colorBack1", b.colorBack1);
    f("colorBack2", b.colorBack2);
    f("colorBack3", b.colorBack3);
    f("colorBack4", b.colorBack4);
    f("topColor", b.topColor);
    f("Full", b.Full);
    f("isHidden", b.isHidden);
    f("ItsGhostBonus", b.ItsGhostBonus);
    f("unlockedColor", b.unlockedColor);
    f("numberColors", b.numberColors);
    f("fillAmount", b.fillAmount);
    f("numberOfTopColorLayers", b.numberOfTopColorLayers);
}

template <typename S, typename F>
void SaverMembers(S& s, F&& f) {
    f("bottle_fulled_temp", s.bottle_fulled_temp);
    f("BootleIsUsed", s.BootleIsUsed);
    f("colorBackArr", s.colorBackArr);
}

// [SECTION] Writing: the text, member by member

// The shortest decimal that reads back as this float, carried as a double so the JSON text shows it as is
// (0.3f is written "0.3", not "0.30000001192092896"). A non-finite fill has no JSON form; it is written 0.
double FloatForJson(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buffer[32];
    auto end = port::FloatToChars(buffer, buffer + sizeof buffer, value).ptr;
    double back = 0;
    port::FloatFromChars(buffer, end, back);
    return back;
}

// The text is written directly, member by member, in the compact form a JSON library's dump gives (no spaces,
// members in order): a save is made on the frame, and building a document first costs several times more.
void Append(std::string& out, const std::string& v) {
    const bool plain = std::all_of(v.begin(), v.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += v;
        out += '"';
    } else {
        out += store::JsonLine(json(v));
    }
}
void Append(std::string& out, bool v) {
    out += v ? "true" : "false";
}
void Append(std::string& out, int v) {
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}
void Append(std::string& out, float v) {
    out += json(FloatForJson(v)).dump();
}
void Append(std::string& out, const std::vector<SaveLoadData::Bottle>& bottles);

// {"name":value,...} of what `members` lists.
template <typename T, typename Members>
void AppendObject(std::string& out, const T& value, Members members) {
    char sep = '{';
    members(value, [&](const char* name, const auto& member) {
        out += sep;
        out += '"';
        out += name;
        out += "\":";
        Append(out, member);
        sep = ',';
    });
    out += '}';
}
void Append(std::string& out, const SaveLoadData::Bottle& bottle) {
    AppendObject(out, bottle, [](const auto& b, auto&& f) { BottleMembers(b, f); });
}
void Append(std::string& out, const std::vector<SaveLoadData::Bottle>& bottles) {
    out += '[';
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        if (i > 0) out += ',';
        Append(out, bottles[i]);
    }
    out += ']';
}

// [SECTION] Reading: each member checked, every problem named

const char* TypeName(const json& value) {
    return value.type_name();
}

// Each answers false, with the reason in `why`, when the value is not of the member's type.
bool FromValue(const json& value, std::string& out, std::string& why) {
    if (!value.is_string()) return why = std::string("expected a string, found ") + TypeName(value), false;
    out = value.get<std::string>();
    return true;
}
bool FromValue(const json& value, bool& out, std::string& why) {
    if (!value.is_boolean())
        return why = std::string("expected true or false, found ") + TypeName(value), false;
    out = value.get<bool>();
    return true;
}
bool FromValue(const json& value, int& out, std::string& why) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const bool fits =
        (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) ||
        (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= kMin &&
         value.get<std::int64_t>() <= kMax);
    if (!fits) return why = std::string("expected a 32-bit integer, found ") + value.dump(), false;
    out = static_cast<int>(value.get<std::int64_t>());
    return true;
}
bool FromValue(const json& value, float& out, std::string& why) {
    if (!value.is_number()) return why = std::string("expected a number, found ") + TypeName(value), false;
    const float f = static_cast<float>(value.get<double>());
    if (!std::isfinite(f)) return why = "expected a 32-bit float, found " + value.dump(), false;
    out = f;
    return true;
}

// Reads one record into `bottle`; answers whether it can be applied. Colour texts that do not parse are
// reported but leave the record usable (the bottle keeps those colours).
bool ReadBottle(const json& value, SaveLoadData::Bottle& bottle, const std::string& where,
                std::vector<std::string>& problems) {
    if (!value.is_object()) {
        problems.push_back(where + " is " + TypeName(value) + ", not an object");
        return false;
    }
    bool usable = true;
    BottleMembers(bottle, [&](const char* name, auto& member) {
        if (!usable) return;
        const auto it = value.find(name);
        std::string why;
        if (it == value.end()) {
            why = "is missing";
        } else if (FromValue(*it, member, why)) {
            return;
        }
        problems.push_back(where + ": " + name + " " + why);
        usable = false;
    });
    if (!usable) return false;

    auto inRange = [&](const char* name, int v) {
        if (v >= 0 && v <= kBottleCapacity) return true;
        problems.push_back(where + ": " + name + " " + std::to_string(v) + " is outside 0..4");
        return false;
    };
    usable = inRange("numberColors", bottle.numberColors) && inRange("unlockedColor", bottle.unlockedColor);
    if (!usable) return false;

    const std::pair<const char*, const std::string*> colours[] = {{"colorBack1", &bottle.colorBack1},
                                                                  {"colorBack2", &bottle.colorBack2},
                                                                  {"colorBack3", &bottle.colorBack3},
                                                                  {"colorBack4", &bottle.colorBack4},
                                                                  {"topColor", &bottle.topColor}};
    for (const auto& [name, text] : colours) {
        if (!Color::FromHex(*text))
            problems.push_back(where + ": " + name + " " + json(*text).dump() + " is not eight hex digits");
    }
    return true;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string all;
    for (const auto& part : parts) {
        if (!all.empty()) all += "; ";
        all += part;
    }
    return all;
}

void ApplyColor(const std::string& text, Color& colour) {
    if (auto parsed = Color::FromHex(text)) colour = *parsed;
}

}  // namespace

// [SECTION] The save text as a whole: ToJson, ParseSave

std::string ToJson(const BottleSaver& saver) {
    std::string out;
    out.reserve(64 + 260 * saver.colorBackArr.size());
    AppendObject(out, saver, [](const auto& s, auto&& f) { SaverMembers(s, f); });
    return out;
}

ParsedSave ParseSave(std::string_view text) {
    ParsedSave result;
    json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        result.problems.push_back("it is not JSON (torn or damaged)");
        return result;
    }
    if (!root.is_object()) {
        result.problems.push_back(std::string("it is ") + TypeName(root) + ", not an object");
        return result;
    }
    BottleSaver saver;
    std::string why;
    auto rootMember = [&](const char* name) -> const json* {
        const auto it = root.find(name);
        if (it == root.end()) {
            result.problems.push_back(std::string(name) + " is missing");
            return nullptr;
        }
        return &*it;
    };
    const json* fulled = rootMember("bottle_fulled_temp");
    if (fulled && !FromValue(*fulled, saver.bottle_fulled_temp, why))
        result.problems.push_back("bottle_fulled_temp " + why);
    const json* used = rootMember("BootleIsUsed");
    if (used && !FromValue(*used, saver.BootleIsUsed, why)) result.problems.push_back("BootleIsUsed " + why);
    const json* records = rootMember("colorBackArr");
    if (records && !records->is_array())
        result.problems.push_back(std::string("colorBackArr is ") + TypeName(*records) + ", not an array");
    if (!result.problems.empty()) return result;

    for (std::size_t i = 0; i < records->size(); ++i) {
        SaveLoadData::Bottle bottle;
        result.usable.push_back(
            ReadBottle((*records)[i], bottle, "record " + std::to_string(i), result.problems));
        saver.colorBackArr.push_back(std::move(bottle));
    }
    result.saver = std::move(saver);
    return result;
}

// [SECTION] Records to and from the board's bottles

SaveLoadData::Bottle SaveLoadData::RecordOf(const BottleState& state) {
    Bottle record;
    const core::Bottle& b = state.bottle;
    record.colorBack1 = b.layers[0].ToHex();
    record.colorBack2 = b.layers[1].ToHex();
    record.colorBack3 = b.layers[2].ToHex();
    record.colorBack4 = b.layers[3].ToHex();
    record.topColor = state.topColor.ToHex();
    record.Full = b.full;
    record.isHidden = b.hidden;
    record.ItsGhostBonus = b.placeholder;
    record.unlockedColor = b.revealed;
    record.numberColors = b.count;
    record.fillAmount = state.fillAmount;
    record.numberOfTopColorLayers = state.numberOfTopColorLayers;
    return record;
}

void SaveLoadData::ApplyRecord(const Bottle& record, BottleState& state) {
    core::Bottle& b = state.bottle;
    ApplyColor(record.colorBack1, b.layers[0]);
    ApplyColor(record.colorBack2, b.layers[1]);
    ApplyColor(record.colorBack3, b.layers[2]);
    ApplyColor(record.colorBack4, b.layers[3]);
    ApplyColor(record.topColor, state.topColor);
    b.hidden = record.isHidden;
    b.placeholder = record.ItsGhostBonus;
    b.count = record.numberColors;
    b.revealed = record.unlockedColor;
    state.fillAmount = record.fillAmount;
    state.numberOfTopColorLayers = record.numberOfTopColorLayers;
    b.full = record.Full;
}

// [SECTION] The component: the file's path, save, load, delete

void SaveLoadData::Awake() {
    if (persistentDataPath.empty()) return;
    store::FinishWrites(GetFilePath());  // a write still under way has a temporary file that is not stale
    store::RemoveStaleTemporaries(GetFilePath());
}

fs::path SaveLoadData::GetFilePath() {
    path = persistentDataPath / file;
    return path;
}

bool SaveLoadData::Save(std::span<const BottleState> bottles, int bottle_fulled, bool Add_bottle_used) {
    // Levels 7 and 9 introduce a bonus with a guided prompt; they always start from their set-up.
    const int level = store::Prefs::GetInt(common::keys::current_Level_Index, 0);
    if (level == 7 || level == 9) return false;
    for (const BottleState& bottle : bottles)
        if (bottle.midPour()) return false;
    BottleSaver saver;
    saver.bottle_fulled_temp = bottle_fulled;
    saver.BootleIsUsed = Add_bottle_used;
    saver.colorBackArr.reserve(bottles.size());
    for (const BottleState& bottle : bottles)
        saver.colorBackArr.push_back(RecordOf(bottle));
    return SaveToFile(saver);
}

bool SaveLoadData::SaveToFile(const BottleSaver& saver) {
    // The flag goes up only once the board is on disk, so it never announces a board that is not there.
    if (!WriteToFile(ToJson(saver))) return false;
    store::Prefs::SetInt(flagKey, 1);
    return true;
}

bool SaveLoadData::WriteToFile(std::string_view text) {
    return store::WriteFileSoon(GetFilePath(), std::string(text));
}

std::string SaveLoadData::ReadFromFIle() {
    const fs::path where = GetFilePath();
    std::error_code ec;
    if (!fs::exists(where, ec)) return {};
    std::string error;
    std::optional<std::string> text = store::ReadFile(where, &error);
    if (!text) {
        engine::Log::Warning("cannot read the save file \"" + where.string() + "\": " + error +
                             "; the level starts from its set-up");
        return {};
    }
    return std::move(*text);
}

void SaveLoadData::DelSave() {
    DelSave(persistentDataPath, file, flagKey);
    GetFilePath();
}

void SaveLoadData::DelSave(const fs::path& folder, std::string_view fileName, const char* flag) {
    store::Prefs::SetInt(flag, 0);
    store::WriteFileSoon(folder / fileName, std::string());
}

std::optional<SaveLoadData::Loaded> SaveLoadData::Load(std::span<BottleState> bottles) {
    // A write killed before its rename leaves a temporary file; the save file itself is still the old one.
    // A write still under way lands first: its temporary file is not stale, and its board is the newest.
    store::FinishWrites(GetFilePath());
    store::RemoveStaleTemporaries(GetFilePath());
    const std::string text = ReadFromFIle();
    if (text.empty()) return std::nullopt;

    // Nothing is applied unless all of it can be: a board mixing saved and set-up bottles can lose layers.
    auto reject = [&](const std::string& why) -> std::optional<Loaded> {
        const fs::path aside = store::AsidePath(path);
        engine::Log::Warning("save file \"" + path.string() + "\": " + why +
                             "; nothing is applied, the level starts from its set-up; the file is kept aside "
                             "as \"" +
                             aside.filename().string() + "\"");
        store::KeepAside(path);
        // No save file is left; the next move writes a new one.
        store::Prefs::SetInt(flagKey, 0);
        return std::nullopt;
    };
    ParsedSave parsed = ParseSave(text);
    bool allUsable = parsed.saver.has_value();
    for (bool usable : parsed.usable)
        allUsable = allUsable && usable;
    if (!allUsable) return reject(Join(parsed.problems));

    const BottleSaver& saver = *parsed.saver;
    std::vector<BottleState> restored(bottles.begin(), bottles.end());
    for (std::size_t i = 0; i < restored.size() && i < saver.colorBackArr.size(); ++i)
        ApplyRecord(saver.colorBackArr[i], restored[i]);
    // Records beyond the board (another level chosen from the list) have no bottle; the check below
    // refuses them when they held liquid.
    std::vector<BottleState> all = restored;
    for (std::size_t i = restored.size(); i < saver.colorBackArr.size(); ++i) {
        all.emplace_back();
        ApplyRecord(saver.colorBackArr[i], all.back());
    }
    if (auto why = CheckSavedBoard(bottles, all)) {
        parsed.problems.push_back(*why + " (not a board that play can produce)");
        return reject(Join(parsed.problems));
    }
    if (!parsed.problems.empty()) {
        engine::Log::Warning("save file \"" + path.string() + "\": " + Join(parsed.problems) +
                             "; those colours keep their set-up value, the rest is applied; the file is kept "
                             "aside as \"" +
                             store::AsidePath(path).filename().string() + "\"");
        store::KeepAside(path);
        store::Prefs::SetInt(flagKey, 0);
    }
    if (saver.colorBackArr.size() > bottles.size()) {
        engine::Log::Info("save file \"" + path.string() + "\" has " +
                          std::to_string(saver.colorBackArr.size()) + " bottles for a board of " +
                          std::to_string(bottles.size()) + "; the extra empty ones are ignored");
    }

    Loaded loaded;
    loaded.bottle_fulled_temp = saver.bottle_fulled_temp;
    loaded.BootleIsUsed = saver.BootleIsUsed;
    loaded.applied.assign(bottles.size(), false);
    for (std::size_t i = 0; i < bottles.size() && i < saver.colorBackArr.size(); ++i)
        loaded.applied[i] = true;
    // A kill between a pour's return (which saved) and its completion step leaves a sorted bottle uncorked.
    for (std::size_t i : CompleteSortedBottles(restored))
        loaded.applied[i] = true;
    std::copy(restored.begin(), restored.end(), bottles.begin());
    return loaded;
}

}  // namespace decant::levels
