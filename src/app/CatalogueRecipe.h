#pragma once

// A pack's recipe: the levels of the fixed plan it starts with and the further levels it adds, each with
// its generator settings and seed, so `decant levels build-catalogue --recipe FILE` makes the pack again
// byte for byte (the format is in docs/levels.md).

#include <string_view>
#include <variant>

#include "app/CatalogueBuilder.h"
#include "levels/DataLoader.h"

namespace decant::app {

// The builder's options from a recipe's text; a refusal names the file, the JSON path and what was expected.
// largestBottleCount is the layouts' (the bottles of every further level must have one).
std::variant<CatalogueOptions, levels::LoadError> ParseCatalogueRecipe(std::string_view text,
                                                                       std::string_view fileName,
                                                                       int largestBottleCount);

}  // namespace decant::app
