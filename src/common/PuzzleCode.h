#pragma once

// The puzzle code: a short text that carries a starting board (its bottles in order, their layers, the fill
// target and whether the lower layers play hidden), for a person to read aloud, type or paste into a link.
// The format is in docs/puzzle-codes.md. Encoding and decoding are exact: a decoded board is the encoded one.

#include <string>
#include <string_view>
#include <variant>

#include "common/LevelData.h"

namespace decant::common {

inline constexpr int kPuzzleCodeVersion = 1;
inline constexpr int kPuzzleCodeMaxBottles = 17;  // the largest layout's 16 and the extra slot

struct Puzzle {
    Level level;  // named "Puzzle", bottles named as the authoring tool names them
    bool hidden = false;
};

// The code of a board, or why it has none (a colour outside the code's palette, too many bottles).
std::variant<std::string, std::string> EncodePuzzle(const Level& level, bool hidden);
// The same, answering the code alone; an empty string when the board has no code.
std::string PuzzleCodeOf(const Level& level, bool hidden);

// The board a code holds, or the one-line reason it holds none ("unknown version 7", "checksum does not
// match", ...). Case, hyphens and spaces are ignored; O reads as 0 and I or L as 1.
std::variant<Puzzle, std::string> DecodePuzzle(std::string_view code);

// The code's liquid colours, in the order their indices are written.
const std::vector<Color>& PuzzleCodePalette();

}  // namespace decant::common
