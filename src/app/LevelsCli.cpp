/*
 * Supplies the shared steps of the `decant levels` command: it turns the arguments into a
 * LevelsOptions, finds and loads the data files, and writes a catalogue back once it passes the
 * consistency check. The options decide the paths: DataDir picks the directory that the loaders
 * read and that CatalogueFile falls back on. The option parser and the loaders report a failure as
 * a line on the error stream and return an empty optional, while WriteChecked returns an exit
 * code. QuietInfo redirects the engine's log for as long as it lives.
 */
#include "app/LevelsCli.h"

#include <ostream>
#include <sstream>
#include <variant>

#include "platform/store/AtomicFile.h"

namespace decant::app::cli {

using common::Level;
using common::Move;

// Splits on '/' into three parts of one to three digits: "1/2/1" gives {1, 2, 1}. Prints nothing
// on failure; the caller words the message.
std::optional<std::array<int, 3>> ParseBudget(const std::string& text) {
    std::array<int, 3> out{};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part takes all the rest, so in "1/2/1/3" it becomes "1/3" and fails the digit
        // test instead of being cut short.
        const std::size_t end = i < 2 ? text.find('/', start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const std::string part = text.substr(start, end - start);
        // Three digits at most keep std::stoi in range, and the digit test rules out signs and
        // spaces, which it would accept.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        out[static_cast<std::size_t>(i)] = std::stoi(part);
        start = end + 1;
    }
    return out;
}

// The whole text must be used up, so "12x" fails, though `out` has then already been set to 12.
// Leading blanks and a sign pass, as std::stoll takes them; callers check the range themselves.
bool ParseNumber(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stoll(text, &used);
    } catch (const std::exception&) {
        // std::stoll throws both for text without a number and for one that does not fit in 64
        // bits.
        return false;
    }
    return used == text.size();
}

// Starts at args[1]; args[0] is not looked at. Options may come in any order, a repeated one
// overrides the earlier, and the first bad one ends the parse. Whether the options suit the
// subcommand is not checked here.
std::optional<LevelsOptions> ParseLevelsOptions(const std::vector<std::string>& args, std::ostream& err) {
    LevelsOptions o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value so that the loop does not read it as an option. The value is
        // taken as it stands: in "--png --json" the file name is "--json". `a` still refers to the
        // option's name for the messages.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                err << "decant levels: " << a << " needs a value\n";
                return nullptr;
            }
            return &args[++i];
        };
        // A whole number from lo to hi, or nothing (with the line that says so).
        auto number = [&](std::int64_t lo, std::int64_t hi, const char* what) -> std::optional<std::int64_t> {
            const std::string* v = value();
            if (!v) return std::nullopt;
            std::int64_t n = 0;
            if (!ParseNumber(*v, n) || n < lo || n > hi) {
                err << "decant levels: " << a << " expects " << what << ", got \"" << *v << "\"\n";
                return std::nullopt;
            }
            return n;
        };
        // Fails only when no value follows; an empty string is accepted.
        auto text = [&](std::optional<std::string>& into) {
            const std::string* v = value();
            if (v) into = *v;
            return v != nullptr;
        };
        if (a == "--catalogue") {
            if (!text(o.catalogue)) return std::nullopt;
        } else if (a == "--data") {
            if (!text(o.dataDir)) return std::nullopt;
        } else if (a == "--from") {
            if (!text(o.from)) return std::nullopt;
        } else if (a == "--png") {
            if (!text(o.png)) return std::nullopt;
        } else if (a == "--recipe") {
            if (!text(o.recipe)) return std::nullopt;
        } else if (a == "--level") {
            // The upper bound also keeps the cast to int below exact.
            const auto n = number(1, 1'000'000, "a positive whole number");
            if (!n) return std::nullopt;
            o.level = static_cast<int>(*n);
        } else if (a == "--max-states") {
            const auto n = number(1, std::numeric_limits<std::int64_t>::max(), "a positive whole number");
            if (!n) return std::nullopt;
            o.maxStates = *n;
        } else if (a == "--colors" || a == "--bottles") {
            const auto n = number(1, 255, "a whole number from 1 to 255");
            if (!n) return std::nullopt;
            (a == "--colors" ? o.colours : o.bottles) = static_cast<int>(*n);
        } else if (a == "--candidates") {
            const auto n = number(1, 100, "a whole number from 1 to 100");
            if (!n) return std::nullopt;
            o.candidates = static_cast<int>(*n);
        } else if (a == "--keep") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (*v != "hardest" && *v != "easiest") {
                err << "decant levels: --keep expects hardest or easiest, got \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.keepHardest = *v == "hardest";
        } else if (a == "--budget") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.budget = ParseBudget(*v);
            if (!o.budget) {
                err << "decant levels: --budget expects 2RUNS/3RUNS/4RUNS, e.g. 1/2/1, got \"" << *v
                    << "\"\n";
                return std::nullopt;
            }
        } else if (a == "--window") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            const std::size_t x = v->find('x');
            std::int64_t w = 0, h = 0;
            // Splits at the first 'x': "720x1280" gives 720 and 1280, while "720x1280x2" fails
            // because ParseNumber cannot use up "1280x2". The range is tested after both numbers
            // have parsed.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) ||
                !ParseNumber(v->substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                err << "decant levels: --window expects WxH in pixels, each from 64 to 8192, got \"" << *v
                    << "\"\n";
                return std::nullopt;
            }
            o.window = std::array<int, 2>{static_cast<int>(w), static_cast<int>(h)};
        } else if (a == "--seed") {
            // Read as a signed number, so seeds above the largest 64-bit signed value are refused
            // and the cast to unsigned changes nothing.
            const auto n = number(0, std::numeric_limits<std::int64_t>::max(), "a whole number of 0 or more");
            if (!n) return std::nullopt;
            o.seed = static_cast<std::uint64_t>(*n);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--open") {
            o.open = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--drop-levels") {
            o.dropLevels = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still fails the whole
            // command line.
            o.help = true;
        } else if (a.rfind("--", 0) != 0) {
            // Whatever does not begin with two dashes is kept in order as a word, so a mistyped
            // single-dash option such as "-x" lands here without an error.
            o.words.push_back(a);
        } else {
            err << "decant levels: unknown option \"" << a << "\"\n";
            return std::nullopt;
        }
    }
    return o;
}

void LevelsUsage(std::ostream& out) {
    out << "usage: decant levels verify [--catalogue FILE] [--data DIR] [--max-states N] [--open]\n"
           "       decant levels solve [--level N] [--catalogue FILE] [--data DIR] [--max-states N] "
           "[--json]\n"
           "       (solve without --level reads one level object as JSON on standard input)\n"
           "       decant levels generate --level N --colors C --bottles B --budget 2RUNS/3RUNS/4RUNS\n"
           "                              [--seed S] [--candidates K --keep hardest|easiest]\n"
           "                              [--catalogue FILE] [--data DIR] [--json]\n"
           "       decant levels save --level N --colors C --bottles B --budget 2RUNS/3RUNS/4RUNS [--seed "
           "S]\n"
           "                          [--candidates K --keep hardest|easiest] --catalogue FILE [--data DIR]\n"
           "       decant levels save --from FILE [--level N] --catalogue FILE [--data DIR]\n"
           "                          (one hand-made level object; stored at N, default the end + 1)\n"
           "       decant levels show N [--catalogue FILE] [--png FILE] [--window WxH] [--data DIR]\n"
           "       decant levels diff A B             (two catalogue files)\n"
           "       decant levels recolor FROM TO --catalogue FILE [--data DIR]   (colours as RRGGBBAA)\n"
           "       decant levels extend --catalogue FILE [--data DIR]\n"
           "       decant levels build-catalogue [--catalogue FILE] [--seed S] [--recipe FILE] "
           "[--drop-levels]\n"
           "                                     [--data DIR]\n"
           "       decant levels compact OUT [--catalogue FILE] [--data DIR]   (the browser page's "
           "catalogue)\n"
           "       --verbose shows the generator's own info lines; the level format: docs/levels.md\n";
}

// The --data option wins, then the source directory if one was compiled in, and last "data"
// relative to the working directory.
std::filesystem::path DataDir(const LevelsOptions& o) {
    if (o.dataDir) return *o.dataDir;
#ifdef DECANT_SOURCE_DIR
    return std::filesystem::path(DECANT_SOURCE_DIR) / "data";
#else
    return "data";
#endif
}

// A catalogue named by the user is not joined to the data directory; only the default name is. The
// file need not exist.
std::filesystem::path CatalogueFile(const LevelsOptions& o) {
    return o.catalogue ? std::filesystem::path(*o.catalogue) : DataDir(o) / levels::kLevelsFile;
}

// The catalogue is passed on only when the user named one; otherwise LoadGameData gets an empty
// optional. The loaded data is moved out of the variant, not copied.
std::optional<levels::GameData> LoadData(const LevelsOptions& o, std::ostream& err) {
    std::optional<std::filesystem::path> catalogue;
    if (o.catalogue) catalogue = *o.catalogue;
    auto loaded = levels::LoadGameData(DataDir(o), catalogue);
    if (auto* e = std::get_if<levels::LoadError>(&loaded)) {
        err << e->ToString() << '\n';
        return std::nullopt;
    }
    return std::get<levels::GameData>(std::move(loaded));
}

// Reads the tutorial, settings and layouts only and leaves `data.levels` as constructed, so a
// missing or broken catalogue does not stop commands that use this.
std::optional<levels::GameData> LoadDataWithoutCatalogue(const LevelsOptions& o, std::ostream& err) {
    const std::filesystem::path dir = DataDir(o);
    levels::GameData data;
    // Reads and parses one file. The type of `into` selects which alternative is taken from the
    // parser's result, so the parser and the target must match.
    auto read = [&](std::string_view name, auto parse, auto& into) {
        std::string why;
        const auto text = store::ReadFile(dir / name, &why);
        if (!text) {
            err << name << ": /: expected a readable file at " << (dir / name).string() << '\n';
            return false;
        }
        auto parsed = parse(*text, name);
        if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
            err << e->ToString() << '\n';
            return false;
        }
        into = std::move(std::get<std::remove_reference_t<decltype(into)>>(parsed));
        return true;
    };
    // The || stops at the first file that fails, so one error is printed, not one for each file.
    if (!read(levels::kTutorialFile, levels::ParseTutorialLevels, data.tutorial) ||
        !read(levels::kSettingsFile, levels::ParseGameSettings, data.settings) ||
        !read(levels::kLayoutsFile, levels::ParseLayouts, data.layouts)) {
        return std::nullopt;
    }
    return data;
}

// Parses the catalogue on its own, without the other data files and without the CheckConsistency
// call that WriteChecked makes.
std::optional<std::vector<Level>> ReadCatalogue(const std::filesystem::path& file, std::ostream& err) {
    std::string why;
    const auto text = store::ReadFile(file, &why);
    if (!text) {
        err << file.string() << ": /: expected a readable file (" << why << ")\n";
        return std::nullopt;
    }
    auto parsed = levels::ParseLevelCatalogue(*text, file.string());
    if (auto* e = std::get_if<levels::LoadError>(&parsed)) {
        err << e->ToString() << '\n';
        return std::nullopt;
    }
    return std::get<common::GameLevelSettings>(std::move(parsed)).game_levels;
}

// Returns 0 when written, 1 when the levels do not fit the rest of the data and 2 when the write
// fails. `data` is taken by value, so putting the new levels into it leaves the caller's data
// alone.
int WriteChecked(const std::vector<Level>& game_levels, levels::GameData data,
                 const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    data.levels.game_levels = game_levels;
    // Checked before the file is touched, so an inconsistent catalogue leaves the one on disk as
    // it was.
    if (auto e = levels::CheckConsistency(data, file.string())) {
        err << e->ToString() << '\n' << "decant levels: " << file.string() << " not written\n";
        return 1;
    }
    std::string why;
    if (!store::WriteFileAtomic(file, levels::WriteLevelCatalogue(game_levels), &why)) {
        err << "decant levels: could not write " << file.string() << ": " << why << '\n';
        return 2;
    }
    out << "wrote " << game_levels.size() << " levels to " << file.string() << '\n';
    return 0;
}

// Writes a catalogue of one level and cuts the level out of it, so the text has the same form as
// in a catalogue file.
std::string LevelJson(const Level& level) {
    std::string text = levels::WriteLevelCatalogue({level});
    // The one level object of the catalogue text, without the catalogue around it.
    const std::size_t begin = text.find("    {");
    // The cut depends on the writer's four-space indent. The first opening and the last closing
    // brace at that depth or deeper bound the object; without them the whole text is returned.
    const std::size_t end = text.rfind("    }");
    if (begin == std::string::npos || end == std::string::npos) return text;
    // The 5 covers the four spaces and the brace: with begin 20 and end 100, 85 characters are
    // taken, up to and including index 104.
    return text.substr(begin, end + 5 - begin) + '\n';
}

// Gives a JSON array of pairs, e.g. [[0, 3], [2, 1]]; no moves give [].
std::string SolutionText(const std::vector<Move>& moves) {
    std::ostringstream out;
    out << '[';
    for (std::size_t i = 0; i < moves.size(); ++i) {
        out << (i == 0 ? "" : ", ") << '[' << moves[i].from << ", " << moves[i].to << ']';
    }
    out << ']';
    return out.str();
}

// Info lines are dropped unless `verbose` is set; other levels pass through. The sink holds `err`
// by reference, so the stream must outlive this object.
QuietInfo::QuietInfo(std::ostream& err, bool verbose) {
    previous_ = engine::Log::SetSink([&err, verbose](engine::LogLevel level, std::string_view message) {
        if (verbose || level != engine::LogLevel::Info) err << message << '\n';
    });
}

// Puts the earlier sink back. Nested objects must therefore end in reverse order, as scopes do, or
// a sink that should be gone returns.
QuietInfo::~QuietInfo() {
    engine::Log::SetSink(std::move(previous_));
}

}  // namespace decant::app::cli
