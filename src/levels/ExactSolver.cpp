#include "levels/ExactSolver.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace decant::levels {

namespace {

// A bottle packed into one word: byte i is layer i, 0 above the liquid.
using Word = std::uint32_t;

Word Pack(const SolverBottle& bottle) {
    Word w = 0;
    for (int i = 0; i < kBottleCapacity && bottle[static_cast<std::size_t>(i)] != 0; ++i) {
        w |= static_cast<Word>(bottle[static_cast<std::size_t>(i)]) << (8 * i);
    }
    return w;
}

int Count(Word w) {
    int n = 0;
    while (n < kBottleCapacity && ((w >> (8 * n)) & 0xFFu) != 0)
        ++n;
    return n;
}

ColorCode Layer(Word w, int i) {
    return static_cast<ColorCode>((w >> (8 * i)) & 0xFFu);
}

// Length of the top run of a bottle holding n > 0 layers.
int TopRun(Word w, int n) {
    const ColorCode top = Layer(w, n - 1);
    int r = 1;
    while (r < n && Layer(w, n - 1 - r) == top)
        ++r;
    return r;
}

bool Complete(Word w) {
    return (w & 0xFFu) != 0 && w == (w & 0xFFu) * 0x01010101u;
}

Word AddLayers(Word w, int n, ColorCode c, int k) {
    for (int i = 0; i < k; ++i)
        w |= static_cast<Word>(c) << (8 * (n + i));
    return w;
}

Word RemoveLayers(Word w, int n, int k) {
    for (int i = n - k; i < n; ++i)
        w &= ~(0xFFu << (8 * i));
    return w;
}

// Exact set of canonical states: keys of a fixed number of words live in one arena, found through an open
// addressing table of arena indices.
class StateTable {
  public:
    explicit StateTable(std::size_t stride) : stride_(stride), slots_(1u << 12, 0), mask_((1u << 12) - 1) {}

    // Answers true when the key was not in the table yet.
    bool Insert(const Word* key) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        std::size_t i = Hash(key) & mask_;
        while (slots_[i] != 0) {
            if (std::equal(key, key + stride_, &arena_[(slots_[i] - 1) * stride_])) return false;
            i = (i + 1) & mask_;
        }
        arena_.insert(arena_.end(), key, key + stride_);
        slots_[i] = static_cast<std::uint32_t>(++count_);
        return true;
    }

    std::int64_t size() const { return static_cast<std::int64_t>(count_); }

  private:
    std::uint64_t Hash(const Word* key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < stride_; ++i) {
            h = (h ^ key[i]) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return h;
    }

    void Grow() {
        std::vector<std::uint32_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (std::size_t n = 0; n < count_; ++n) {
            std::size_t i = Hash(&arena_[n * stride_]) & mask_;
            while (slots_[i] != 0)
                i = (i + 1) & mask_;
            slots_[i] = static_cast<std::uint32_t>(n + 1);
        }
    }

    std::size_t stride_;
    std::vector<Word> arena_;
    std::vector<std::uint32_t> slots_;  // arena index + 1, 0 = free
    std::size_t mask_;
    std::size_t count_ = 0;
};

struct Candidate {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    int score = 0;
};

struct Frame {
    std::size_t begin = 0, end = 0, next = 0;  // this state's candidates in the pool
    bool applied = false;                      // the move below is on the board
    int from = 0, to = 0, moved = 0;
};

class Search {
  public:
    Search(const SolverBoard& board, const SolveOptions& options)
        : filledToWin_(board.filledToWin), maxStates_(options.maxStates), table_(board.bottles.size()) {
        for (const SolverBottle& b : board.bottles)
            words_.push_back(Pack(b));
        canon_.resize(words_.size());
    }

    // Runs until the search ends or `states` more distinct states have been kept; answers whether it ended.
    bool Advance(std::int64_t states) {
        if (done_) return true;
        const std::int64_t stopAt = table_.size() + std::max<std::int64_t>(states, 1);
        if (!begun_) {
            begun_ = true;
            InsertCurrent();
            if (Solved()) return Finish(SolveStatus::Solvable);
            frames_.push_back(Expand());
        }
        while (!frames_.empty()) {
            const std::size_t d = frames_.size() - 1;
            if (frames_[d].applied) Undo(frames_[d]);
            if (frames_[d].next == frames_[d].end) {
                pool_.resize(frames_[d].begin);
                frames_.pop_back();
                continue;
            }
            const Candidate c = pool_[frames_[d].next++];
            Apply(frames_[d], c);
            if (!InsertCurrent()) {
                Undo(frames_[d]);
                continue;
            }
            if (Solved()) {
                for (const Frame& f : frames_)
                    result_.solution.push_back({f.from, f.to});
                return Finish(SolveStatus::Solvable);
            }
            if (table_.size() >= maxStates_) return Finish(SolveStatus::GaveUp);
            frames_.push_back(Expand());
            if (table_.size() >= stopAt) {
                result_.statesExplored = table_.size();
                return false;
            }
        }
        return Finish(SolveStatus::Unsolvable);
    }

    bool done() const { return done_; }
    const SolveResult& result() const { return result_; }

  private:
    bool InsertCurrent() {
        std::copy(words_.begin(), words_.end(), canon_.begin());
        std::sort(canon_.begin(), canon_.end());
        return table_.Insert(canon_.data());
    }

    bool Solved() const {
        int complete = 0;
        for (Word w : words_) {
            if (w == 0) continue;
            if (!Complete(w)) return false;
            ++complete;
        }
        return complete >= filledToWin_;
    }

    void Apply(Frame& f, const Candidate& c) {
        Word& s = words_[c.from];
        Word& t = words_[c.to];
        const int ns = Count(s), nt = Count(t);
        const ColorCode colour = Layer(s, ns - 1);
        const int k = std::min(TopRun(s, ns), kBottleCapacity - nt);
        t = AddLayers(t, nt, colour, k);
        s = RemoveLayers(s, ns, k);
        f.applied = true;
        f.from = c.from;
        f.to = c.to;
        f.moved = k;
    }

    void Undo(Frame& f) {
        Word& s = words_[static_cast<std::size_t>(f.from)];
        Word& t = words_[static_cast<std::size_t>(f.to)];
        const int ns = Count(s), nt = Count(t);
        const ColorCode colour = Layer(t, nt - 1);
        t = RemoveLayers(t, nt, f.moved);
        s = AddLayers(s, ns, colour, f.moved);
        f.applied = false;
    }

    // The moves of the current state, best first. Moves that cannot matter are left out: pouring from a
    // complete bottle (it is corked), pouring a bottle of one colour into an empty one (the same multiset),
    // and every empty target but the first (they are interchangeable).
    Frame Expand() {
        Frame f;
        f.begin = pool_.size();
        const int n = static_cast<int>(words_.size());
        for (int s = 0; s < n; ++s) {
            const Word ws = words_[static_cast<std::size_t>(s)];
            const int ns = Count(ws);
            if (ns == 0 || Complete(ws)) continue;
            const ColorCode colour = Layer(ws, ns - 1);
            const int run = TopRun(ws, ns);
            bool emptyTried = false;
            for (int t = 0; t < n; ++t) {
                if (t == s) continue;
                const Word wt = words_[static_cast<std::size_t>(t)];
                const int nt = Count(wt);
                if (nt == kBottleCapacity) continue;
                int score = 0;
                if (nt == 0) {
                    if (run == ns || emptyTried) continue;
                    emptyTried = true;
                    score = 10 + run;
                } else {
                    if (Layer(wt, nt - 1) != colour) continue;
                    const int k = std::min(run, kBottleCapacity - nt);
                    score = 100;
                    if (TopRun(wt, nt) == nt) {
                        score += 50;  // building a bottle of one colour
                        if (nt + k == kBottleCapacity) score += 1000;
                    }
                    if (k == run) {
                        score += 30;
                        if (run == ns) score += 20;  // the source empties
                    } else {
                        score -= 40;  // splits the run
                    }
                }
                pool_.push_back({static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(t), score});
            }
        }
        f.end = pool_.size();
        f.next = f.begin;
        std::stable_sort(pool_.begin() + static_cast<std::ptrdiff_t>(f.begin), pool_.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        return f;
    }

    bool Finish(SolveStatus status) {
        result_.status = status;
        result_.statesExplored = table_.size();
        done_ = true;
        frames_.clear();
        pool_.clear();
        return true;
    }

    int filledToWin_;
    std::int64_t maxStates_;
    bool begun_ = false;
    bool done_ = false;
    SolveResult result_;
    std::vector<Word> words_;  // the board in its own bottle order
    std::vector<Word> canon_;
    StateTable table_;
    std::vector<Candidate> pool_;
    std::vector<Frame> frames_;
};

}  // namespace

SolverBoard BoardFromLevel(const Level& level) {
    return BoardFromCore(BoardOf(level));
}

SolverBoard BoardFromCore(const core::Board& source, std::vector<int>* boardIndex) {
    SolverBoard board;
    board.filledToWin = source.filledToWin;
    if (boardIndex) boardIndex->clear();
    std::unordered_map<std::uint32_t, ColorCode> codes;
    for (std::size_t b = 0; b < source.bottles.size(); ++b) {
        const core::Bottle& bottle = source.bottles[b];
        if (bottle.placeholder) continue;
        if (boardIndex) boardIndex->push_back(static_cast<int>(b));
        SolverBottle coded{};
        for (int i = 0; i < std::clamp(bottle.count, 0, kBottleCapacity); ++i) {
            const std::uint32_t key = LiquidKey(bottle.layers[static_cast<std::size_t>(i)]);
            auto it = codes.find(key);
            if (it == codes.end()) {
                const auto next = static_cast<ColorCode>(std::min<std::size_t>(codes.size() + 1, 255));
                it = codes.emplace(key, next).first;
            }
            coded[static_cast<std::size_t>(i)] = it->second;
        }
        board.bottles.push_back(coded);
    }
    return board;
}

int LayerCount(const SolverBottle& bottle) {
    return Count(Pack(bottle));
}

bool IsComplete(const SolverBottle& bottle) {
    return Complete(Pack(bottle));
}

bool IsSolved(const SolverBoard& board) {
    int complete = 0;
    for (const SolverBottle& b : board.bottles) {
        const Word w = Pack(b);
        if (w == 0) continue;
        if (!Complete(w)) return false;
        ++complete;
    }
    return complete >= board.filledToWin;
}

int PourAmount(const SolverBoard& board, int from, int to) {
    const int n = static_cast<int>(board.bottles.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) return 0;
    const Word s = Pack(board.bottles[static_cast<std::size_t>(from)]);
    const Word t = Pack(board.bottles[static_cast<std::size_t>(to)]);
    const int ns = Count(s), nt = Count(t);
    if (ns == 0 || Complete(s) || nt == kBottleCapacity) return 0;
    if (nt > 0 && Layer(t, nt - 1) != Layer(s, ns - 1)) return 0;
    return std::min(TopRun(s, ns), kBottleCapacity - nt);
}

int Pour(SolverBoard& board, int from, int to) {
    const int k = PourAmount(board, from, to);
    if (k == 0) return 0;
    SolverBottle& s = board.bottles[static_cast<std::size_t>(from)];
    SolverBottle& t = board.bottles[static_cast<std::size_t>(to)];
    const int ns = LayerCount(s), nt = LayerCount(t);
    const ColorCode colour = s[static_cast<std::size_t>(ns - 1)];
    for (int i = 0; i < k; ++i) {
        t[static_cast<std::size_t>(nt + i)] = colour;
        s[static_cast<std::size_t>(ns - 1 - i)] = 0;
    }
    return k;
}

SolveResult Solve(const SolverBoard& board, const SolveOptions& options) {
    Search search(board, options);
    search.Advance(options.maxStates);
    return search.result();
}

struct ExactSearch::Impl : Search {
    using Search::Search;
};

ExactSearch::ExactSearch(const SolverBoard& board, const SolveOptions& options)
    : impl_(std::make_unique<Impl>(board, options)) {}
ExactSearch::~ExactSearch() = default;
ExactSearch::ExactSearch(ExactSearch&&) noexcept = default;
ExactSearch& ExactSearch::operator=(ExactSearch&&) noexcept = default;

bool ExactSearch::Advance(std::int64_t states) {
    return impl_->Advance(states);
}
bool ExactSearch::done() const {
    return impl_->done();
}
const SolveResult& ExactSearch::result() const {
    return impl_->result();
}

SolveResult Solve(const core::Board& board, const SolveOptions& options) {
    std::vector<int> boardIndex;
    SolveResult result = Solve(BoardFromCore(board, &boardIndex), options);
    for (Move& m : result.solution) {
        m.from = boardIndex[static_cast<std::size_t>(m.from)];
        m.to = boardIndex[static_cast<std::size_t>(m.to)];
    }
    return result;
}

const char* SolveStatusName(SolveStatus status) {
    switch (status) {
        case SolveStatus::Solvable:
            return "yes";
        case SolveStatus::Unsolvable:
            return "no";
        case SolveStatus::GaveUp:
            return "unknown";
    }
    return "unknown";
}

}  // namespace decant::levels
