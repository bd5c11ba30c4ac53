// `decant levels show N`: one level of a catalogue as text, bottom layer first, and drawn by the game.

#include <ostream>

#include "app/LevelsCli.h"
#include "app/LevelsCommand.h"

namespace decant::app::cli {

namespace {

// The level number from `show N` or --level; 0 and a line on err when missing or not a level of the list.
int LevelNumber(const LevelsOptions& o, std::size_t count, std::ostream& err) {
    // A --level option wins, and the words are then not looked at. Zero can mark failure because
    // levels are numbered from 1.
    std::int64_t n = o.level.value_or(0);
    if (!o.level && (o.words.size() != 1 || !ParseNumber(o.words[0], n))) {
        err << "decant levels: show expects one level number, e.g. show 12\n";
        return 0;
    }
    // The test for n < 1 runs first, so a negative number never reaches the cast, which would turn
    // it into a huge unsigned one.
    if (n < 1 || static_cast<std::size_t>(n) > count) {
        err << "decant levels: level " << n << " is not in the catalogue, which has levels 1 to " << count
            << '\n';
        return 0;
    }
    return static_cast<int>(n);
}

}  // namespace

// Arguments are checked before anything is printed, and the text comes before the picture. A
// failed drawing therefore exits with 1 after the full text has already gone to `out`; bad
// arguments or an unreadable catalogue exit with 2.
int ShowLevel(const LevelsOptions& o, const LevelsTools& tools, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = CatalogueFile(o);
    const auto catalogue = ReadCatalogue(file, err);
    if (!catalogue) return 2;
    const int n = LevelNumber(o, catalogue->size(), err);
    if (n == 0) return 2;
    // The comparison is exact, so "level.PNG" is refused too.
    if (o.png && !o.png->ends_with(".png")) {
        err << "decant levels: --png must name a .png file, got \"" << *o.png << "\"\n";
        return 2;
    }
    const common::Level& level = (*catalogue)[static_cast<std::size_t>(n - 1)];
    const bool hidden = common::IsHiddenLevelNumber(n);
    out << "level " << n << " of " << file.string() << ": \"" << level.level_name << "\", "
        << level.Numberofbottles_FilledToWin << " bottles to fill, " << level.numberOfBottlesOnlevel.size()
        << " bottles\n";
    if (hidden)
        out << "hidden level: at the start only each bottle's top layer shows; * marks the hidden ones\n";
    if (level.difficulty) {
        out << "difficulty (catalogue order): a solution of " << level.difficulty->solutionLength
            << " pours, " << level.difficulty->statesExplored << " states explored\n";
    }
    if (level.solution) out << "stored solution: " << SolutionText(*level.solution) << '\n';
    out << "bottle  layers, bottom first\n";
    for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
        const common::Bottle& bottle = level.numberOfBottlesOnlevel[b];
        const int layers = common::LiquidLayers(bottle);
        char index[32];
        // Bottles are counted from 0, unlike levels. Six places line the index up under the six
        // letters of "bottle" in the heading.
        std::snprintf(index, sizeof index, "%6zu ", b);
        out << index;
        if (layers == 0) out << " (empty)";
        // Index layers - 1 is the top of the liquid and stays unmarked: on a hidden level a bottle
        // of four layers gets a star on 0, 1 and 2, and a bottle of one layer gets none.
        for (int i = 0; i < layers; ++i) {
            // Colours as RRGGBB: every liquid is opaque.
            out << ' ' << bottle.bottleColors[static_cast<std::size_t>(i)].ToHex().substr(0, 6)
                << (hidden && i < layers - 1 ? "*" : "");
        }
        out << '\n';
    }
    if (!o.png) return 0;
    // An empty std::function tests false, and calling it would throw std::bad_function_call.
    if (!tools.picture) {
        err << "decant levels: show --png: this build has no front end to draw with\n";
        return 1;
    }
    LevelPicture picture;
    // The picture is drawn from the same file and level number as the text above, so the two
    // describe the same level.
    picture.catalogue = file;
    picture.dataDir = DataDir(o);
    picture.level = n;
    picture.png = *o.png;
    // Without --window the picture keeps the default size set in LevelPicture.
    if (o.window) {
        picture.width = (*o.window)[0];
        picture.height = (*o.window)[1];
    }
    std::string why;
    if (!tools.picture(picture, &why)) {
        err << "decant levels: show --png: " << why << '\n';
        return 1;
    }
    out << "wrote " << *o.png << '\n';
    return 0;
}

}  // namespace decant::app::cli
