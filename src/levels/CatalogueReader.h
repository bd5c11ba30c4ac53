#pragma once

// A quick reader for level catalogues in the shape the game writes them (levels.json), for start-up and the
// level tools: one pass over the text, no document tree. It accepts only what the full reader of
// DataLoader.h would accept with the same result; anything else (a member it does not know, an escape in a
// text, a byte above ASCII, a number with a fraction, a repeated member, a value out of range, bad JSON)
// makes it answer no value, and the caller reads the text with the full reader, which names the fault.

#include <optional>
#include <string_view>
#include <vector>

#include "common/LevelData.h"

namespace decant::levels {

std::optional<std::vector<common::Level>> ReadLevelCatalogueQuickly(std::string_view text);

}  // namespace decant::levels
