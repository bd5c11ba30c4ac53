#pragma once

// The data folder the game ships with (settings, layouts, the level catalogue), loaded once per test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "levels/DataLoader.h"

namespace decant::testsupport {

// Empty, and the test failed, when the shipped data does not load.
inline const levels::GameData& ShippedData() {
    static const levels::GameData shipped = [] {
        auto loaded = levels::LoadGameData(std::filesystem::path(DECANT_SOURCE_DIR) / "data");
        if (auto* error = std::get_if<levels::LoadError>(&loaded)) {
            ADD_FAILURE() << error->ToString();
            return levels::GameData{};
        }
        return std::get<levels::GameData>(std::move(loaded));
    }();
    return shipped;
}

}  // namespace decant::testsupport
