/*
 * Reads a JSON recipe into the options that BuildCatalogue takes: the seed, the number of planned
 * levels and a list of further levels with settings of their own. The text is checked from the top
 * down, and the first problem ends the parse with a LoadError that names the file and the place,
 * so a caller gets either complete options or one error. Absent optional members take defaults,
 * while unknown ones are refused.
 */
#include "app/CatalogueRecipe.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "app/LevelsCli.h"

namespace decant::app {

using nlohmann::json;

std::variant<CatalogueOptions, levels::LoadError> ParseCatalogueRecipe(std::string_view text,
                                                                       std::string_view fileName,
                                                                       int largestBottleCount) {
    const std::string file(fileName);
    auto fail = [&](const std::string& path, const std::string& what) {
        return levels::LoadError{file, path, what};
    };
    // With exceptions turned off, a syntax error comes back as a discarded value, which is
    // reported like a wrong top-level type.
    const json recipe = json::parse(text, nullptr, false);
    if (recipe.is_discarded() || !recipe.is_object()) return fail("/", "expected a JSON object");
    // An unknown name is an error because a misspelt optional member would otherwise pass
    // unnoticed and leave its default in force.
    for (const auto& [key, value] : recipe.items())
        if (key != "seed" && key != "planned_levels" && key != "levels")
            return fail("/" + key, "expected only \"seed\", \"planned_levels\" and \"levels\"");

    // A whole number from lo to hi at member `name` of `o`, or the default when absent.
    auto whole = [&](const json& o, const std::string& where, const char* name, std::int64_t lo,
                     std::int64_t hi, std::int64_t fallback,
                     std::int64_t& out) -> std::optional<levels::LoadError> {
        auto it = o.find(name);
        if (it == o.end()) {
            out = fallback;
            // A fallback below the lower bound marks the member as required: "colors" passes -1
            // with a bound of 1, so its absence is an error, while an absent "candidates" becomes
            // 1.
            if (fallback < lo) return fail(where + "/" + name, "expected the member");
            return std::nullopt;
        }
        // Only numbers written as integers pass; 3.0 and "3" are both refused.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > 1ULL << 62) ||
            it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi)
            return fail(where + "/" + name,
                        "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = it->get<std::int64_t>();
        return std::nullopt;
    };
    constexpr std::int64_t kMaxSeed = std::numeric_limits<std::int64_t>::max();
    // maxStatesPerCandidate is not a recipe member, so it keeps the default from CatalogueOptions.
    CatalogueOptions options;
    std::int64_t n = 0;
    if (auto e = whole(recipe, "", "seed", 0, kMaxSeed, static_cast<std::int64_t>(kCatalogueSeed), n))
        return *e;
    options.seed = static_cast<std::uint64_t>(n);
    if (auto e = whole(recipe, "", "planned_levels", 0, kCatalogueLength, kCatalogueLength, n)) return *e;
    options.length = static_cast<int>(n);

    auto levels = recipe.find("levels");
    if (levels == recipe.end()) return options;
    if (!levels->is_array()) return fail("/levels", "expected an array of level recipes");
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& l = (*levels)[i];
        const std::string where = "/levels/" + std::to_string(i);
        // A level's number follows from its place in the array and is not read from the recipe:
        // with 10 planned levels, the entry at index 2 becomes level 13. Moving an entry therefore
        // renumbers it, though its seed stays the same.
        const int number = options.length + static_cast<int>(i) + 1;
        const std::string which = " (level " + std::to_string(number) + ")";
        if (!l.is_object()) return fail(where + which, "expected an object");
        for (const auto& [key, value] : l.items())
            if (key != "colors" && key != "bottles" && key != "budget" && key != "seed" &&
                key != "candidates" && key != "keep")
                return fail(where + "/" + key + which,
                            "expected only colors, bottles, budget, seed, candidates and keep");
        RecipeLevel r;
        r.settings.level = number;
        std::int64_t colours = 0, bottles = 0, seed = 0, candidates = 0;
        if (auto e = whole(l, where, "colors", 1, 255, -1, colours)) return *e;
        if (auto e = whole(l, where, "bottles", 1, 255, -1, bottles)) return *e;
        if (auto e = whole(l, where, "seed", 0, kMaxSeed, -1, seed)) return *e;
        if (auto e = whole(l, where, "candidates", 1, 100, 1, candidates)) return *e;
        auto budget = l.find("budget");
        std::optional<std::array<int, 3>> runs;
        if (budget != l.end() && budget->is_string()) runs = cli::ParseBudget(budget->get<std::string>());
        // A missing budget, one that is not a string and one that ParseBudget cannot read all
        // leave `runs` empty and end here. "1/2/1" gives one two-run, two three-run and one
        // four-run bottle.
        if (!runs) return fail(where + "/budget" + which, "expected \"2RUNS/3RUNS/4RUNS\", e.g. \"1/2/1\"");
        r.settings.colours = static_cast<int>(colours);
        r.settings.bottles = static_cast<int>(bottles);
        r.settings.twoRuns = (*runs)[0];
        r.settings.threeRuns = (*runs)[1];
        r.settings.fourRuns = (*runs)[2];
        r.seed = static_cast<std::uint64_t>(seed);
        r.candidates = static_cast<int>(candidates);
        // Without "keep" the level stays at RecipeLevel's default, the hardest candidate.
        if (auto keep = l.find("keep"); keep != l.end()) {
            if (!keep->is_string() || (*keep != "hardest" && *keep != "easiest"))
                return fail(where + "/keep" + which, "expected \"hardest\" or \"easiest\"");
            r.pickHardest = *keep == "hardest";
        }
        // The checks above look at one member at a time; this one needs the settings filled in, as
        // it judges them together and against the largest bottle count.
        if (auto problem = SettingsProblem(r.settings, largestBottleCount))
            return fail(where + which, *problem);
        options.further.push_back(r);
    }
    return options;
}

}  // namespace decant::app
