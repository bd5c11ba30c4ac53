/*
 * Turns generator settings into a level candidate without a screen. SettingsProblem explains
 * settings that cannot be dealt; Generate does not call it, so checking first is up to the caller.
 * The constructor builds the authoring scene in the session's own World and keeps a pointer to its
 * LevelCreator. Generate copies the settings into that creator, starts or repeats its work, and
 * steps frames until nothing is pending or the game-time limit passes.
 */
#include "app/AuthoringSession.h"

#include <algorithm>

#include "app/RunSeed.h"
#include "platform/engine/Log.h"

namespace decant::app {

std::optional<std::string> SettingsProblem(const GeneratorSettings& s, int largestBottleCount) {
    const int dealt = s.twoRuns + s.threeRuns + s.fourRuns;
    const std::string budget =
        std::to_string(s.twoRuns) + "/" + std::to_string(s.threeRuns) + "/" + std::to_string(s.fourRuns);
    if (s.colours < 1) return "a level needs at least 1 colour";
    // Four-run bottles are kept first, then three-run ones, and two-run ones take what is left.
    // For 4 colours and a budget of 1/2/3, which deals 6, four is 3, three is min(2, 1) = 1, and
    // the suggestion is 0/1/3.
    if (dealt != s.colours) {
        // Keep the hardest part of the budget the author asked for and fill or trim the two-run bottles.
        const int four = std::min(s.fourRuns, s.colours);
        const int three = std::min(s.threeRuns, s.colours - four);
        const std::string fits = std::to_string(s.colours - four - three) + "/" + std::to_string(three) +
                                 "/" + std::to_string(four);
        return "the budget " + budget + " deals " + std::to_string(dealt) + " coloured bottles, but " +
               std::to_string(s.colours) + " colours fill exactly " + std::to_string(s.colours) +
               ": make it add up to " + std::to_string(s.colours) + ", e.g. --budget " + fits;
    }
    const int extra = s.level >= levels::kFirstLevelWithExtraSlot ? 1 : 0;
    // The extra slot takes one place of the largest layout. With room for 14 and the extra slot,
    // most is 13: 12 colours allow exactly 13 bottles, while 13 colours would need 14 and get the
    // "none" hint.
    const int most = largestBottleCount - extra;
    if (s.bottles <= s.colours || s.bottles > most) {
        return std::to_string(s.bottles) + " bottles for " + std::to_string(s.colours) +
               " colours: a level needs at least one empty bottle and at most " + std::to_string(most) +
               " bottles" +
               (extra ? " (the layouts hold " + std::to_string(largestBottleCount) + " with the extra slot)"
                      : std::string()) +
               ", so --bottles from " + std::to_string(s.colours + 1) + " to " + std::to_string(most) +
               (s.colours + 1 > most ? " (none: use fewer colours)" : "");
    }
    return std::nullopt;
}

AuthoringSession::AuthoringSession(levels::GameData data, std::uint64_t seed) : data_(std::move(data)) {
    SceneContext context;
    context.data = &data_;
    // The scene builder holds a pointer to data_, not a copy of the data, so data_ must stay in
    // place as long as the scene can be loaded.
    world_.RegisterScene(kAuthoringScene, [context](engine::World& w) { BuildAuthoringScene(w, context); });
    // Seeding comes before loading, so anything random drawn while the scene is built already
    // follows the seed.
    SeedRun(world_, seed);
    world_.LoadSceneNow(kAuthoringScene);
    creator_ = world_.FindObjectOfType<levels::LevelCreator>();
}

bool AuthoringSession::Generate(const GeneratorSettings& s) {
    if (creator_ == nullptr) return false;
    levels::LevelCreator& lc = *creator_;
    lc.Levels = s.level;
    lc.CountColor = s.colours;
    lc.BottleCount = s.bottles;
    lc.twoSegments = s.twoRuns;
    lc.ThreeSegments = s.threeRuns;
    lc.FourSegments = s.fourRuns;
    // The settings are in place before this first frame because the start-up pass reads them; a
    // second call must ask for the regeneration itself.
    if (!started_) {
        started_ = true;
        world_.Frame(kStep);  // Start: the generator's start-up pass
    } else {
        lc.RegenBottles();
    }
    const double until = world_.time().time + kSettleLimitSeconds;
    while (lc.pendingRegenerations() > 0 && world_.time().time < until)
        world_.Frame(kStep);
    if (lc.pendingRegenerations() > 0) {
        engine::Log::Error("levels: the generator was still regenerating after " +
                           std::to_string(static_cast<int>(kSettleLimitSeconds)) + " s of game time");
        return false;
    }
    // Nothing pending does not yet mean success, so the creator is asked whether it holds a
    // candidate.
    return lc.hasCandidate();
}

}  // namespace decant::app
