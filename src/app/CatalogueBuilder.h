#pragma once

// The shipped catalogue, made by the generator from one fixed seed: a plan per level number (colours,
// bottles, the budget of two-, three- and four-run bottles, and which of a few solvable candidates to keep),
// each candidate proven by the exact solver and stored with its solution and difficulty figure.
//
// The curve: a few colours on the first levels, growing to 14 colours (with 2 empty bottles) by level 100,
// in cycles of five levels that end with a hard level followed by an easier breathing level, with a peak
// every 25 levels (the hardest of six candidates). Hidden levels
// (every fourth from 12) are never hard slots, and every first move on them keeps the level solvable.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/AuthoringSession.h"
#include "common/LevelData.h"
#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"

namespace decant::app {

inline constexpr std::uint64_t kCatalogueSeed = 20261229;
inline constexpr int kCatalogueLength = 770;
inline constexpr int kMaxColours = 14;
inline constexpr int kEmptyBottles = 2;
inline constexpr int kMaxHiddenColours = kMaxColours - 2;  // a hidden level is kept below the largest boards

enum class LevelRole { Breathing, Normal, Rising, Hard };

struct LevelPlan {
    LevelRole role = LevelRole::Normal;
    GeneratorSettings settings;
    int candidates = 1;       // solvable candidates compared
    bool pickHardest = true;  // of those, keep the one the solver worked hardest on (else the easiest)
};

LevelPlan PlanFor(int levelNumber);

// A level of a pack beyond the plan's: its own generator settings and seed, so it is made again alike
// whatever comes before it.
struct RecipeLevel {
    GeneratorSettings settings;  // settings.level is the level number it gets
    std::uint64_t seed = 0;
    int candidates = 1;
    bool pickHardest = true;
};

struct CatalogueOptions {
    std::uint64_t seed = kCatalogueSeed;
    int length = kCatalogueLength;                 // the levels of the plan, made first
    std::int64_t maxStatesPerCandidate = 400'000;  // a candidate that needs more is set aside as too hard
    std::vector<RecipeLevel> further;              // made after them, numbered on from length + 1
};

// Generator attempts per level before the builder gives up on it.
inline constexpr int kCandidateAttempts = 400;

// Of the first `candidates` candidates the solver proves (in the catalogue order, within maxStates) out of
// at most `attempts`, the one it worked hardest on (or the easiest), with its solution and difficulty
// stored; a level at a hidden number must also keep every first move solvable. Nothing when none is proven.
std::optional<common::Level> PickCandidate(AuthoringSession& session, const GeneratorSettings& settings,
                                           int candidates, bool pickHardest, std::int64_t maxStates,
                                           int attempts = kCandidateAttempts);

// Builds the catalogue through the authoring scene. data supplies the palette (its levels are not read).
// progress, when set, is told each level as it is stored. Answers an empty list when a level could not be
// made.
std::vector<common::Level> BuildCatalogue(
    const levels::GameData& data, const CatalogueOptions& options = {},
    const std::function<void(const common::Level&, int)>& progress = {});

// Whether every first move of a hidden level keeps it solvable. At the start every layer but the top one is
// hidden, so every first pour moves exactly one layer into an empty bottle. The catalogue's order by
// default: its answers within the cap chose the shipped levels.
bool EveryFirstMoveKeepsItSolvable(const common::Level& level, std::int64_t maxStates,
                                   levels::SearchOrder order = levels::SearchOrder::Catalogue);

// What the catalogue stores with a level, both found in the catalogue's order: the solution as level number
// levelNumber is played (hidden layers and all), and the difficulty figure of its board with every layer in
// view, the figure candidates are chosen by. `open`, when given, is that board's search already made. Either
// is left out when its search finds no solution within maxStates.
void StoreSolution(common::Level& level, int levelNumber, std::int64_t maxStates,
                   const levels::SolveResult* open = nullptr);

}  // namespace decant::app
