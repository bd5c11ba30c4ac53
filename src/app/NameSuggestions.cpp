/*
 * Ranks the names in a World by how few edits separate them from the one asked for. ClosestNames
 * lowers both names, measures them with Distance, drops those beyond a limit that grows with the
 * length of the asked name, and returns the rest from an ordered set, closest first.
 */
#include "app/NameSuggestions.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/engine/UI.h"

namespace decant::app {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits (insert, remove, replace) from a to b.
std::size_t Distance(const std::string& a, const std::string& b) {
    // One row of the edit table is enough: after round i, row[j] is the number of edits from the
    // first i letters of a to the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which the loop has already overwritten by the
        // time it is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> ClosestNames(const engine::World& world, std::string_view name, bool uiOnly,
                                      std::size_t most) {
    const std::string asked = Lower(name);
    if (asked.empty()) return {};
    // A name a third rewritten is still a likely meaning; beyond that it is noise.
    const std::size_t limit = std::max<std::size_t>(2, asked.size() / 3);
    // Pairs sort by distance and then by name, so ties come out in a fixed order whatever the
    // order of the objects.
    std::set<std::pair<std::size_t, std::string>> ranked;
    std::set<std::string> seen;
    for (const auto& object : world.objects()) {
        if (!object || object->name().empty() || !seen.insert(object->name()).second) continue;
        if (uiOnly && !object->GetComponent<engine::UIRect>()) continue;
        const std::string candidate = Lower(object->name());
        std::size_t d = Distance(asked, candidate);
        // Containment either way caps the distance at 1, so "play" finds "PlayButton" despite six
        // edits; an exact match keeps 0 and stays ahead.
        if (candidate.find(asked) != std::string::npos || asked.find(candidate) != std::string::npos)
            d = std::min<std::size_t>(d, 1);
        if (d <= limit) ranked.insert({d, object->name()});
    }
    std::vector<std::string> out;
    for (const auto& [d, n] : ranked) {
        if (out.size() == most) break;
        out.push_back(n);
    }
    return out;
}

}  // namespace decant::app
