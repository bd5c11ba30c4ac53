// `decant levels save --from FILE`: a hand-made level object, or a puzzle code, stored in a catalogue, once
// the loader's rules and the level rules pass and the solver has proven it, with the solver's solution and
// difficulty.

#include <ostream>
#include <variant>

#include "app/AuthoringSession.h"
#include "app/CatalogueBuilder.h"
#include "app/LevelsCli.h"
#include "app/LevelsCommand.h"
#include "common/PuzzleCode.h"
#include "platform/store/AtomicFile.h"

namespace decant::app::cli {

// Every check comes before the write at the end, so a refused level leaves the catalogue alone.
// Exit code 2 stands for bad arguments or input that cannot be read, 1 for a level that was read
// but cannot be saved.
int SaveFromFile(const LevelsOptions& o, std::ostream& out, std::ostream& err) {
    if (!o.catalogue) {
        err << "decant levels: save needs --catalogue FILE\n";
        return 2;
    }
    // Refused rather than ignored, so nobody believes that a seed or a bottle count shaped the
    // saved level.
    if (o.colours || o.bottles || o.budget || o.seed || o.candidates || o.keepHardest) {
        err << "decant levels: save --from takes the level as it is; the generator's options do not apply\n";
        return 2;
    }
    std::optional<levels::GameData> data = LoadData(o, err);
    if (!data) return 2;
    std::string why;
    const auto text = store::ReadFile(*o.from, &why);
    if (!text) {
        err << *o.from << ": /: expected a readable file holding one level object (" << why << ")\n";
        return 2;
    }
    std::optional<common::Puzzle> puzzle;
    // The first character that is not white space decides the format: `{` means a level object,
    // anything else a puzzle code. A blank file has no such character and goes to ParseLevel,
    // which then answers for it.
    const std::size_t first = text->find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (*text)[first] != '{') {
        // Not a JSON object: the file holds a puzzle code.
        const std::size_t last = text->find_last_not_of(" \t\r\n");
        // White space at both ends, such as the newline an editor adds, is cut off before
        // decoding. `last` is always found here, because `first` already found a character.
        auto decoded = common::DecodePuzzle(std::string_view(*text).substr(first, last - first + 1));
        // The variant holds either the puzzle or the reason it could not be decoded; this `why`
        // hides the outer one.
        if (auto* why = std::get_if<std::string>(&decoded)) {
            err << *o.from << ": puzzle code: " << *why << '\n';
            return 2;
        }
        puzzle = std::get<common::Puzzle>(std::move(decoded));
    }
    common::Level level;
    if (puzzle) {
        level = puzzle->level;
    } else {
        auto parsed = levels::ParseLevel(*text, *o.from);
        if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
            err << e->ToString() << '\n';
            return 2;
        }
        level = std::get<common::Level>(std::move(parsed));
    }
    const int length = static_cast<int>(data->levels.game_levels.size());
    // Without --level the new level goes after the last one. In a catalogue of 40, number 41
    // appends, 40 replaces the last level, and 42 is refused because it would leave a gap.
    const int n = o.level.value_or(length + 1);
    if (n > length + 1) {
        err << "decant levels: level " << n << " cannot be saved into the " << length << " levels of "
            << *o.catalogue << ": expected 1 to " << length + 1 << '\n';
        return 1;
    }
    if (auto problem = levels::CheckLevelContent(level)) {
        // An empty path means that the problem concerns the whole level, shown as "/".
        err << *o.from << ": " << (problem->first.empty() ? "/" : problem->first) << ": " << problem->second
            << '\n';
        return 1;
    }
    levels::SolveOptions options;
    options.maxStates = o.maxStates;
    options.order =
        levels::SearchOrder::Catalogue;  // the solution and difficulty are stored, as the builder's
    // The number matters as well as the level: it decides whether VerifyLevel plays the level
    // hidden, so the same level can pass at one number and fail at another.
    const LevelCheck c = VerifyLevel(level, n, options);
    for (const std::string& f : c.failures)
        err << "level " << n << ": " << f << '\n';
    if (!c.ok()) {
        err << "decant levels: a level that fails its checks is not saved\n";
        return 1;
    }
    // Hiddenness follows from the level number alone and has no place in the stored level, so a
    // code that disagrees with its number is reported but still saved.
    if (puzzle && puzzle->hidden != common::IsHiddenLevelNumber(n))
        out << "level " << n << ": the code's hidden lower layers are not kept: the catalogue plays level "
            << n << (puzzle->hidden ? " open" : " hidden") << " by its number\n";
    // Stored as the builder stores its levels: a hidden level's solution as the game plays it.
    StoreSolution(level, n, o.maxStates);
    // StoreSolution's outcome is read from these two fields. Both must be filled before the
    // summary below dereferences them.
    if (!level.solution || !level.difficulty) {
        err << "level " << n << ": not solved within " << o.maxStates << " states\n"
            << "decant levels: a level that fails its checks is not saved\n";
        return 1;
    }
    out << "level " << n << ": " << c.colours << " colours, " << c.bottles << " bottles; solution "
        << level.solution->size() << " pours; difficulty " << level.difficulty->solutionLength << " pours, "
        << level.difficulty->statesExplored << " states explored (catalogue order)\n";
    // The change is made in a copy, so `data` still holds the catalogue as loaded when
    // WriteChecked receives both. The summary is printed before this point because `level` is
    // moved from below.
    std::vector<common::Level> levels = data->levels.game_levels;
    if (n == length + 1) {
        levels.push_back(std::move(level));
    } else {
        levels[static_cast<std::size_t>(n - 1)] = std::move(level);
    }
    return WriteChecked(levels, *data, *o.catalogue, out, err);
}

}  // namespace decant::app::cli
