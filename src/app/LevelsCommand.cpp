#include "app/LevelsCommand.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <variant>

#include "levels/DataLoader.h"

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
};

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
        } else if (a == "--json") {
            o.json = true;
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
           "       (solve without --level reads one level object as JSON on standard input)\n";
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
    auto loaded = levels::LoadGameData(DataDir(o), catalogue);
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

}  // namespace

std::optional<std::string> ReplaySolution(const Level& level, const std::vector<Move>& moves, bool hidden) {
    PlayBoard board(level, hidden);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move m = moves[i];
        const std::string which = "move " + std::to_string(i + 1) + " [" + std::to_string(m.from) + ", " +
                                  std::to_string(m.to) + "]";
        if (board.Amount(m.from, m.to) == 0) return which + " is not allowed";
        const int want = std::min(PlayBoard::TrueRun(board.at(m.from)), kBottleCapacity - board.at(m.to).n);
        for (int moved = 0; moved < want;) {
            const int k = board.Pour(m.from, m.to);
            if (k == 0) return which + " stops after " + std::to_string(moved) + " of its layers";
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

    std::map<std::uint32_t, int> counts;
    for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
        const Bottle& bottle = level.numberOfBottlesOnlevel[b];
        const int n = levels::LiquidLayers(bottle);
        bool same = n == kBottleCapacity;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t key = levels::LiquidKey(bottle.bottleColors[static_cast<std::size_t>(i)]);
            ++counts[key];
            if (i > 0 && key != levels::LiquidKey(bottle.bottleColors[static_cast<std::size_t>(i - 1)]))
                same = false;
        }
        if (same) c.failures.push_back("bottle " + std::to_string(b) + " is complete at the start");
    }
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
    err << "decant levels: unknown subcommand \"" << args[0] << "\"\n";
    Usage(err);
    return 2;
}

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunLevelsCommand(args, std::cin, out, err);
}

}  // namespace decant::app
