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
#include "app/RunSeed.h"
#include "levels/CompactCatalogue.h"
#include "levels/DataLoader.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::app {

namespace {

using levels::Bottle;
using levels::kBottleCapacity;
using levels::Level;
using levels::Move;

// [SECTION] The pour rule as the board plays it, hidden layers included

struct PlayBottle {
    std::array<std::uint32_t, kBottleCapacity> slots{};  // liquid keys, bottom first
    int n = 0;
    int unlocked = kBottleCapacity;  // hidden boundary: slot j is hidden when j < unlocked - 1
    bool full = false;               // completed by a pour and corked
};

class PlayBoard {
  public:
    PlayBoard(const Level& level, bool hidden) : hidden_(hidden) {
        for (const Bottle& b : level.numberOfBottlesOnlevel) {
            PlayBottle p;
            p.n = levels::LiquidLayers(b);
            for (int i = 0; i < p.n; ++i) {
                p.slots[static_cast<std::size_t>(i)] =
                    levels::LiquidKey(b.bottleColors[static_cast<std::size_t>(i)]);
            }
            Lower(p);
            bottles_.push_back(p);
        }
    }

    int size() const { return static_cast<int>(bottles_.size()); }
    const PlayBottle& at(int i) const { return bottles_[static_cast<std::size_t>(i)]; }

    // Layers the pour would move, 0 when the board refuses it.
    int Amount(int from, int to) const {
        if (from == to || from < 0 || to < 0 || from >= size() || to >= size()) return 0;
        const PlayBottle& s = at(from);
        const PlayBottle& t = at(to);
        if (s.n == 0 || s.full || t.full || t.n == kBottleCapacity) return 0;
        if (t.n > 0 &&
            t.slots[static_cast<std::size_t>(t.n - 1)] != s.slots[static_cast<std::size_t>(s.n - 1)]) {
            return 0;
        }
        return std::min(TopRun(s), kBottleCapacity - t.n);
    }

    int Pour(int from, int to) {
        const int k = Amount(from, to);
        if (k == 0) return 0;
        PlayBottle& s = bottles_[static_cast<std::size_t>(from)];
        PlayBottle& t = bottles_[static_cast<std::size_t>(to)];
        const std::uint32_t colour = s.slots[static_cast<std::size_t>(s.n - 1)];
        for (int i = 0; i < k; ++i)
            t.slots[static_cast<std::size_t>(t.n + i)] = colour;
        t.n += k;
        s.n -= k;
        Lower(s);
        Lower(t);
        if (t.n == kBottleCapacity && t.slots[0] == t.slots[1] && t.slots[1] == t.slots[2] &&
            t.slots[2] == t.slots[3]) {
            t.full = true;
            t.unlocked = 0;
        }
        return k;
    }

    // Layers of the top run with the hidden ones left out, so it is all of them on a level without hiding.
    int TopRun(const PlayBottle& b) const {
        int run = 1;
        for (int j = b.n - 2; j >= 0; --j) {
            if (b.slots[static_cast<std::size_t>(j)] != b.slots[static_cast<std::size_t>(j + 1)]) break;
            if (hidden_ && j < b.unlocked - 1) break;
            run = b.n - j;
        }
        return run;
    }

    // Every layer of the top run, hidden or not: what one stored move stands for.
    static int TrueRun(const PlayBottle& b) {
        int run = 1;
        while (run < b.n && b.slots[static_cast<std::size_t>(b.n - 1 - run)] ==
                                b.slots[static_cast<std::size_t>(b.n - 1)]) {
            ++run;
        }
        return run;
    }

    int FullCount() const {
        int count = 0;
        for (const PlayBottle& b : bottles_)
            count += b.full ? 1 : 0;
        return count;
    }

  private:
    void Lower(PlayBottle& b) const {
        if (hidden_ && b.n < b.unlocked) b.unlocked = b.n == 1 ? 0 : b.n;
    }

    bool hidden_;
    std::vector<PlayBottle> bottles_;
};

std::string Hex(std::uint32_t key) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", key & 0xFFFFFFu);
    return buf;
}

// [SECTION] Arguments

struct Options {
    std::optional<std::string> catalogue;
    std::optional<std::string> dataDir;
    std::optional<int> level;
    std::int64_t maxStates = levels::SolveOptions{}.maxStates;
    bool json = false;
    std::optional<int> colours;
    std::optional<int> bottles;
    std::optional<std::array<int, 3>> budget;  // two-, three- and four-run bottles
    std::optional<std::uint64_t> seed;
    std::vector<std::string> words;  // positional arguments after the subcommand
};

// "2RUNS/3RUNS/4RUNS", e.g. "1/2/1".
std::optional<std::array<int, 3>> ParseBudget(const std::string& text) {
    std::array<int, 3> out{};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find('/', start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const std::string part = text.substr(start, end - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        out[static_cast<std::size_t>(i)] = std::stoi(part);
        start = end + 1;
    }
    return out;
}

bool ParseNumber(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stoll(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                err << "decant levels: " << a << " needs a value\n";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--catalogue") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.catalogue = *v;
        } else if (a == "--data") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--level" || a == "--max-states") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            std::int64_t n = 0;
            if (!ParseNumber(*v, n) || n < 1 || (a == "--level" && n > 1'000'000)) {
                err << "decant levels: " << a << " expects a positive whole number, got \"" << *v << "\"\n";
                return std::nullopt;
            }
            if (a == "--level") {
                o.level = static_cast<int>(n);
            } else {
                o.maxStates = n;
            }
        } else if (a == "--colors" || a == "--bottles") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            std::int64_t n = 0;
            if (!ParseNumber(*v, n) || n < 1 || n > 255) {
                err << "decant levels: " << a << " expects a whole number from 1 to 255, got \"" << *v
                    << "\"\n";
                return std::nullopt;
            }
            (a == "--colors" ? o.colours : o.bottles) = static_cast<int>(n);
        } else if (a == "--budget") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.budget = ParseBudget(*v);
            if (!o.budget) {
                err << "decant levels: --budget expects 2RUNS/3RUNS/4RUNS, e.g. 1/2/1, got \"" << *v
                    << "\"\n";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            std::int64_t n = 0;
            if (!ParseNumber(*v, n) || n < 0) {
                err << "decant levels: --seed expects a whole number of 0 or more, got \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--json") {
            o.json = true;
        } else if (a.rfind("--", 0) != 0) {
            o.words.push_back(a);
        } else {
            err << "decant levels: unknown option \"" << a << "\"\n";
            return std::nullopt;
        }
    }
    return o;
}

std::filesystem::path DataDir(const Options& o) {
    if (o.dataDir) return *o.dataDir;
#ifdef DECANT_SOURCE_DIR
    return std::filesystem::path(DECANT_SOURCE_DIR) / "data";
#else
    return "data";
#endif
}

void Usage(std::ostream& err) {
    err << "usage: decant levels verify [--catalogue FILE] [--data DIR] [--max-states N]\n"
           "       decant levels solve [--level N] [--catalogue FILE] [--data DIR] [--max-states N] "
           "[--json]\n"
           "       (solve without --level reads one level object as JSON on standard input)\n"
           "       decant levels generate --level N --colors C --bottles B --budget 2RUNS/3RUNS/4RUNS "
           "[--seed S] [--catalogue FILE] [--data DIR] [--json]\n"
           "       decant levels save --level N --colors C --bottles B --budget 2RUNS/3RUNS/4RUNS "
           "[--seed S] --catalogue FILE [--data DIR]\n"
           "       decant levels recolor FROM TO --catalogue FILE [--data DIR]   (colours as RRGGBBAA)\n"
           "       decant levels extend --catalogue FILE [--data DIR]\n"
           "       decant levels build-catalogue [--catalogue FILE] [--seed S] [--data DIR]\n"
           "       decant levels compact OUT [--catalogue FILE] [--data DIR]\n";
}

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
    data.levels = std::get<levels::GameLevelSettings>(std::move(back));
    if (levels::WriteLevelCatalogue(data.levels.game_levels) != levels::WriteLevelCatalogue(plain)) {
        err << "decant levels: the compact form reads back as other levels\n";
        return 1;
    }
    if (auto e = levels::CheckConsistency(data, levels::kCompactLevelsFile)) {
        err << e->ToString() << '\n';
        return 1;
    }
    std::string error;
    if (!store::WriteFileAtomic(o.words[0], *text, &error)) {
        err << "decant levels: " << error << '\n';
        return 1;
    }
    out << o.words[0] << ": " << plain.size() << " levels, " << text->size() << " bytes\n";
    return 0;
}

std::string SolutionText(const std::vector<Move>& moves) {
    std::ostringstream out;
    out << '[';
    for (std::size_t i = 0; i < moves.size(); ++i) {
        out << (i == 0 ? "" : ", ") << '[' << moves[i].from << ", " << moves[i].to << ']';
    }
    out << ']';
    return out.str();
}

// [SECTION] Subcommands

int Verify(const Options& o, std::ostream& out, std::ostream& err) {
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
    options.maxStates = o.maxStates;

    char line[160];
    std::snprintf(line, sizeof line, "%6s %7s %7s %8s %8s %10s %9s  %s\n", "level", "colours", "bottles",
                  "solvable", "solution", "states", "ms", "result");
    out << line;
    int failed = 0;
    double totalMs = 0;
    std::int64_t totalStates = 0;
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < game_levels.size(); ++i) {
        const LevelCheck c = VerifyLevel(game_levels[i], static_cast<int>(i) + 1, options);
        totalMs += c.milliseconds;
        totalStates += c.statesExplored;
        std::snprintf(line, sizeof line, "%6d %7d %7d %8s %8zu %10lld %9.3f  %s\n", c.levelNumber, c.colours,
                      c.bottles, levels::SolveStatusName(c.status), c.solution.size(),
                      static_cast<long long>(c.statesExplored), c.milliseconds, c.ok() ? "ok" : "FAIL");
        out << line;
        if (!c.ok()) {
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
    return failed == 0 ? 0 : 1;
}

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
        const auto& list = std::get<levels::GameLevelSettings>(parsed).game_levels;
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
    const levels::SolveResult r = levels::Solve(levels::BoardFromLevel(level), options);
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

std::optional<levels::GameData> LoadData(const Options& o, std::ostream& err) {
    std::optional<std::filesystem::path> catalogue;
    if (o.catalogue) catalogue = *o.catalogue;
    auto loaded = levels::LoadGameData(DataDir(o), catalogue);
    if (auto* e = std::get_if<levels::LoadError>(&loaded)) {
        err << e->ToString() << '\n';
        return std::nullopt;
    }
    return std::get<levels::GameData>(std::move(loaded));
}

// The data folder's files but the catalogue, which build-catalogue is about to replace.
std::optional<levels::GameData> LoadDataWithoutCatalogue(const Options& o, std::ostream& err) {
    const std::filesystem::path dir = DataDir(o);
    levels::GameData data;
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
    if (!read(levels::kTutorialFile, levels::ParseTutorialLevels, data.tutorial) ||
        !read(levels::kSettingsFile, levels::ParseGameSettings, data.settings) ||
        !read(levels::kLayoutsFile, levels::ParseLayouts, data.layouts)) {
        return std::nullopt;
    }
    return data;
}

std::uint64_t SeedOf(const Options& o) {
    if (o.seed) return *o.seed;
    // No seed given: one from the clock, printed so the author can make the same level again.
    return ClockSeed();
}

bool NeedGeneratorOptions(const Options& o, std::ostream& err) {
    if (o.level && o.colours && o.bottles && o.budget) return true;
    err << "decant levels: "
        << "expected --level N --colors C --bottles B --budget 2RUNS/3RUNS/4RUNS\n";
    return false;
}

std::filesystem::path CatalogueFile(const Options& o) {
    return o.catalogue ? std::filesystem::path(*o.catalogue) : DataDir(o) / levels::kLevelsFile;
}

// Writes a changed catalogue, only when the loader would still take it with the data folder's other files.
int WriteChecked(const std::vector<Level>& game_levels, levels::GameData data,
                 const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    data.levels.game_levels = game_levels;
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

std::string LevelJson(const Level& level) {
    std::string text = levels::WriteLevelCatalogue({level});
    // The one level object of the catalogue text, without the catalogue around it.
    const std::size_t begin = text.find("    {");
    const std::size_t end = text.rfind("    }");
    if (begin == std::string::npos || end == std::string::npos) return text;
    return text.substr(begin, end + 5 - begin) + '\n';
}

int GenerateOrSave(const Options& o, bool save, std::ostream& out, std::ostream& err) {
    if (!NeedGeneratorOptions(o, err)) return 2;
    if (save && !o.catalogue) {
        err << "decant levels: save needs --catalogue FILE\n";
        return 2;
    }
    std::optional<levels::GameData> data = LoadData(o, err);
    if (!data) return 2;
    const std::uint64_t seed = SeedOf(o);
    AuthoringSession session(*data, seed);
    const GeneratorSettings settings{*o.level,       *o.colours,     *o.bottles,
                                     (*o.budget)[0], (*o.budget)[1], (*o.budget)[2]};
    if (!session.Generate(settings)) {
        err << "decant levels: the generator made no level (see the log above)\n";
        return 1;
    }
    Level level = session.candidate();
    levels::SolveOptions options;
    options.maxStates = o.maxStates;
    options.order =
        levels::SearchOrder::Catalogue;  // the solution and difficulty are stored, as the builder's
    const LevelCheck c = VerifyLevel(level, *o.level, options);
    if (c.status == levels::SolveStatus::Solvable) {
        level.solution = c.solution;
        level.difficulty = levels::Difficulty{static_cast<int>(c.solution.size()), c.statesExplored};
    }
    if (o.json && !save) {
        out << LevelJson(level);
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
    if (!save) return c.ok() ? 0 : 1;
    if (!c.ok()) {
        err << "decant levels: a level that fails its checks is not saved\n";
        return 1;
    }
    session.creator().game_levels = level;
    if (!session.creator().SaveLevel()) {
        err << "decant levels: level " << *o.level << " cannot be saved into the "
            << session.catalogue().game_levels.size() << " levels of " << *o.catalogue << '\n';
        return 1;
    }
    return WriteChecked(session.catalogue().game_levels, *data, *o.catalogue, out, err);
}

int Recolor(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.words.size() != 2 || !o.catalogue) {
        err << "decant levels: recolor expects FROM TO (colours as RRGGBBAA) and --catalogue FILE\n";
        return 2;
    }
    std::optional<levels::Color> from = levels::Color::FromHex(o.words[0]);
    std::optional<levels::Color> to = levels::Color::FromHex(o.words[1]);
    if (!from || !to) {
        err << "decant levels: recolor expects colours as RRGGBBAA (eight hex digits), got \"" << o.words[0]
            << "\" and \"" << o.words[1] << "\"\n";
        return 2;
    }
    std::optional<levels::GameData> data = LoadData(o, err);
    if (!data) return 2;
    AuthoringSession session(*data, 0);
    session.creator().ColorChange = *from;
    session.creator().ColorToChange = *to;
    const int changed = session.creator().SetUpColor();
    out << changed << " layers repainted\n";
    if (changed == 0) {
        err << "decant levels: no layer of " << o.words[0] << " in " << *o.catalogue << "; nothing written\n";
        return 1;
    }
    // A repainted level must still hold every colour four times: the new colour may already be in it.
    const auto& before = data->levels.game_levels;
    const auto& after = session.catalogue().game_levels;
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

int BuildCatalogueCommand(const Options& o, std::ostream& out, std::ostream& err) {
    std::optional<levels::GameData> data = LoadDataWithoutCatalogue(o, err);
    if (!data) return 2;
    CatalogueOptions options;
    if (o.seed) options.seed = *o.seed;
    // The generator's own lines ("Range = ", "--------") run to tens of thousands here; only problems show.
    auto previous = engine::Log::SetSink([&err](engine::LogLevel level, std::string_view message) {
        if (level != engine::LogLevel::Info) err << message << '\n';
    });
    struct Restore {
        engine::Log::Sink sink;
        ~Restore() { engine::Log::SetSink(std::move(sink)); }
    } restore{std::move(previous)};
    char line[160];
    std::snprintf(line, sizeof line, "%6s %7s %7s %8s %8s %10s\n", "level", "colours", "bottles", "budget",
                  "solution", "states");
    out << line;
    const auto levels = BuildCatalogue(*data, options, [&](const Level& level, int n) {
        const int colours = level.Numberofbottles_FilledToWin;
        const LevelPlan plan = PlanFor(n);
        char budget[32];
        std::snprintf(budget, sizeof budget, "%d/%d/%d", plan.settings.twoRuns, plan.settings.threeRuns,
                      plan.settings.fourRuns);
        std::snprintf(line, sizeof line, "%6d %7d %7zu %8s %8d %10lld\n", n, colours,
                      level.numberOfBottlesOnlevel.size(), budget,
                      level.difficulty ? level.difficulty->solutionLength : 0,
                      static_cast<long long>(level.difficulty ? level.difficulty->statesExplored : 0));
        out << line;
    });
    if (levels.empty()) {
        err << "decant levels: the catalogue could not be built (see the log above)\n";
        return 1;
    }
    return WriteChecked(levels, *data, CatalogueFile(o), out, err);
}

}  // namespace

std::optional<std::string> ReplaySolution(const Level& level, const std::vector<Move>& moves, bool hidden) {
    PlayBoard board(level, hidden);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move m = moves[i];
        // Named only for a fault: a whole catalogue is replayed at every verify.
        const auto which = [&] {
            return "move " + std::to_string(i + 1) + " [" + std::to_string(m.from) + ", " +
                   std::to_string(m.to) + "]";
        };
        if (board.Amount(m.from, m.to) == 0) return which() + " is not allowed";
        const int want = std::min(PlayBoard::TrueRun(board.at(m.from)), kBottleCapacity - board.at(m.to).n);
        for (int moved = 0; moved < want;) {
            const int k = board.Pour(m.from, m.to);
            if (k == 0) return which() + " stops after " + std::to_string(moved) + " of its layers";
            moved += k;
        }
    }
    if (board.FullCount() < level.Numberofbottles_FilledToWin) {
        return "the moves end with " + std::to_string(board.FullCount()) + " full bottles of the " +
               std::to_string(level.Numberofbottles_FilledToWin) + " needed";
    }
    return std::nullopt;
}

LevelCheck VerifyLevel(const Level& level, int levelNumber, const levels::SolveOptions& options) {
    LevelCheck c;
    c.levelNumber = levelNumber;
    c.bottles = static_cast<int>(level.numberOfBottlesOnlevel.size());

    std::vector<std::pair<std::uint32_t, int>> counts;  // a few colours: a flat list beats a map here
    for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
        const Bottle& bottle = level.numberOfBottlesOnlevel[b];
        const int n = levels::LiquidLayers(bottle);
        bool same = n == kBottleCapacity;
        std::uint32_t below = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t key = levels::LiquidKey(bottle.bottleColors[static_cast<std::size_t>(i)]);
            auto it =
                std::find_if(counts.begin(), counts.end(), [key](const auto& e) { return e.first == key; });
            if (it == counts.end()) it = counts.insert(counts.end(), {key, 0});
            ++it->second;
            if (i > 0 && key != below) same = false;
            below = key;
        }
        if (same) c.failures.push_back("bottle " + std::to_string(b) + " is complete at the start");
    }
    std::sort(counts.begin(), counts.end());
    c.colours = static_cast<int>(counts.size());
    for (const auto& [key, count] : counts) {
        if (count != kBottleCapacity) {
            c.failures.push_back("colour " + Hex(key) + " appears " + std::to_string(count) +
                                 " times, not 4");
        }
    }
    if (level.Numberofbottles_FilledToWin > c.colours) {
        c.failures.push_back("Numberofbottles_FilledToWin is " +
                             std::to_string(level.Numberofbottles_FilledToWin) + " but the level has " +
                             std::to_string(c.colours) + " colours");
    }

    const auto start = std::chrono::steady_clock::now();
    const levels::SolveResult r = levels::Solve(levels::BoardFromLevel(level), options);
    c.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.status = r.status;
    c.statesExplored = r.statesExplored;
    c.solution = r.solution;

    const bool hidden = levels::IsHiddenLevelNumber(levelNumber);
    if (r.status == levels::SolveStatus::Unsolvable) {
        c.failures.push_back("cannot be solved with its " + std::to_string(c.bottles) + " bottles");
    } else if (r.status == levels::SolveStatus::GaveUp) {
        c.failures.push_back("not proven solvable within " + std::to_string(options.maxStates) + " states");
    } else if (auto problem = ReplaySolution(level, r.solution, hidden)) {
        c.failures.push_back("the solver's solution does not replay: " + *problem);
    }
    if (level.solution) {
        if (auto problem = ReplaySolution(level, *level.solution, hidden)) {
            c.failures.push_back("the stored solution does not replay: " + *problem);
        }
    }
    return c;
}

int RunLevelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    if (args.empty()) {
        Usage(err);
        return 2;
    }
    const std::optional<Options> o = ParseOptions(args, err);
    if (!o) {
        Usage(err);
        return 2;
    }
    if (args[0] == "verify") return Verify(*o, out, err);
    if (args[0] == "solve") return SolveOne(*o, in, out, err);
    if (args[0] == "generate") return GenerateOrSave(*o, false, out, err);
    if (args[0] == "save") return GenerateOrSave(*o, true, out, err);
    if (args[0] == "recolor") return Recolor(*o, out, err);
    if (args[0] == "extend") return Extend(*o, out, err);
    if (args[0] == "build-catalogue") return BuildCatalogueCommand(*o, out, err);
    if (args[0] == "compact") return Compact(*o, out, err);
    err << "decant levels: unknown subcommand \"" << args[0] << "\"\n";
    Usage(err);
    return 2;
}

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunLevelsCommand(args, std::cin, out, err);
}

}  // namespace decant::app
