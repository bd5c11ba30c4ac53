#pragma once

// The authoring scene run headless: a World of its own with the authoring scene loaded, stepped at a fixed
// step, so the generator's regenerations (0.2 s of game time after a failure) run as they would on screen.
// The `decant levels` authoring commands and the catalogue builder drive the generator through it.

#include <cstdint>
#include <optional>
#include <string>

#include "app/Scenes.h"
#include "levels/DataLoader.h"
#include "levels/LevelCreator.h"
#include "platform/engine/World.h"

namespace decant::app {

// What the generator is asked for: the level number, colours, bottles (coloured and empty) and the budget
// of coloured bottles with two, three and four runs.
struct GeneratorSettings {
    int level = 1;
    int colours = 0;
    int bottles = 0;
    int twoRuns = 0;
    int threeRuns = 0;
    int fourRuns = 0;
};

// Why the generator could not deal these settings into a level, with what would fit; nothing when it can.
// Each coloured bottle takes one entry of the budget, so the budget adds up to the colours; at least one
// bottle stays empty; the bottles (with the extra slot from level 7 on) must have a layout among
// largestBottleCount.
std::optional<std::string> SettingsProblem(const GeneratorSettings& settings, int largestBottleCount);

class AuthoringSession {
  public:
    static constexpr double kStep = engine::kFixedStep;
    // Game time after which a candidate still being regenerated counts as not made.
    static constexpr double kSettleLimitSeconds = 120;

    // Loads the authoring scene with the data's palette and a copy of its catalogue. The World's random
    // source and the shuffle service are seeded from seed.
    AuthoringSession(levels::GameData data, std::uint64_t seed);

    levels::LevelCreator& creator() { return *creator_; }
    common::GameLevelSettings& catalogue() { return *creator_->GameLevelSettings; }
    engine::World& world() { return world_; }

    // Gives the generator its settings and makes a candidate: the scene's first frame runs the generator's
    // start-up pass, later calls regenerate; then frames run until no regeneration is pending. Answers
    // whether a candidate stands at the end.
    bool Generate(const GeneratorSettings& settings);
    const common::Level& candidate() const { return creator_->game_levels; }

  private:
    levels::GameData data_;  // outlives the World, whose scene reads it
    engine::World world_;
    levels::LevelCreator* creator_ = nullptr;
    bool started_ = false;
};

}  // namespace decant::app
