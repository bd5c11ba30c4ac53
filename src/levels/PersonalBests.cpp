/*
 * Keeps the best figures per level in a map that is filled from disk once, on construction, and
 * answers lookups from memory afterwards. A win goes through Record, which merges it into the map
 * and rewrites the whole file only when a figure improved. Loading is all or nothing: one bad
 * entry sets the file aside and leaves the map empty. The two text functions at the end only
 * format an entry for display.
 */
#include "levels/PersonalBests.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::levels {

namespace {
using json = nlohmann::json;
constexpr int kMaxLevel = 100000;
constexpr double kMaxSeconds = 1e7;
}  // namespace

PersonalBests::PersonalBests(std::filesystem::path folder) : folder_(std::move(folder)) {
    Load();
}

void PersonalBests::Load() {
    store::RemoveStaleTemporaries(path());
    const std::optional<std::string> text = store::ReadFile(path());
    if (!text || text->empty()) return;
    // The whole file is checked before any of it is used.
    std::map<int, LevelBest> read;
    std::string problem;
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("levels") || !root["levels"].is_object()) {
        problem = "not a bests file";
    } else {
        for (const auto& [key, value] : root["levels"].items()) {
            int level = 0;
            try {
                level = std::stoi(key);
            } catch (...) {
                level = 0;
            }
            // Turning the number back into text refuses keys that stoi accepts loosely: "7abc" and
            // "007" both read as 7 but neither equals "7". This also keeps two keys from landing
            // on one level.
            const bool sound = level >= 1 && level <= kMaxLevel && std::to_string(level) == key &&
                               value.is_object() && value.contains("pours") &&
                               value["pours"].is_number_integer() && value.contains("seconds") &&
                               value["seconds"].is_number();
            // The types must be settled first, since get throws on a wrong one. Pours are compared
            // as long long, so 5000000000 is refused before the narrowing to int below.
            if (!sound || value["pours"].get<long long>() < 1 ||
                value["pours"].get<long long>() > kMaxLevel ||
                !std::isfinite(value["seconds"].get<double>()) || value["seconds"].get<double>() < 0 ||
                value["seconds"].get<double>() > kMaxSeconds) {
                problem = "bad entry \"" + key + "\"";
                break;
            }
            read[level] = {value["pours"].get<int>(), value["seconds"].get<double>()};
        }
    }
    if (!problem.empty()) {
        engine::Log::Warning("personal bests: " + path().string() + ": " + problem +
                             "; kept aside, the bests start empty");
        store::KeepAside(path());
        return;
    }
    bests_ = std::move(read);
}

bool PersonalBests::Write() const {
    json levels = json::object();
    // Rounding touches the file only: 65.4321 is written as 65.43 while the map keeps the full
    // value.
    for (const auto& [level, best] : bests_)
        levels[std::to_string(level)] = {{"pours", best.pours},
                                         {"seconds", std::round(best.seconds * 100) / 100}};
    return store::WriteFileAtomic(path(), json{{"levels", levels}}.dump());
}

std::optional<LevelBest> PersonalBests::Best(int level) const {
    auto it = bests_.find(level);
    if (it == bests_.end()) return std::nullopt;
    return it->second;
}

bool PersonalBests::Record(int level, int pours, double seconds) {
    if (level < 1 || level > kMaxLevel || pours < 1 || !std::isfinite(seconds) || seconds < 0) return false;
    // Load refuses a whole file over one time above this limit, so a longer time is clamped before
    // it is stored.
    seconds = std::min(seconds, kMaxSeconds);
    // emplace leaves an existing entry alone, and the two figures are then compared separately: 14
    // pours in 65 s followed by 12 pours in 70 s gives 12 pours and 65 s. A tie is no improvement.
    auto [it, fresh] = bests_.emplace(level, LevelBest{pours, seconds});
    bool improved = fresh;
    if (!fresh) {
        if (pours < it->second.pours) {
            it->second.pours = pours;
            improved = true;
        }
        if (seconds < it->second.seconds) {
            it->second.seconds = seconds;
            improved = true;
        }
    }
    if (improved) Write();
    return improved;
}

std::string BestPoursText(const LevelBest& best) {
    return "Best: " + std::to_string(best.pours) + (best.pours == 1 ? " pour" : " pours");
}

std::string BestTimeText(const LevelBest& best) {
    // Rounding before the split carries into the minutes: 59.6 becomes 60 and shows as "1:00", not
    // "0:60".
    const int total = static_cast<int>(std::lround(best.seconds));
    const int s = total % 60;
    return "Best time: " + std::to_string(total / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace decant::levels
