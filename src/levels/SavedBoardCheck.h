#pragma once

// Whether a saved board is one that play can produce, checked before any of it is applied; and the
// completion step that a kill between a pour's return and its completion can cut off.

#include <optional>
#include <span>
#include <string>

#include "levels/SaveLoadData.h"

namespace decant::levels {

// Why `restored` (the board a save would produce) cannot come from play on the level whose set-up is
// `setUp`; no value when it can. It can when every colour has as many layers as the set-up gives it and
// every bottle marked full holds four layers of one colour (so no more bottles are full than there are
// colours).
std::optional<std::string> CheckSavedBoard(std::span<const SaveLoadData::BottleState> setUp,
                                           std::span<const SaveLoadData::BottleState> restored);

// A bottle holding four layers of one colour (what the completion step corks).
bool SortedBottle(const SaveLoadData::BottleState& bottle);

// Marks every sorted bottle that is not yet full as full, as its completion step would have (a hidden
// bottle is revealed). Answers the indices it marked.
std::vector<std::size_t> CompleteSortedBottles(std::span<SaveLoadData::BottleState> board);

}  // namespace decant::levels
