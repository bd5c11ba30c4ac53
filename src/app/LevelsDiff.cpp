// `decant levels diff A B`: the levels one catalogue adds, removes and changes against another.

#include <ostream>

#include "app/LevelsCli.h"

namespace decant::app::cli {

namespace {

// Compares what a player would pour: the fill target, the number of bottles and each bottle's
// layers from the bottom up. Bottles are matched by position, so the same bottles in another order
// count as a change, while a level whose name alone differs counts as the same.
bool SameSetUp(const common::Level& a, const common::Level& b) {
    if (a.Numberofbottles_FilledToWin != b.Numberofbottles_FilledToWin ||
        a.numberOfBottlesOnlevel.size() != b.numberOfBottlesOnlevel.size())
        return false;
    for (std::size_t i = 0; i < a.numberOfBottlesOnlevel.size(); ++i) {
        const common::Bottle &x = a.numberOfBottlesOnlevel[i], &y = b.numberOfBottlesOnlevel[i];
        // Equal layer counts come first, so the loop reads only layers both bottles have and
        // colours stored above the liquid make no difference.
        const int n = common::LiquidLayers(x);
        if (n != common::LiquidLayers(y)) return false;
        for (int k = 0; k < n; ++k)
            if (common::LiquidKey(x.bottleColors[static_cast<std::size_t>(k)]) !=
                common::LiquidKey(y.bottleColors[static_cast<std::size_t>(k)]))
                return false;
    }
    return true;
}

// Gives for example "12 pours/340 states", so an absent difficulty still reads well on either side
// of the arrow.
std::string States(const std::optional<common::Difficulty>& d) {
    if (!d) return "none";
    return std::to_string(d->solutionLength) + " pours/" + std::to_string(d->statesExplored) + " states";
}

// "level 5" or "levels 5-9 (5 levels)".
std::string Span(int first, int last) {
    // Both ends belong to the span: 5 to 9 is 9 - 5 + 1 = 5 levels.
    if (first == last) return "level " + std::to_string(first);
    return "levels " + std::to_string(first) + "-" + std::to_string(last) + " (" +
           std::to_string(last - first + 1) + " levels)";
}

}  // namespace

// Exits like the diff tool: 0 when the catalogues match, 1 when they differ, 2 when the arguments
// are wrong or a catalogue cannot be read.
int DiffCatalogues(const LevelsOptions& o, std::ostream& out, std::ostream& err) {
    if (o.words.size() != 2) {
        err << "decant levels: diff expects two catalogue files, e.g. diff data/levels.json pack.json\n";
        return 2;
    }
    const auto a = ReadCatalogue(o.words[0], err);
    if (!a) return 2;
    const auto b = ReadCatalogue(o.words[1], err);
    if (!b) return 2;
    // Levels are paired by number, so one inserted at the front shows up as changes all along plus
    // one added at the end. The variable shares its name with a namespace; `common::Level` still
    // compiles because a name before `::` is looked up only among namespaces, types and templates.
    const std::size_t common = std::min(a->size(), b->size());
    int changed = 0;
    for (std::size_t i = 0; i < common; ++i) {
        const common::Level &x = (*a)[i], &y = (*b)[i];
        std::vector<std::string> what;
        if (!SameSetUp(x, y)) what.push_back("set-up");
        if (x.solution != y.solution) what.push_back("solution");
        // Presence is compared first: past that test, a difficulty in x means there is one in y,
        // so both can be read.
        const bool sameDifficulty =
            x.difficulty.has_value() == y.difficulty.has_value() &&
            (!x.difficulty || (x.difficulty->solutionLength == y.difficulty->solutionLength &&
                               x.difficulty->statesExplored == y.difficulty->statesExplored));
        if (!sameDifficulty)
            what.push_back("difficulty " + States(x.difficulty) + " -> " + States(y.difficulty));
        if (what.empty()) continue;
        ++changed;
        out << "changed: level " << i + 1 << ":";
        for (std::size_t k = 0; k < what.size(); ++k)
            out << (k == 0 ? " " : ", ") << what[k];
        out << '\n';
    }
    // At most one of the two is above zero: with 10 levels against 12, common is 10, added is 2
    // and removed is 0.
    const int added = static_cast<int>(b->size() - common), removed = static_cast<int>(a->size() - common);
    if (added > 0)
        out << "added: " << Span(static_cast<int>(common) + 1, static_cast<int>(b->size())) << '\n';
    if (removed > 0)
        out << "removed: " << Span(static_cast<int>(common) + 1, static_cast<int>(a->size())) << '\n';
    out << o.words[0] << " (" << a->size() << " levels) -> " << o.words[1] << " (" << b->size()
        << " levels): " << added << " added, " << removed << " removed, " << changed << " changed, "
        << static_cast<int>(common) - changed << " the same\n";
    return added + removed + changed == 0 ? 0 : 1;
}

}  // namespace decant::app::cli
