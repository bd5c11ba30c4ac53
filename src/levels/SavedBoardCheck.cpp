/*
 * Judges a restored board against the level's set-up and finishes bottles whose completion was cut
 * off. The check rests on conservation: pouring moves liquid about, so the layers of each colour
 * must total the same on both boards, wherever they now stand. Load runs the check first and
 * completes bottles only on a board that passed.
 */
#include "levels/SavedBoardCheck.h"

#include <cstdint>
#include <map>
#include <sstream>

#include "core/Board.h"

namespace decant::levels {

using common::kBottleCapacity;
using common::LiquidKey;

namespace {

using State = SaveLoadData::BottleState;
using LayerCount = std::map<std::uint32_t, int>;  // liquid colour -> layers

// The loop is bounded by the capacity as well as the count, so a count that is too large cannot
// read past the layers.
LayerCount Layers(std::span<const State> board) {
    LayerCount count;
    for (const State& b : board)
        for (int k = 0; k < b.bottle.count && k < kBottleCapacity; ++k)
            ++count[LiquidKey(b.bottle.layers[static_cast<std::size_t>(k)])];
    return count;
}

// Pads to six digits, so 0xFF becomes "0000FF".
std::string Hex(std::uint32_t key) {
    std::ostringstream s;
    s << std::hex << std::uppercase;
    s.width(6);
    s.fill('0');
    s << key;
    return s.str();
}

}  // namespace

bool SortedBottle(const State& bottle) {
    return bottle.bottle.count == kBottleCapacity && core::LayersAgree(bottle.bottle);
}

std::optional<std::string> CheckSavedBoard(std::span<const State> setUp, std::span<const State> restored) {
    for (std::size_t i = 0; i < restored.size(); ++i) {
        const State& b = restored[i];
        if (b.bottle.count < 0 || b.bottle.count > kBottleCapacity)
            return "bottle " + std::to_string(i) + " holds " + std::to_string(b.bottle.count) + " layers";
        if (b.bottle.full && !SortedBottle(b))
            return "bottle " + std::to_string(i) +
                   " is marked full but does not hold four layers of one colour";
    }
    const LayerCount want = Layers(setUp), got = Layers(restored);
    if (want != got) {
        for (const auto& [key, n] : want) {
            const auto it = got.find(key);
            const int have = it == got.end() ? 0 : it->second;
            if (have != n)
                return "colour " + Hex(key) + " has " + std::to_string(have) + " layers, the level has " +
                       std::to_string(n);
        }
        // Reached only when every set-up colour matched, so the difference must be a colour the
        // level lacks.
        for (const auto& [key, n] : got)
            if (!want.count(key)) return "colour " + Hex(key) + " is not in the level";
    }
    return std::nullopt;
}

// Returns the indices of the bottles this call completed, which Load adds to its applied flags.
// Bottles already full are skipped and not reported.
std::vector<std::size_t> CompleteSortedBottles(std::span<State> board) {
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < board.size(); ++i) {
        State& b = board[i];
        if (b.bottle.full || b.bottle.placeholder || !SortedBottle(b)) continue;
        // The completion step that the kill cut off: the one play runs (it corks and reveals).
        if (core::Complete(b.bottle) == core::Completion::Completed) marked.push_back(i);
    }
    return marked;
}

}  // namespace decant::levels
