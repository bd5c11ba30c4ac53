/*
 * Turns level numbers into generator settings, then runs the generator and the exact solver until
 * each number has a level. PlanFor derives colours, bottles and run budget from the number alone;
 * PickCandidate generates with such settings, drops what the solver does not prove and keeps the
 * hardest or easiest of the rest; BuildCatalogue saves the picks in order through one session's
 * creator. The planned levels share that session, so a change to one level's settings or to the
 * order of calls may change the levels after it.
 */
#include "app/CatalogueBuilder.h"

#include <algorithm>
#include <cmath>

#include "levels/ExactSolver.h"
#include "platform/engine/Log.h"

namespace decant::app {

namespace {

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// The colours of the curve for a level: 2 on level 1, 3 on level 2, then up to 14 by level 100.
int CurveColours(int n) {
    if (n <= 1) return 2;
    // Level 51 gives 11 * 49 / 98 = 5.5, which lround takes away from zero to 6, so 9 colours.
    // Level 2 gives 3 and level 100 gives 14, which meets the constant used beyond it.
    if (n <= 100) return 3 + Round(11.0 * (n - 2) / 98.0);
    return kMaxColours;
}

LevelRole RoleFor(int n) {
    if (n <= 3) return LevelRole::Rising;  // the first levels are all at the curve, with gentle budgets
    switch (n % 5) {
        case 4:
            return LevelRole::Hard;
        case 0:
            return LevelRole::Breathing;
        case 3:
            return LevelRole::Rising;
        default:
            return LevelRole::Normal;
    }
}

}  // namespace

LevelPlan PlanFor(int n) {
    LevelPlan plan;
    const bool hidden = common::IsHiddenLevelNumber(n);
    LevelRole role = RoleFor(n);
    // A hidden number that falls on a hard or rising slot becomes a normal level; a breathing one
    // keeps its role.
    if (hidden && role != LevelRole::Breathing) role = LevelRole::Normal;
    plan.role = role;

    const int curve = CurveColours(n);
    // Beyond level 100 the boards stay large; a slow wave of 40 levels keeps the normal ones varied.
    const int wave = n > 100 ? ((n / 8) % 5 == 2 ? 1 : 0) : 0;
    int colours = curve;
    double hardness = 0;
    switch (role) {
        case LevelRole::Breathing:
            // Past level 100 the cut runs from 4 to 6: at 110, 11 % 3 is 2, so 14 - 6 = 8 colours,
            // while at 120 the remainder is 0 and 10 are left.
            colours = std::max(2, curve - (n > 100 ? 4 + (n / 10) % 3 : 2));
            hardness = 0;
            break;
        case LevelRole::Normal:
            // At level 141, 141 / 8 is 17 and 17 % 5 is 2, so the wave takes one more colour: 14 -
            // 1 - 1 = 12. At 146 the quotient is 18, the wave is 0 and 13 remain.
            colours = std::max(2, curve - 1 - wave);
            hardness = 0.35;
            break;
        case LevelRole::Rising:
            colours = curve;
            hardness = 0.6;
            break;
        case LevelRole::Hard:
            colours = curve;
            hardness = 1.0;
            break;
    }
    if (hidden) colours = std::min(colours, kMaxHiddenColours);
    // The first levels teach the pour: their hard slots ramp in over the first sixty levels.
    hardness *= std::min(1.0, 0.3 + n / 60.0);

    // Four-run bottles are taken first, three-run ones from what is left, and two-run ones get the
    // remainder, so the three counts add up to `colours` and none goes below zero. Level 9 is hard
    // with 4 colours and hardness 0.45: 0.9 rounds to 1 four-run bottle and 1.45 to 1 three-run
    // bottle, which leaves 2 two-run ones.
    int four = std::min(colours, Round(colours * 0.5 * hardness));
    int three = std::min(colours - four, Round(colours * (0.25 + 0.25 * hardness)));
    if (n <= 2) four = three = 0;
    plan.settings = {n, colours, colours + kEmptyBottles, colours - four - three, three, four};

    if (role == LevelRole::Hard) {
        plan.candidates = n % 25 == 24 ? 6 : 3;  // a peak every 25 levels
        plan.pickHardest = true;
    } else if (role == LevelRole::Breathing || hidden) {
        plan.candidates = 2;
        plan.pickHardest = false;
    }
    return plan;
}

bool EveryFirstMoveKeepsItSolvable(const common::Level& level, std::int64_t maxStates,
                                   levels::SearchOrder order) {
    // Played hidden, a first pour moves the top layer alone.
    const core::Board start = common::BoardOf(level, true);
    levels::SolveOptions options;
    options.maxStates = maxStates;
    options.order = order;
    const levels::SolverBoard coded = levels::BoardFromCore(start);
    std::vector<levels::SolverBoard> after;
    const int n = static_cast<int>(start.bottles.size());
    for (int from = 0; from < n; ++from) {
        if (levels::IsComplete(coded.bottles[static_cast<std::size_t>(from)])) continue;
        for (int to = 0; to < n; ++to) {
            if (start.bottles[static_cast<std::size_t>(to)].count != 0) continue;
            core::Board board = start;
            if (!core::MakePour(board, from, to)) continue;
            after.push_back(levels::BoardFromCore(board));
            break;  // the empty bottles are interchangeable
        }
    }
    // Each board in `after` is one first pour already made. Any answer but Solvable counts as no,
    // so a level that could not be proven is refused as well.
    return levels::SolveEach(after, options) == levels::SolveStatus::Solvable;
}

void StoreSolution(common::Level& level, int levelNumber, std::int64_t maxStates,
                   const levels::SolveResult* open) {
    levels::SolveOptions options;
    options.maxStates = maxStates;
    options.order = levels::SearchOrder::Catalogue;
    levels::SolveResult mine;
    if (!open) {
        mine = levels::Solve(levels::BoardFromLevel(level), options);
        open = &mine;
    }
    const bool hidden = common::IsHiddenLevelNumber(levelNumber);
    // At a number that is not hidden, one search serves for both the solution and the difficulty.
    // A hidden level needs its own, because covered layers change how much a pour moves.
    const levels::SolveResult played =
        hidden ? levels::Solve(levels::BoardFromLevel(level, true), options) : *open;
    // Cleared first, so that a search without a solution cannot leave the figures of an earlier
    // call on the level.
    level.solution.reset();
    level.difficulty.reset();
    if (played.status == levels::SolveStatus::Solvable) level.solution = played.solution;
    if (open->status == levels::SolveStatus::Solvable)
        level.difficulty = common::Difficulty{static_cast<int>(open->solution.size()), open->statesExplored};
}

std::optional<common::Level> PickCandidate(AuthoringSession& session, const GeneratorSettings& settings,
                                           int candidates, bool pickHardest, std::int64_t maxStates,
                                           int attempts) {
    levels::SolveOptions solve;
    solve.maxStates = maxStates;
    // The shipped levels, their solutions and difficulty figures come from this order: another would make
    // another catalogue.
    solve.order = levels::SearchOrder::Catalogue;
    const bool hidden = common::IsHiddenLevelNumber(settings.level);
    std::optional<common::Level> best;
    std::int64_t bestStates = 0;
    int found = 0;
    // An attempt is used up even when Generate fails or the level is refused. If the attempts run
    // out early, the best of the fewer candidates found is still returned.
    for (int attempt = 0; attempt < attempts && found < candidates; ++attempt) {
        if (!session.Generate(settings)) continue;
        common::Level level = session.candidate();
        const levels::SolveResult r = levels::Solve(levels::BoardFromLevel(level), solve);
        if (r.status != levels::SolveStatus::Solvable) continue;
        if (hidden && !EveryFirstMoveKeepsItSolvable(level, maxStates)) continue;
        StoreSolution(level, settings.level, maxStates, &r);
        if (!level.solution) continue;  // a hidden level must be won as the game plays it
        ++found;
        // The comparison is strict, so the first of equals stays: with 900, 1500 and 1500 states,
        // the hardest pick is the second candidate. The states are those of the search with every
        // layer in view, for hidden levels too.
        const bool better =
            !best || (pickHardest ? r.statesExplored > bestStates : r.statesExplored < bestStates);
        if (better) {
            best = std::move(level);
            bestStates = r.statesExplored;
        }
    }
    return best;
}

std::vector<common::Level> BuildCatalogue(const levels::GameData& data, const CatalogueOptions& options,
                                          const std::function<void(const common::Level&, int)>& progress) {
    levels::GameData palette;
    palette.settings = data.settings;
    AuthoringSession session(palette, options.seed);
    session.catalogue().game_levels.clear();
    auto store = [&](const common::Level& level, int n) {
        session.creator().game_levels = level;
        session.creator().Levels = n;
        if (!session.creator().SaveLevel()) return false;
        if (progress) progress(session.catalogue().game_levels.back(), n);
        return true;
    };
    // One number without a level gives up the whole catalogue, including the levels already saved,
    // so the result has no gaps in its numbering.
    auto none = [](int n) {
        engine::Log::Error("levels: no solvable candidate for level " + std::to_string(n) + " in " +
                           std::to_string(kCandidateAttempts) + " attempts");
        return std::vector<common::Level>{};
    };
    for (int n = 1; n <= options.length; ++n) {
        const LevelPlan plan = PlanFor(n);
        auto best = PickCandidate(session, plan.settings, plan.candidates, plan.pickHardest,
                                  options.maxStatesPerCandidate);
        if (!best) return none(n);
        if (!store(*best, n)) return {};
    }
    for (const RecipeLevel& r : options.further) {
        // A session of its own: the level depends on its seed alone.
        AuthoringSession own(palette, r.seed);
        auto best =
            PickCandidate(own, r.settings, r.candidates, r.pickHardest, options.maxStatesPerCandidate);
        if (!best) return none(r.settings.level);
        // Only the candidate comes from the level's own session; it is saved through the shared
        // one, whose catalogue is the result.
        if (!store(*best, r.settings.level)) return {};
    }
    return session.catalogue().game_levels;
}

}  // namespace decant::app
