/*
 * Runs the level tools of the command line: a dispatcher parses the arguments and hands them to a
 * subcommand that checks, solves, generates, recolours, extends, rebuilds or compacts levels.
 * Those that change a catalogue load the game data first, edit the levels in memory through a
 * session or the builder, and touch the file only as their last step. VerifyLevel is the shared
 * judge: it counts layers, searches for a solution and has ReplaySolution play it under the game's
 * own rules. Results go to out and problems to err. The codes returned here are 0 for success, 2
 * for bad arguments or input that does not load, and 1 for work refused after that.
 */
#include "app/LevelsCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <variant>

#include "app/AuthoringSession.h"
#include "app/CatalogueBuilder.h"
#include "app/CatalogueRecipe.h"
#include "app/LevelsCli.h"
#include "app/RunSeed.h"
#include "levels/CompactCatalogue.h"
#include "levels/DataLoader.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::app {

namespace {

using namespace cli;
using common::Bottle;
using common::kBottleCapacity;
using common::Level;
using common::Move;

// Masks the key to 24 bits and pads it to six digits, so 0xFF prints as "0000FF". The mask is also
// what bounds the text: six digits and the terminator fit the eight bytes of buf.
std::string Hex(std::uint32_t key) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", key & 0xFFFFFFu);
    return buf;
}

using cli::LevelsOptions;
using Options = cli::LevelsOptions;

// [SECTION] Subcommands

int Verify(const Options& o, std::ostream& out, std::ostream& err) {
    // Stays empty without --catalogue, which leaves the choice of file to the loader.
    std::optional<std::filesystem::path> catalogue;
    if (o.catalogue) catalogue = *o.catalogue;
    // The content rules are checked below, level by level, so that every broken level is reported.
    auto loaded = levels::LoadGameData(DataDir(o), catalogue, false);
    if (auto* e = std::get_if<levels::LoadError>(&loaded)) {
        err << e->ToString() << '\n';
        return 2;
    }
    const auto& game_levels = std::get<levels::GameData>(loaded).levels.game_levels;
    levels::SolveOptions options;
    // The limit holds for each level's search, not for the whole run.
    options.maxStates = o.maxStates;

    char line[160];
    std::snprintf(line, sizeof line, "%6s %7s %7s %8s %8s %10s %10s %9s  %s\n", "level", "colours", "bottles",
                  "solvable", "solution", "states", "stored", "ms", "result");
    out << line;
    int failed = 0;
    double totalMs = 0;
    std::int64_t totalStates = 0;
    std::vector<std::string> problems;
    // Level numbers start at 1 while the list starts at 0. The number matters beyond the printout:
    // VerifyLevel decides from it whether the level is played hidden.
    for (std::size_t i = 0; i < game_levels.size(); ++i) {
        const LevelCheck c = VerifyLevel(game_levels[i], static_cast<int>(i) + 1, options, !o.open);
        totalMs += c.milliseconds;
        totalStates += c.statesExplored;
        const auto& stored = game_levels[i].difficulty;
        // A level without a stored difficulty shows "-" in that column. The temporary string
        // behind c_str() lives until the end of this whole statement, so the pointer is still
        // valid while snprintf reads it.
        std::snprintf(line, sizeof line, "%6d %7d %7d %8s %8zu %10lld %10s %9.3f  %s\n", c.levelNumber,
                      c.colours, c.bottles, levels::SolveStatusName(c.status), c.solution.size(),
                      static_cast<long long>(c.statesExplored),
                      stored ? std::to_string(stored->statesExplored).c_str() : "-", c.milliseconds,
                      c.ok() ? "ok" : "FAIL");
        out << line;
        if (!c.ok()) {
            // Counts levels, not reasons: a level with two failures adds 1 here and two lines to
            // problems. Those lines are held back until the table is finished, so they do not
            // break up its rows.
            ++failed;
            for (const std::string& f : c.failures)
                problems.push_back("level " + std::to_string(c.levelNumber) + ": " + f);
        }
    }
    for (const std::string& p : problems)
        err << p << '\n';
    std::snprintf(line, sizeof line, "%zu levels, %d failed, %lld states, %.3f ms\n", game_levels.size(),
                  failed, static_cast<long long>(totalStates), totalMs);
    out << line;
    // Two figures of one level that need not agree: say which is which.
    out << "solution, states: this search's, in the solver's fast order; stored: the states of the level's "
           "difficulty in the catalogue, found in the catalogue order by build-catalogue or save\n";
    return failed == 0 ? 0 : 1;
}

// Solves one level and reports the search. With --level the level comes from a catalogue, parsed
// alone without the rest of the data folder; without it a single level object is read from in
// until its end. Only a solvable level gives 0: a search that ran out of states gives 1, just like
// a proven dead end.
int SolveOne(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    Level level;
    int levelNumber = 0;
    if (o.level) {
        const std::filesystem::path file =
            o.catalogue ? std::filesystem::path(*o.catalogue) : DataDir(o) / "levels.json";
        std::ifstream f(file, std::ios::binary);
        if (!f) {
            err << file.string() << ": /: expected a readable file\n";
            return 2;
        }
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto parsed = levels::ParseLevelCatalogue(text, file.filename().string());
        if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
            err << e->ToString() << '\n';
            return 2;
        }
        const auto& list = std::get<common::GameLevelSettings>(parsed).game_levels;
        // Checked before the list is indexed: with 700 levels, --level 700 reads index 699 and
        // --level 701 is refused here.
        if (*o.level > static_cast<int>(list.size())) {
            err << "decant levels: --level " << *o.level << " is beyond the " << list.size() << " levels of "
                << file.string() << '\n';
            return 2;
        }
        levelNumber = *o.level;
        level = list[static_cast<std::size_t>(levelNumber - 1)];
    } else {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = levels::ParseLevel(text, "stdin");
        if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
            err << e->ToString() << '\n';
            return 2;
        }
        level = std::get<Level>(parsed);
    }

    levels::SolveOptions options;
    options.maxStates = o.maxStates;
    const auto start = std::chrono::steady_clock::now();
    // A level read from in keeps number 0 and so is solved as an open one. The hidden rule hangs
    // on the level's place in the catalogue, which such a level does not have.
    const bool hidden = levelNumber > 0 && common::IsHiddenLevelNumber(levelNumber);
    const levels::SolveResult r = levels::Solve(levels::BoardFromLevel(level, hidden), options);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (o.json) {
        out << "{\"level\": " << levelNumber << ", \"solvable\": \"" << levels::SolveStatusName(r.status)
            << "\", \"solutionLength\": " << r.solution.size() << ", \"statesExplored\": " << r.statesExplored
            << ", \"solution\": " << SolutionText(r.solution) << "}\n";
    } else {
        char line[160];
        std::snprintf(line, sizeof line, "solvable: %s\nmoves: %zu\nstates explored: %lld\nms: %.3f\n",
                      levels::SolveStatusName(r.status), r.solution.size(),
                      static_cast<long long>(r.statesExplored), ms);
        out << line;
        if (r.status == levels::SolveStatus::Solvable)
            out << "solution: " << SolutionText(r.solution) << '\n';
    }
    return r.status == levels::SolveStatus::Solvable ? 0 : 1;
}

// [SECTION] Authoring: the generator of the authoring scene, run headless

std::uint64_t SeedOf(const Options& o) {
    if (o.seed) return *o.seed;
    // No seed given: one from the clock, printed so the author can make the same level again.
    return ClockSeed();
}

// All four options are required together, since each feeds GeneratorSettings or names the level to
// be made, and GenerateOrSave dereferences them without asking again. The seed and the candidate
// options may be left out.
bool NeedGeneratorOptions(const Options& o, std::ostream& err) {
    if (o.level && o.colours && o.bottles && o.budget) return true;
    err << "decant levels: "
        << "expected --level N --colors C --bottles B --budget 2RUNS/3RUNS/4RUNS\n";
    return false;
}

// Shared by generate and save, which take the same path up to the printout: settings are checked,
// a level is made, verified and given its solution. Generate then stops with the result of the
// checks as its code, while save goes on to put the level into the catalogue, and only when the
// checks passed. A save with --from makes nothing and is handled elsewhere.
int GenerateOrSave(const Options& o, bool save, std::ostream& out, std::ostream& err) {
    if (save && o.from) return SaveFromFile(o, out, err);
    if (!NeedGeneratorOptions(o, err)) return 2;
    if (save && !o.catalogue) {
        err << "decant levels: save needs --catalogue FILE\n";
        return 2;
    }
    std::optional<levels::GameData> data = LoadData(o, err);
    if (!data) return 2;
    const std::uint64_t seed = SeedOf(o);
    const GeneratorSettings settings{*o.level,       *o.colours,     *o.bottles,
                                     (*o.budget)[0], (*o.budget)[1], (*o.budget)[2]};
    // The layouts of the data folder set the limit on bottles, which is why the data must be
    // loaded before the settings can be judged.
    if (auto problem = SettingsProblem(settings, data->layouts.LargestBottleCount())) {
        err << "decant levels: " << *problem << '\n';
        return 2;
    }
    // Must stand before the session starts generating and stay in scope to the end: its destructor
    // ends the quiet on every return path below.
    cli::QuietInfo quiet(err, o.verbose);
    AuthoringSession session(*data, seed);
    Level level;
    // Either option alone leads here. With only --keep a single solvable candidate is asked for,
    // so there is nothing to choose between; with only --candidates the hardest is kept.
    if (o.candidates || o.keepHardest) {
        const int k = o.candidates.value_or(1);
        auto best = PickCandidate(session, settings, k, o.keepHardest.value_or(true), o.maxStates);
        if (!best) {
            err << "decant levels: no solvable candidate in " << kCandidateAttempts << " attempts\n";
            return 1;
        }
        level = *best;
    } else {
        if (!session.Generate(settings)) {
            err << "decant levels: the generator made no level (see the log above)\n";
            return 1;
        }
        level = session.candidate();
    }
    levels::SolveOptions options;
    options.maxStates = o.maxStates;
    options.order =
        levels::SearchOrder::Catalogue;  // the solution and difficulty are stored, as the builder's
    const LevelCheck c = VerifyLevel(level, *o.level, options);
    // Done before the level is printed or saved, so that both carry the solution. A level that was
    // not proven solvable gets none here, and its failures are reported further down.
    if (c.status == levels::SolveStatus::Solvable) StoreSolution(level, *o.level, o.maxStates);
    if (o.json && !save) {
        // The seed beside the level's own members: the loader reads past it, so the text saves as it is.
        std::string text = LevelJson(level);
        // The seed goes in right after the first line break, behind the opening line of the
        // object, so it becomes the first member. Its own trailing comma is needed because the
        // other members follow it.
        text.insert(text.find('\n') + 1, "      \"seed\": " + std::to_string(seed) + ",\n");
        out << text;
    } else {
        char line[200];
        std::snprintf(
            line, sizeof line,
            "seed %llu, level %d: %d colours, %d bottles, budget %d/%d/%d; solvable: %s, moves: %zu, "
            "states explored: %lld\n",
            static_cast<unsigned long long>(seed), *o.level, c.colours, c.bottles, (*o.budget)[0],
            (*o.budget)[1], (*o.budget)[2], levels::SolveStatusName(c.status), c.solution.size(),
            static_cast<long long>(c.statesExplored));
        out << line;
        if (!save) out << LevelJson(level);
    }
    for (const std::string& f : c.failures)
        err << "level " << *o.level << ": " << f << '\n';
    // Generate has already printed the level by now, even a failing one, so the author can look at
    // it; only the code tells the two apart.
    if (!save) return c.ok() ? 0 : 1;
    if (!c.ok()) {
        err << "decant levels: a level that fails its checks is not saved\n";
        return 1;
    }
    // The local level is handed back to the creator because it is the one that was picked and
    // given its solution. SaveLevel then changes the session's catalogue in memory only; the file
    // is written by WriteChecked below.
    session.creator().game_levels = level;
    if (!session.creator().SaveLevel()) {
        err << "decant levels: level " << *o.level << " cannot be saved into the "
            << session.catalogue().game_levels.size() << " levels of " << *o.catalogue << '\n';
        return 1;
    }
    return WriteChecked(session.catalogue().game_levels, *data, *o.catalogue, out, err);
}

// Repaints one colour throughout the catalogue in memory, then compares it with the loaded one to
// find the levels that changed and verifies just those. One broken level stops the whole repaint
// before anything is written, so the file never holds half of it.
int Recolor(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.words.size() != 2 || !o.catalogue) {
        err << "decant levels: recolor expects FROM TO (colours as RRGGBBAA) and --catalogue FILE\n";
        return 2;
    }
    std::optional<engine::Color> from = engine::Color::FromHex(o.words[0]);
    std::optional<engine::Color> to = engine::Color::FromHex(o.words[1]);
    if (!from || !to) {
        err << "decant levels: recolor expects colours as RRGGBBAA (eight hex digits), got \"" << o.words[0]
            << "\" and \"" << o.words[1] << "\"\n";
        return 2;
    }
    std::optional<levels::GameData> data = LoadData(o, err);
    if (!data) return 2;
    // The seed is a plain 0 because nothing is generated here; the session serves only to edit the
    // catalogue.
    AuthoringSession session(*data, 0);
    session.creator().ColorChange = *from;
    session.creator().ColorToChange = *to;
    const int changed = session.creator().SetUpColor();
    out << changed << " layers repainted\n";
    // A colour found nowhere counts as a failure, so a mistyped FROM does not pass for a finished
    // repaint.
    if (changed == 0) {
        err << "decant levels: no layer of " << o.words[0] << " in " << *o.catalogue << "; nothing written\n";
        return 1;
    }
    // A repainted level must still hold every colour four times: the new colour may already be in it.
    const auto& before = data->levels.game_levels;
    const auto& after = session.catalogue().game_levels;
    // Both lists are walked by the same index, which relies on the repaint leaving the levels and
    // their bottles in place and changing colours only. Example: a level with four red and four
    // blue layers, repainted from red to blue, holds eight blue ones; VerifyLevel reports the
    // colour as appearing 8 times and the command ends with 1.
    for (std::size_t i = 0; i < after.size(); ++i) {
        bool touched = false;
        for (std::size_t b = 0; b < after[i].numberOfBottlesOnlevel.size() && !touched; ++b)
            touched = after[i].numberOfBottlesOnlevel[b].bottleColors !=
                      before[i].numberOfBottlesOnlevel[b].bottleColors;
        if (!touched) continue;
        const LevelCheck c = VerifyLevel(after[i], static_cast<int>(i) + 1);
        if (!c.ok()) {
            err << "level " << i + 1 << ": " << c.failures.front() << '\n'
                << "decant levels: the repaint would break level " << i + 1 << "; nothing written\n";
            return 1;
        }
    }
    return WriteChecked(after, *data, *o.catalogue, out, err);
}

// Copies a fixed range of levels inside the session's catalogue. SetUp refuses a catalogue that is
// too short, and then nothing is written.
int Extend(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.catalogue) {
        err << "decant levels: extend needs --catalogue FILE\n";
        return 2;
    }
    std::optional<levels::GameData> data = LoadData(o, err);
    if (!data) return 2;
    AuthoringSession session(*data, 0);
    if (!session.creator().SetUp()) {
        err << "decant levels: extend copies levels 602 to 670 over 702 to 770 and needs at least 701 "
               "levels; "
            << *o.catalogue << " has " << data->levels.game_levels.size() << "\n";
        return 1;
    }
    return WriteChecked(session.catalogue().game_levels, *data, *o.catalogue, out, err);
}

// Builds a whole catalogue from the built-in plans and, with --recipe, the further levels of a
// pack. The old catalogue is not loaded as game data, since it is about to be replaced; it is read
// only to count its levels, so that a shorter build does not overwrite it unasked.
int BuildCatalogueCommand(const Options& o, std::ostream& out, std::ostream& err) {
    std::optional<levels::GameData> data = LoadDataWithoutCatalogue(o, err);
    if (!data) return 2;
    CatalogueOptions options;
    if (o.recipe) {
        std::string why;
        const auto text = store::ReadFile(*o.recipe, &why);
        if (!text) {
            err << *o.recipe << ": /: expected a readable file (" << why << ")\n";
            return 2;
        }
        auto parsed = ParseCatalogueRecipe(*text, *o.recipe, data->layouts.LargestBottleCount());
        if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
            err << e->ToString() << '\n';
            return 2;
        }
        options = std::get<CatalogueOptions>(parsed);
    }
    // Comes after the recipe because the recipe replaces options as a whole; in this order a
    // --seed on the command line wins over it.
    if (o.seed) options.seed = *o.seed;
    const std::filesystem::path file = CatalogueFile(o);
    // The planned levels and the recipe's further ones together. If the build makes 700 and the
    // file holds 770, the command stops and asks for a recipe for levels 701 to 770; an equal or
    // smaller file is replaced without a question.
    const std::size_t making = static_cast<std::size_t>(options.length) + options.further.size();
    // A pack of more levels than the build makes would silently lose the rest: only on request.
    std::error_code ec;
    if (!o.dropLevels && std::filesystem::exists(file, ec)) {
        // The reader's refusal is caught in a string first, so it can be printed together with the
        // hint about --drop-levels.
        std::ostringstream why;
        const auto existing = cli::ReadCatalogue(file, why);
        if (!existing) {
            err << why.str() << "decant levels: " << file.string()
                << " cannot be read to count its levels; --drop-levels writes over it anyway\n";
            return 1;
        }
        if (existing->size() > making) {
            err << "decant levels: " << file.string() << " holds " << existing->size()
                << " levels and the build makes " << making << "; give a --recipe for levels " << making + 1
                << " to " << existing->size() << ", or --drop-levels to drop them\n";
            return 1;
        }
    }
    // The generator's own lines ("Range = ", "--------") run to tens of thousands here; only problems show.
    cli::QuietInfo quiet(err, o.verbose);
    char line[160];
    std::snprintf(line, sizeof line, "%6s %7s %7s %8s %8s %10s\n", "level", "colours", "bottles", "budget",
                  "solution", "states");
    out << line;
    // The callback prints a row for the level it is given. Its number n starts at 1: up to
    // options.length the settings come from PlanFor, after that from the recipe. With a length of
    // 100, level 101 takes further[0], hence the extra - 1.
    const auto levels = BuildCatalogue(*data, options, [&](const Level& level, int n) {
        const int colours = level.Numberofbottles_FilledToWin;
        const GeneratorSettings settings =
            n <= options.length ? PlanFor(n).settings
                                : options.further[static_cast<std::size_t>(n - options.length - 1)].settings;
        char budget[32];
        std::snprintf(budget, sizeof budget, "%d/%d/%d", settings.twoRuns, settings.threeRuns,
                      settings.fourRuns);
        std::snprintf(line, sizeof line, "%6d %7d %7zu %8s %8d %10lld\n", n, colours,
                      level.numberOfBottlesOnlevel.size(), budget,
                      level.difficulty ? level.difficulty->solutionLength : 0,
                      static_cast<long long>(level.difficulty ? level.difficulty->statesExplored : 0));
        out << line;
    });
    // An empty result is the builder's sign of failure, so it must not reach WriteChecked as a
    // catalogue.
    if (levels.empty()) {
        err << "decant levels: the catalogue could not be built (see the log above)\n";
        return 1;
    }
    return WriteChecked(levels, *data, file, out, err);
}

}  // namespace

// Plays the moves on two boards side by side, the game's own and the solver's, and compares them
// after every pour, so a difference between the two sets of rules shows at the move that causes
// it. Answers nothing when all agree and the game counts the level as won, otherwise the first
// fault found. An empty list of moves goes straight to the win check.
std::optional<std::string> ReplaySolution(const Level& level, const std::vector<Move>& moves, bool hidden) {
    core::Board board = common::BoardOf(level, hidden);
    levels::ColourCodes codes;
    // Both boards start from the same position. The codes filled in here are used again for each
    // comparison, so that a colour keeps the same code from start to end.
    levels::SolverBoard expected = levels::BoardFromCore(board, nullptr, &codes);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move m = moves[i];
        // Named only for a fault: a whole catalogue is replayed at every verify.
        const auto which = [&] {
            // Moves are counted from 1 for the reader, while the bottles keep their indexes from
            // 0: the third move, from bottle 0 to 5, reads "move 3 [0, 5]".
            return "move " + std::to_string(i + 1) + " [" + std::to_string(m.from) + ", " +
                   std::to_string(m.to) + "]";
        };
        const int want = levels::Pour(expected, m.from, m.to);
        const core::Pour made = core::MakePour(board, m.from, m.to);
        if (!made) return which() + " is not allowed";
        if (made.layers != want) {
            return which() + " pours " + std::to_string(made.layers) + " layers where the solver pours " +
                   std::to_string(want);
        }
        // A pour changes its two bottles only, in either rule: those two are compared.
        for (const int i : {m.from, m.to}) {
            // Here i is a bottle and hides the outer i, the move. The lambda above captured the
            // outer one, so its text still names the right move.
            const auto at = static_cast<std::size_t>(i);
            levels::SolverBottle layers;
            levels::SolverHidden part;
            // The game's bottle is turned into the solver's form before comparing, as the two
            // boards store layers differently. The hidden part is worked out and compared only
            // when the solver's board has one.
            levels::CodeBottle(board.bottles[at], codes, layers, expected.hidden.empty() ? nullptr : &part);
            if (layers != expected.bottles[at] ||
                (!expected.hidden.empty() && !(part == expected.hidden[at])))
                return which() + " leaves another board than the solver's";
        }
    }
    // Moves that are all allowed can still stop short of the goal, so the end position is tested
    // on the game's board, by the game's rule.
    if (!core::IsWon(board)) {
        return "the moves end with " + std::to_string(board.bottlesCounted) + " full bottles of the " +
               std::to_string(level.Numberofbottles_FilledToWin) + " needed";
    }
    return std::nullopt;
}

// Collects every failure instead of stopping at the first, so one run shows all that is wrong with
// a level; the search runs even after a failed count. The levelNumber decides, together with
// hiddenRules, whether the level is treated as hidden. The level itself is not changed.
LevelCheck VerifyLevel(const Level& level, int levelNumber, const levels::SolveOptions& options,
                       bool hiddenRules) {
    LevelCheck c;
    c.levelNumber = levelNumber;
    c.bottles = static_cast<int>(level.numberOfBottlesOnlevel.size());

    std::vector<std::pair<std::uint32_t, int>> counts;  // a few colours: a flat list beats a map here
    for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
        const Bottle& bottle = level.numberOfBottlesOnlevel[b];
        const int n = common::LiquidLayers(bottle);
        // Only a full bottle can be complete, so an empty or partly filled one is ruled out at
        // once. In a full one each layer is compared with the one below: A A A A stays true, A A B
        // B turns false at the third layer.
        bool same = n == kBottleCapacity;
        std::uint32_t below = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t key = common::LiquidKey(bottle.bottleColors[static_cast<std::size_t>(i)]);
            auto it =
                std::find_if(counts.begin(), counts.end(), [key](const auto& e) { return e.first == key; });
            // The iterator must be taken from insert, since growing the vector can make the old
            // ones invalid. The new entry starts at 0 and is raised by the next line like any
            // other.
            if (it == counts.end()) it = counts.insert(counts.end(), {key, 0});
            ++it->second;
            if (i > 0 && key != below) same = false;
            below = key;
        }
        if (same) c.failures.push_back("bottle " + std::to_string(b) + " is complete at the start");
    }
    // Sorting by key gives the failures below a fixed order that does not depend on how the
    // bottles are arranged.
    std::sort(counts.begin(), counts.end());
    c.colours = static_cast<int>(counts.size());
    for (const auto& [key, count] : counts) {
        if (count != kBottleCapacity) {
            c.failures.push_back("colour " + Hex(key) + " appears " + std::to_string(count) +
                                 " times, not 4");
        }
    }
    // With four layers to a colour, each colour can fill one bottle, so a goal above the number of
    // colours is out of reach. A lower goal is accepted.
    if (level.Numberofbottles_FilledToWin > c.colours) {
        c.failures.push_back("Numberofbottles_FilledToWin is " +
                             std::to_string(level.Numberofbottles_FilledToWin) + " but the level has " +
                             std::to_string(c.colours) + " colours");
    }

    const bool hidden = hiddenRules && common::IsHiddenLevelNumber(levelNumber);
    if (hidden && c.colours > kMaxHiddenColours) {
        c.failures.push_back("a hidden level has " + std::to_string(c.colours) + " colours, at most " +
                             std::to_string(kMaxHiddenColours) + " are allowed");
    }
    const auto start = std::chrono::steady_clock::now();
    const levels::SolveResult r = levels::Solve(levels::BoardFromLevel(level, hidden), options);
    // The extra check on hidden levels runs only once the level is known to be solvable, with the
    // same limit and search order. Its time is part of milliseconds, but statesExplored counts the
    // main search alone, so the two figures of a hidden level do not cover the same work.
    if (hidden && r.status == levels::SolveStatus::Solvable &&
        !EveryFirstMoveKeepsItSolvable(level, options.maxStates, options.order)) {
        c.failures.push_back("a first move of the hidden level leaves it unsolvable");
    }
    c.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.status = r.status;
    c.statesExplored = r.statesExplored;
    c.solution = r.solution;

    // Running out of states is a failure too, worded apart from a proven dead end because a higher
    // limit may still settle it. The replay comes last in the chain, as only a solvable level has
    // a solution to play.
    if (r.status == levels::SolveStatus::Unsolvable) {
        c.failures.push_back("cannot be solved with its " + std::to_string(c.bottles) + " bottles");
    } else if (r.status == levels::SolveStatus::GaveUp) {
        c.failures.push_back("not proven solvable within " + std::to_string(options.maxStates) + " states");
    } else if (auto problem = ReplaySolution(level, r.solution, hidden)) {
        c.failures.push_back("the solver's solution does not replay: " + *problem);
    }
    // Independent of the search above: a stored solution is replayed even when this search gave
    // up, and a level without one is not faulted for it.
    if (level.solution) {
        if (auto problem = ReplaySolution(level, *level.solution, hidden)) {
            c.failures.push_back("the stored solution does not replay: " + *problem);
        }
    }
    return c;
}

namespace {

// The catalogue in its compact form for the browser page, checked as the game will read it: the data folder
// is loaded with every rule, the compact text is read back and must give the same levels (less their stored
// solutions and figures), and the rules between the files must hold with them.
int Compact(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.words.size() != 1) {
        err << "decant levels: compact needs the file to write\n";
        return 2;
    }
    std::optional<std::filesystem::path> catalogue;
    if (o.catalogue) catalogue = *o.catalogue;
    auto loaded = levels::LoadGameData(DataDir(o), catalogue);
    if (auto* e = std::get_if<levels::LoadError>(&loaded)) {
        err << e->ToString() << '\n';
        return 2;
    }
    levels::GameData data = std::get<levels::GameData>(std::move(loaded));
    // A copy without solutions and figures, which the compact form leaves out. The comparison
    // below needs both sides stripped alike, or every level with a stored solution would count as
    // different.
    std::vector<Level> plain = data.levels.game_levels;
    for (Level& level : plain) {
        level.solution.reset();
        level.difficulty.reset();
    }
    std::string why;
    std::optional<std::string> text = levels::WriteCompactCatalogue(plain, &why);
    if (!text) {
        err << "decant levels: the catalogue has no compact form: " << why << '\n';
        return 1;
    }
    auto back = levels::ParseLevelCatalogue(*text, levels::kCompactLevelsFile);
    if (auto* e = std::get_if<levels::LoadError>(&back)) {
        err << "decant levels: the compact form does not read back: " << e->ToString() << '\n';
        return 1;
    }
    // The levels just read back take the place of the loaded ones, so the consistency check below
    // judges what the browser page will get and not the original.
    data.levels = std::get<common::GameLevelSettings>(std::move(back));
    // Both sides are compared as catalogue text, so any difference in a member that the writer
    // puts out is caught.
    if (levels::WriteLevelCatalogue(data.levels.game_levels) != levels::WriteLevelCatalogue(plain)) {
        err << "decant levels: the compact form reads back as other levels\n";
        return 1;
    }
    if (auto e = levels::CheckConsistency(data, levels::kCompactLevelsFile)) {
        err << e->ToString() << '\n';
        return 1;
    }
    std::string error;
    // Reached only after every check has passed, so a refused catalogue leaves an existing output
    // file as it was.
    if (!store::WriteFileAtomic(o.words[0], *text, &error)) {
        err << "decant levels: " << error << '\n';
        return 1;
    }
    out << o.words[0] << ": " << plain.size() << " levels, " << text->size() << " bytes\n";
    return 0;
}

}  // namespace

// Picks the subcommand by args[0] once all the options are parsed, so a bad option is reported
// before an unknown subcommand. The streams are passed in rather than taken from the console, and
// tools is handed on to show alone.
int RunLevelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err, const LevelsTools& tools) {
    if (args.empty()) {
        cli::LevelsUsage(err);
        return 2;
    }
    // Must come before the parser, which takes args[0] for a subcommand. Help that was asked for
    // goes to out with code 0; usage shown because of a mistake goes to err with code 2.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        cli::LevelsUsage(out);
        return 0;
    }
    const std::optional<Options> o = cli::ParseLevelsOptions(args, err);
    // The parser has already written its line about the bad argument, so only the usage is added.
    if (!o) {
        cli::LevelsUsage(err);
        return 2;
    }
    if (o->help) {
        cli::LevelsUsage(out);
        return 0;
    }
    if (args[0] == "verify") return Verify(*o, out, err);
    if (args[0] == "solve") return SolveOne(*o, in, out, err);
    if (args[0] == "generate") return GenerateOrSave(*o, false, out, err);
    if (args[0] == "save") return GenerateOrSave(*o, true, out, err);
    if (args[0] == "show") return ShowLevel(*o, tools, out, err);
    if (args[0] == "diff") return DiffCatalogues(*o, out, err);
    if (args[0] == "recolor") return Recolor(*o, out, err);
    if (args[0] == "extend") return Extend(*o, out, err);
    if (args[0] == "build-catalogue") return BuildCatalogueCommand(*o, out, err);
    if (args[0] == "compact") return Compact(*o, out, err);
    err << "decant levels: unknown subcommand \"" << args[0] << "\"\n";
    cli::LevelsUsage(err);
    return 2;
}

// For callers without tools of their own: show then gets an empty set.
int RunLevelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    return RunLevelsCommand(args, in, out, err, {});
}

// Ties in to the standard input, from which solve reads its level when no --level is given.
int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunLevelsCommand(args, std::cin, out, err);
}

}  // namespace decant::app
