#pragma once

// A puzzle code checked before it is played: it decodes (known version, checksum), its board keeps the level
// loader's rules, and the exact solver wins it within the game's search cap.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/PuzzleCode.h"

namespace decant::levels {

inline constexpr std::int64_t kPuzzleSearchCap = 200'000;

// The puzzle, or the one check that failed, in one line.
std::variant<common::Puzzle, std::string> CheckPuzzleCode(std::string_view code);

}  // namespace decant::levels
