#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/LevelData.h"

namespace decant::levels {

// The shop items the player chose, as the preference store names them by index.
class ShopChoice {
  public:
    // `logPrefix` starts each warning (the tutorial's say "tutorial: ").
    explicit ShopChoice(std::string logPrefix = {}) : prefix_(std::move(logPrefix)) {}

    // The item of `list` that preference `key` names (0 when not stored); nothing for an empty list. An
    // index outside the list gives the first item and a warning, once per bad value, not for every bottle.
    const common::TubeBack* Item(const std::vector<common::TubeBack>& list, const char* key,
                                 const char* what);

  private:
    std::string prefix_;
    std::vector<std::string> logged_;  // "key=value" of the bad values already told
};

}  // namespace decant::levels
