#pragma once

// The level catalogue in a compact text form, made from levels.json at build time for the browser page
// (a phone downloads it): the levels a play reads and nothing else (no stored solutions or difficulty
// figures). The loader reads it wherever it reads a catalogue; the same rules then apply to the levels.
//
//   decant-levels 1
//   colours 9CCC65FF F5F5F5FF ...                 the palette; a colour is its index, one base-36 digit
//   <filled to win> <bottle>;<bottle>;... <level name to the end of the line>
//
// A bottle is its layer count (0-4) and its four colours, bottom first ("4aabb"); a name other than the
// usual one ("Empty" for a bottle with no layer, "bottle_<slot>" else) follows after "=".

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/LevelData.h"

namespace decant::levels {

struct LoadError;

inline constexpr std::string_view kCompactCatalogueHeader = "decant-levels 1\n";

// True for a text in the compact form (it starts with its header line).
bool IsCompactCatalogue(std::string_view text);

// The compact form of `levels`, or no value (and *why) when a level cannot be written in it: a palette of
// more than 36 colours, or a bottle name or a level name that a line cannot hold.
std::optional<std::string> WriteCompactCatalogue(const std::vector<common::Level>& levels, std::string* why);

// The levels of a compact text; a fault is one error naming the line ("/line/3") and what was expected.
std::variant<std::vector<common::Level>, LoadError> ReadCompactCatalogue(std::string_view text,
                                                                         std::string_view fileName);

}  // namespace decant::levels
