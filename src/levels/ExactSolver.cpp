// The exact solver and the game's searches on solver boards.
//   [SECTION] Packing: a bottle in one machine word, the packed board's questions
//   [SECTION] The state table: every canonical board seen, packed
//   [SECTION] The depth-first search, a slice at a time
//   [SECTION] The breadth-first search for a shortest solution
//   [SECTION] Solver boards from levels and from the core board
//   [SECTION] The rule on solver boards: layers, completion, the win, a pour
//   [SECTION] Entry points: Solve, ExactSearch, ShortestSearch
#include "levels/ExactSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "core/Board.h"
#include "platform/port/UninitArray.h"

namespace decant::levels {

using common::BoardOf;
using common::kBottleCapacity;
using common::Level;
using common::LiquidKey;
using common::Move;
using engine::Color;

namespace {

// [SECTION] Packing: a bottle in one machine word, the packed board's questions

// The search packs a bottle into one word of kBits a layer, bottom layer in the low bits: 4 bits (16-bit
// words) when the board has at most 15 colours, which is every shipped level, else 8 bits. A word of 0 is an
// empty bottle.
template <typename W, int kBits>
struct Packing {
    using Word = W;
    static constexpr bool kHidden = false;
    static constexpr int kColours = 1 << kBits;
    static constexpr W kLayerMask = static_cast<W>(kColours - 1);

    static W FromBottle(const SolverBottle& bottle, const SolverHidden& = {}) {
        W w = 0;
        for (int i = 0; i < kBottleCapacity && bottle[static_cast<std::size_t>(i)] != 0; ++i)
            w = static_cast<W>(w | static_cast<W>(bottle[static_cast<std::size_t>(i)]) << (kBits * i));
        return w;
    }
    static int At(W w, int i) { return static_cast<int>((w >> (kBits * i)) & kLayerMask); }
    static W With(W w, int i, int colour) {
        return static_cast<W>(w | static_cast<W>(colour) << (kBits * i));
    }
    static W Below(W w, int n) {  // the bottom n layers only
        return n == 0 ? W{0} : static_cast<W>(w & static_cast<W>((std::uint64_t{1} << (kBits * n)) - 1));
    }
    // A target of `count` layers given k layers of `colour`; a source of `count` layers giving up k.
    static W Into(W w, int count, int k, int colour) {
        for (int i = 0; i < k; ++i)
            w = With(w, count + i, colour);
        return w;
    }
    static W OutOf(W w, int count, int k) { return Below(w, count - k); }
};

// The same for a board played hidden, with room above the layers for the layer count and the hidden layers;
// the layer fields at and above the count hold what the completion test still reads there (SolverHidden).
template <typename W, int kBits>
struct HiddenPacking {
    using Word = W;
    static constexpr bool kHidden = true;
    static constexpr int kColours = 1 << kBits;
    static constexpr W kLayerMask = static_cast<W>(kColours - 1);
    static constexpr int kCountShift = kBits * kBottleCapacity;
    static constexpr int kHiddenShift = kCountShift + 3;
    static_assert(kHiddenShift + 2 <= static_cast<int>(sizeof(W) * 8));

    static W FromBottle(const SolverBottle& bottle, const SolverHidden& hidden) {
        int n = 0;
        W w = 0;
        for (; n < kBottleCapacity && bottle[static_cast<std::size_t>(n)] != 0; ++n)
            w = Set(w, n, bottle[static_cast<std::size_t>(n)]);
        for (int i = n; i < kBottleCapacity; ++i)
            w = Set(w, i, hidden.above[static_cast<std::size_t>(i)]);
        return Settle(w, n, std::min<int>(hidden.layers, std::max(n - 1, 0)));
    }
    static void ToBottle(W w, SolverBottle& bottle, SolverHidden& hidden) {
        const int n = Count(w);
        bottle = {};
        hidden = {};
        for (int i = 0; i < kBottleCapacity; ++i)
            (i < n ? bottle : hidden.above)[static_cast<std::size_t>(i)] = static_cast<ColorCode>(At(w, i));
        hidden.layers = static_cast<std::uint8_t>(Hidden(w));
    }
    static int At(W w, int i) { return static_cast<int>((w >> (kBits * i)) & kLayerMask); }
    static int Count(W w) { return static_cast<int>((w >> kCountShift) & 7); }
    static int Hidden(W w) { return static_cast<int>((w >> kHiddenShift) & 3); }

    static W Into(W w, int count, int k, int colour) {
        for (int i = 0; i < k; ++i)
            w = Set(w, count + i, colour);
        // The target's completion step: four agreeing slots show every layer, whatever the count.
        const bool agree = At(w, 0) == At(w, 1) && At(w, 1) == At(w, 2) && At(w, 2) == At(w, 3);
        return Settle(w, count + k, agree ? 0 : Hidden(w));
    }
    static W OutOf(W w, int count, int k) {
        const int n = count - k;
        return Settle(w, n, core::HiddenAfterPour(Hidden(w), n));
    }

  private:
    static W Set(W w, int i, int colour) {
        const int shift = kBits * i;
        return static_cast<W>((w & ~static_cast<W>(kLayerMask << shift)) | static_cast<W>(colour) << shift);
    }
    // Stores the count and the hidden layers and keeps, above the layers, only what the completion test can
    // still use, so that bottles which play alike have one word. While a layer is hidden, slots 0 and 1 keep
    // their colours (slot h shows only once a pour has taken every layer above it), so four slots can agree
    // only when those two do, and only in the bottom layer's colour.
    static W Settle(W w, int count, int hidden) {
        const int bottom = At(w, 0);
        const bool useful = hidden > 0 && At(w, 1) == bottom;
        for (int i = count; i < kBottleCapacity; ++i)
            if (!useful || At(w, i) != bottom) w = Set(w, i, 0);
        w = static_cast<W>(w & static_cast<W>((W{1} << kCountShift) - 1));
        return static_cast<W>(w | static_cast<W>(static_cast<W>(count) << kCountShift) |
                              static_cast<W>(static_cast<W>(hidden) << kHiddenShift));
    }
};

// What the move generator needs of one bottle, kept beside its word and refreshed when a pour changes it.
struct BottleInfo {
    std::uint8_t count = 0;  // layers
    std::uint8_t top = 0;    // colour of the top layer, 0 when empty
    std::uint8_t run = 0;    // layers in the top run
    bool complete = false;
};

template <typename P>
BottleInfo Describe(typename P::Word w) {
    BottleInfo b;
    int n = 0;
    int shown = 0;  // the layers a top run may take
    if constexpr (P::kHidden) {
        n = P::Count(w);
        shown = n - P::Hidden(w);
    } else {
        while (n < kBottleCapacity && P::At(w, n) != 0)
            ++n;
        shown = n;
    }
    b.count = static_cast<std::uint8_t>(n);
    if (n == 0) return b;
    const int top = P::At(w, n - 1);
    int r = 1;
    while (r < shown && P::At(w, n - 1 - r) == top)
        ++r;
    b.top = static_cast<std::uint8_t>(top);
    b.run = static_cast<std::uint8_t>(r);
    if constexpr (P::kHidden) {
        b.complete = n == kBottleCapacity && P::At(w, 0) == top && P::At(w, 1) == top && P::At(w, 2) == top;
    } else {
        b.complete = n == kBottleCapacity && r == kBottleCapacity;
    }
    return b;
}

const SolverHidden& HiddenOf(const SolverBoard& board, std::size_t i) {
    static const SolverHidden kNone;
    return i < board.hidden.size() ? board.hidden[i] : kNone;
}

// The layers a pour moves, once it is allowed: the board core's rule on the packed bottles.
inline int Amount(const BottleInfo& source, const BottleInfo& target) {
    return core::PourLayers(source.run, target.count);
}

// [SECTION] The state table: every canonical board seen, packed

// The exact set of canonical states. Keys (the sorted bottle words) live packed end to end in small blocks of
// equal size, so the set never moves them and wastes at most one block; an open-addressing table of 32-bit
// slots finds them. A slot holds the key's index + 1 in its low bits and, in the bits the index does not need
// yet, a tag from the hash that turns away most mismatches without reading the key.
template <typename Word>
class StateTable {
  public:
    explicit StateTable(std::size_t keyWords) : keyWords_(keyWords) { Resize(kFirstBits); }

    // Answers true when the key was not in the table yet. key holds keyWords words.
    bool Insert(const Word* key, std::uint64_t hash) {
        const std::uint32_t tag = Tag(hash);
        std::size_t i = static_cast<std::size_t>(hash) & mask_;
        for (;; i = (i + 1) & mask_) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) break;
            if ((slot & ~indexMask_) == tag &&
                std::equal(key, key + keyWords_, KeyAt((slot & indexMask_) - 1)))
                return false;
        }
        // A block is written before it is read: it is not cleared first (small searches would pay for it).
        if ((count_ & (kBlockKeys - 1)) == 0)
            blocks_.push_back(port::MakeUninitArray<Word>(kBlockKeys * keyWords_));
        std::copy(key, key + keyWords_, KeyAt(count_));
        slots_[i] = tag | static_cast<std::uint32_t>(++count_);
        if (count_ * 4 > slots_.size() * 3) Resize(bits_ + 1);
        return true;
    }

    bool Contains(const Word* key, std::uint64_t hash) const {
        const std::uint32_t tag = Tag(hash);
        for (std::size_t i = static_cast<std::size_t>(hash) & mask_;; i = (i + 1) & mask_) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return false;
            if ((slot & ~indexMask_) == tag &&
                std::equal(key, key + keyWords_, KeyAt((slot & indexMask_) - 1)))
                return true;
        }
    }

    std::int64_t size() const { return static_cast<std::int64_t>(count_); }
    // The slots cannot grow further without running out of index bits.
    bool Full() const { return bits_ >= 31; }
    std::size_t Bytes() const {
        return slots_.capacity() * sizeof(std::uint32_t) +
               blocks_.size() * kBlockKeys * keyWords_ * sizeof(Word) +
               blocks_.capacity() * sizeof(blocks_[0]);
    }

    static std::uint64_t Hash(const Word* key, std::size_t words) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        std::size_t i = 0;
        for (; i + kPerChunk <= words; i += kPerChunk) {
            std::uint64_t chunk;
            std::memcpy(&chunk, key + i, sizeof chunk);
            h = Mix(h ^ chunk);
        }
        if (i < words) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, key + i, (words - i) * sizeof(Word));
            h = Mix(h ^ chunk);
        }
        // The slot comes from the low bits and the tag from the high ones: finish with a full avalanche.
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

  private:
    static constexpr int kFirstBits = 10;
    static constexpr std::size_t kBlockKeys = 512;  // a power of two
    static constexpr std::size_t kPerChunk = sizeof(std::uint64_t) / sizeof(Word);

    static std::uint64_t Mix(std::uint64_t h) {
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 32);
    }

    bool Same(const Word* a, const Word* b) const {
        std::size_t i = 0;
        for (; i + kPerChunk <= keyWords_; i += kPerChunk) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i, sizeof x);
            std::memcpy(&y, b + i, sizeof y);
            if (x != y) return false;
        }
        for (; i < keyWords_; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    std::uint32_t Tag(std::uint64_t hash) const {
        return static_cast<std::uint32_t>(hash >> 32) & ~indexMask_;
    }
    Word* KeyAt(std::size_t n) { return &blocks_[n / kBlockKeys][(n & (kBlockKeys - 1)) * keyWords_]; }
    const Word* KeyAt(std::size_t n) const {
        return &blocks_[n / kBlockKeys][(n & (kBlockKeys - 1)) * keyWords_];
    }

    void Resize(int bits) {
        bits_ = bits;
        indexMask_ = static_cast<std::uint32_t>((std::uint64_t{1} << bits) - 1);
        std::vector<std::uint32_t>(std::size_t{1} << bits, 0).swap(slots_);
        mask_ = slots_.size() - 1;
        for (std::size_t n = 0; n < count_; ++n) {
            const Word* key = KeyAt(n);
            const std::uint64_t h = Hash(key, keyWords_);
            std::size_t i = static_cast<std::size_t>(h) & mask_;
            while (slots_[i] != 0)
                i = (i + 1) & mask_;
            slots_[i] = Tag(h) | static_cast<std::uint32_t>(n + 1);
        }
    }

    std::size_t keyWords_;
    std::vector<std::unique_ptr<Word[]>> blocks_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::uint32_t indexMask_ = 0;
    int bits_ = 0;
    std::size_t count_ = 0;
};

// [SECTION] The depth-first search, a slice at a time

struct Candidate {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::int16_t score = 0;  // the move's rank while its state's moves are sorted
};

// A move's rank in the order its state's moves are tried (0 first), by what it does to its target and to its
// source, and the length of the source's top run.
enum TargetKind { kOntoMixed, kOntoOneColour, kCompletes, kIntoEmpty, kTargetKinds };
enum SourceKind { kEmptiesSource, kWholeRun, kSplitsRun, kSourceKinds };
constexpr int kRanks = 12;
using RankTable =
    std::array<std::array<std::array<std::uint8_t, kBottleCapacity>, kSourceKinds>, kTargetKinds>;

constexpr std::array<std::array<std::uint8_t, kBottleCapacity>, kSourceKinds> Flat(int empties, int whole,
                                                                                   int split) {
    const auto e = static_cast<std::uint8_t>(empties), w = static_cast<std::uint8_t>(whole),
               p = static_cast<std::uint8_t>(split);
    return {{{e, e, e, e}, {w, w, w, w}, {p, p, p, p}}};
}

// The order the catalogue was built with: a move that completes a bottle, then one that builds on a bottle of
// one colour, then one onto a mixed bottle, then one into an empty bottle (the longer the run, the better);
// within the first three, a move that empties its source before one that moves its whole run before one that
// splits it; except that building on one colour by splitting the run comes after the mixed moves that do not
// split.
constexpr RankTable kCatalogueRanks = {{
    Flat(5, 6, 8),                                       // onto a mixed bottle
    Flat(3, 4, 7),                                       // onto a bottle of one colour
    Flat(0, 1, 2),                                       // completing it
    {{{11, 10, 9, 9}, {11, 10, 9, 9}, {11, 10, 9, 9}}},  // into an empty bottle, by run
}};

// The order found quickest on the shipped levels and on random deals (a quarter fewer states over the
// catalogue; its hardest level under the order above, 339, takes 1,079 states instead of 15,946): completing
// a bottle, or moving a run of three into an empty bottle (its bottle is left a layer from empty); then
// building on a bottle of one colour with a whole run; then a shorter run into an empty bottle; then building
// on one colour by splitting a run; a mixed target last.
constexpr RankTable kFastRanks = {{
    Flat(9, 8, 9),                                 // onto a mixed bottle
    Flat(4, 2, 6),                                 // onto a bottle of one colour
    Flat(0, 0, 0),                                 // completing it
    {{{4, 5, 0, 0}, {4, 5, 0, 0}, {4, 5, 0, 0}}},  // into an empty bottle, by run
}};

// A search that can run a slice at a time; Search below is the one for each packing.
class SearchBase {
  public:
    virtual ~SearchBase() = default;
    // Runs until the search ends or `states` more distinct states have been kept; answers whether it ended.
    virtual bool Advance(std::int64_t states) = 0;
    bool done() const { return done_; }
    const SolveResult& result() const { return result_; }

  protected:
    bool done_ = false;
    SolveResult result_;
};

// For a board the search cannot take (more than 255 bottles: indices are kept in a byte): no answer.
class NoSearch final : public SearchBase {
  public:
    NoSearch() { done_ = true; }
    bool Advance(std::int64_t) override { return true; }
};

// Depth-first search. The board is kept in its own bottle order (moves and their order depend on it) and,
// beside it, as its sorted words (the canonical key). A move is first tried on a copy of the key, where only
// its two bottles change; the board itself changes only when that key is new.
template <typename P>
class Search final : public SearchBase {
    using Word = typename P::Word;

    struct Frame {
        std::uint32_t begin = 0, end = 0, next = 0;  // this state's candidates in the pool
        std::uint8_t from = 0, to = 0;               // the move to the state above, once there is one
        Word fromWord = 0, toWord = 0;               // the two bottles before that move
        BottleInfo fromInfo, toInfo;
    };

  public:
    Search(const SolverBoard& board, const SolveOptions& options)
        : n_(static_cast<int>(board.bottles.size())),
          filledToWin_(board.filledToWin),
          maxStates_(options.maxStates),
          rank_(options.order == SearchOrder::Catalogue ? &kCatalogueRanks : &kFastRanks),
          table_(board.bottles.size()),
          buckets_(board.bottles.size() > kMaskBottles
                       ? static_cast<std::size_t>(P::kColours) * board.bottles.size()
                       : 0) {
        for (std::size_t i = 0; i < board.bottles.size(); ++i) {
            words_.push_back(P::FromBottle(board.bottles[i], HiddenOf(board, i)));
            info_.push_back(Describe<P>(words_.back()));
            Count(info_.back(), 1);
            Show(static_cast<int>(info_.size()) - 1, info_.back(), true);
        }
        keys_ = words_;
        std::sort(keys_.begin(), keys_.end());
        scratch_.resize(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_));
        pool_.reserve(scratch_.size());
        frames_.reserve(64);
    }

    bool Advance(std::int64_t states) override {
        if (done_) return true;
        const std::int64_t stopAt = table_.size() + std::max<std::int64_t>(states, 1);
        if (!begun_) {
            begun_ = true;
            table_.Insert(keys_.data(), Hash(keys_.data()));
            if (Solved() || Known(keys_.data())) return Finish(SolveStatus::Solvable);
            frames_.push_back(Expand());
        }
        while (!frames_.empty()) {
            Frame& f = frames_.back();
            if (f.next == f.end) {
                pool_.resize(f.begin);
                frames_.pop_back();
                if (!frames_.empty()) Undo(frames_.back());
                continue;
            }
            const Candidate c = pool_[f.next++];
            // The two bottles after the move, and the key they make.
            const BottleInfo s = info_[c.from], t = info_[c.to];
            const int k = Amount(s, t);
            const Word to = P::Into(words_[c.to], t.count, k, s.top);
            const Word from = P::OutOf(words_[c.from], s.count, k);
            const std::size_t n = static_cast<std::size_t>(n_);
            const std::size_t depth = frames_.size();  // the child's key goes one place above this state's
            if (keys_.size() < (depth + 1) * n) keys_.resize(2 * (depth + 1) * n);
            Word* child = keys_.data() + depth * n;
            std::copy(child - n, child, child);
            Replace(child, n, words_[c.from], from);
            Replace(child, n, words_[c.to], to);
            if (!table_.Insert(child, Hash(child))) continue;

            f.from = c.from;
            f.to = c.to;
            f.fromWord = words_[c.from];
            f.toWord = words_[c.to];
            f.fromInfo = s;
            f.toInfo = t;
            BottleInfo sourceAfter;
            if (k < s.run) {
                sourceAfter = {static_cast<std::uint8_t>(s.count - k), s.top,
                               static_cast<std::uint8_t>(s.run - k), false};
            } else if (k < s.count) {
                sourceAfter = Describe<P>(from);
            }
            Change(c.from, from, sourceAfter);
            if constexpr (P::kHidden) {
                Change(c.to, to, Describe<P>(to));  // the pour may have shown its hidden layers
            } else {
                const auto targetRun = static_cast<std::uint8_t>(t.count == 0 ? k : t.run + k);
                const auto targetCount = static_cast<std::uint8_t>(t.count + k);
                Change(c.to, to,
                       {targetCount, s.top, targetRun,
                        targetCount == kBottleCapacity && targetRun == kBottleCapacity});
            }

            if (Solved() || Known(child)) {
                for (const Frame& g : frames_)
                    result_.solution.push_back({g.from, g.to});
                return Finish(SolveStatus::Solvable);
            }
            if (table_.size() >= maxStates_ || table_.Full()) return Finish(SolveStatus::GaveUp);
            frames_.push_back(Expand());
            if (table_.size() >= stopAt) {
                result_.statesExplored = table_.size();
                return false;
            }
        }
        return Finish(SolveStatus::Unsolvable);
    }

  public:
    // States known to be solvable (on the solutions of earlier searches); reaching one solves the board.
    void UseKnown(StateTable<Word>* known) { known_ = known; }

  private:
    bool Known(const Word* key) const { return known_ && known_->Contains(key, Hash(key)); }

    bool Finish(SolveStatus status) {
        // The states of a solution's way are solvable: later searches that share `known_` may stop there.
        if (status == SolveStatus::Solvable && known_) {
            const std::size_t n = static_cast<std::size_t>(n_);
            for (std::size_t d = 0; d <= frames_.size() && (d + 1) * n <= keys_.size(); ++d)
                known_->Insert(keys_.data() + d * n, Hash(keys_.data() + d * n));
        }
        result_.status = status;
        result_.statesExplored = table_.size();
        result_.memoryBytes =
            static_cast<std::int64_t>(table_.Bytes() + pool_.capacity() * sizeof(Candidate) +
                                      frames_.capacity() * sizeof(Frame) + keys_.capacity() * sizeof(Word));
        done_ = true;
        frames_.clear();
        pool_.clear();
        return true;
    }

    std::uint64_t Hash(const Word* key) const {
        return StateTable<Word>::Hash(key, static_cast<std::size_t>(n_));
    }

    bool Solved() const { return unsorted_ == 0 && complete_ >= filledToWin_; }

    void Count(const BottleInfo& b, int sign) {
        if (b.count != 0 && !b.complete) unsorted_ += sign;
        if (b.complete) complete_ += sign;
    }

    void Change(int i, Word w, const BottleInfo& info) {
        const auto u = static_cast<std::size_t>(i);
        Count(info_[u], -1);
        Show(i, info_[u], false);
        words_[u] = w;
        info_[u] = info;
        Count(info, 1);
        Show(i, info, true);
    }

    // Keeps bottle i's bit in showing_ (boards of up to kMaskBottles bottles).
    void Show(int i, const BottleInfo& b, bool on) {
        if (n_ > kMaskBottles || b.count >= kBottleCapacity) return;
        const std::uint64_t bit = std::uint64_t{1} << i;
        showing_[b.top] = on ? showing_[b.top] | bit : showing_[b.top] & ~bit;
    }

    // Back to the state of frame f, before its move (its key is still in place below the child's).
    void Undo(const Frame& f) {
        Change(f.from, f.fromWord, f.fromInfo);
        Change(f.to, f.toWord, f.toInfo);
    }

    // Puts w in place of one word `old` of the sorted key, keeping it sorted.
    static void Replace(Word* key, std::size_t size, Word old, Word w) {
        std::size_t p = 0;
        while (key[p] != old)
            ++p;
        while (p > 0 && key[p - 1] > w) {
            key[p] = key[p - 1];
            --p;
        }
        while (p + 1 < size && key[p + 1] < w) {
            key[p] = key[p + 1];
            ++p;
        }
        key[p] = w;
    }

    // The moves of the current state, best first by the order's rank (ties in bottle order). Moves that
    // cannot matter are left out: pouring from a complete bottle (it is corked), pouring a bottle of one
    // colour into an empty one (the same multiset), and every empty target but the first (they are
    // interchangeable). A counting sort by rank keeps the bottle order within a rank.
    Frame Expand() {
        Frame f;
        f.begin = static_cast<std::uint32_t>(pool_.size());
        Candidate* found = scratch_.data();
        std::size_t m = 0;
        std::array<std::uint32_t, kRanks + 1> perRank{};
        const RankTable& rank = *rank_;
        auto add = [&](int from, int to, int r) {
            found[m++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                          static_cast<std::int16_t>(r)};
            ++perRank[static_cast<std::size_t>(r) + 1];
        };
        const BottleInfo* info = info_.data();
        // One target: its rank as the destination of src's top run.
        auto onto = [&](int s, const BottleInfo& src, int t) {
            const BottleInfo dst = info[t];
            const int k = Amount(src, dst);
            const int target = dst.run != dst.count               ? kOntoMixed
                               : dst.count + k == kBottleCapacity ? kCompletes
                                                                  : kOntoOneColour;
            const int source = k != src.run ? kSplitsRun : src.run == src.count ? kEmptiesSource : kWholeRun;
            add(s, t, rank[target][source][src.run - 1]);
        };
        int firstEmpty = -1;
        if (n_ <= kMaskBottles) {
            const auto& showing = showing_;
            if (showing[0] != 0) firstEmpty = std::countr_zero(showing[0]);
            for (int s = 0; s < n_; ++s) {
                const BottleInfo src = info[s];
                if (src.count == 0 || src.complete) continue;
                for (std::uint64_t to = showing[src.top] & ~(std::uint64_t{1} << s); to != 0; to &= to - 1)
                    onto(s, src, std::countr_zero(to));
                if (firstEmpty >= 0 && src.run != src.count)
                    add(s, firstEmpty, rank[kIntoEmpty][kWholeRun][src.run - 1]);
            }
        } else {
            std::array<std::uint8_t, P::kColours> inBucket{};
            const auto n = static_cast<std::size_t>(n_);
            std::uint8_t* buckets = buckets_.data();
            for (int t = 0; t < n_; ++t) {
                const BottleInfo b = info[t];
                if (b.count == 0) {
                    if (firstEmpty < 0) firstEmpty = t;
                } else if (b.count < kBottleCapacity) {
                    buckets[b.top * n + inBucket[b.top]++] = static_cast<std::uint8_t>(t);
                }
            }
            for (int s = 0; s < n_; ++s) {
                const BottleInfo src = info[s];
                if (src.count == 0 || src.complete) continue;
                const std::uint8_t* bucket = buckets + src.top * n;
                for (int q = 0; q < inBucket[src.top]; ++q)
                    if (bucket[q] != s) onto(s, src, bucket[q]);
                if (firstEmpty >= 0 && src.run != src.count)
                    add(s, firstEmpty, rank[kIntoEmpty][kWholeRun][src.run - 1]);
            }
        }
        for (int r = 1; r <= kRanks; ++r)
            perRank[static_cast<std::size_t>(r)] += perRank[static_cast<std::size_t>(r) - 1];
        pool_.resize(f.begin + m);
        Candidate* out = pool_.data() + f.begin;
        for (std::size_t i = 0; i < m; ++i)
            out[perRank[static_cast<std::size_t>(found[i].score)]++] = found[i];
        f.end = static_cast<std::uint32_t>(pool_.size());
        f.next = f.begin;
        return f;
    }

    int n_;
    int filledToWin_;
    std::int64_t maxStates_;
    const RankTable* rank_;
    bool begun_ = false;
    std::vector<Word> words_;  // the board in its own bottle order
    std::vector<BottleInfo> info_;
    // The canonical keys (the words sorted) of the states on the stack, one above the other, and above them
    // the key of the move being tried: a step back needs no re-sorting.
    std::vector<Word> keys_;
    int unsorted_ = 0;  // bottles neither empty nor complete
    int complete_ = 0;
    StateTable<Word> table_;
    StateTable<Word>* known_ = nullptr;
    // Boards of up to kMaskBottles bottles: per colour, the bottles with room showing it on top, as bits,
    // kept in step with the board ("colour" 0 gathers the empty ones); larger boards: the same as lists,
    // made for each state.
    static constexpr int kMaskBottles = 64;
    std::array<std::uint64_t, P::kColours> showing_{};
    std::vector<std::uint8_t> buckets_;
    std::vector<Candidate> pool_;     // the untried moves of every state on the stack
    std::vector<Candidate> scratch_;  // one state's moves before sorting
    std::vector<Frame> frames_;
};

// [SECTION] The breadth-first search for a shortest solution

// The breadth-first search for a shortest solution. Every board reached is kept in its own bottle order (the
// moves name its bottles), with its parent and the pour from there; the state table holds their canonical
// keys.
class BreadthBase {
  public:
    virtual ~BreadthBase() = default;
    virtual bool Advance(std::int64_t work) = 0;
    bool done() const { return done_; }
    const std::optional<std::vector<Move>>& solution() const { return solution_; }
    std::int64_t workDone() const { return workDone_; }

  protected:
    bool done_ = false;
    std::optional<std::vector<Move>> solution_;
    std::int64_t workDone_ = 0;
};

class NoBreadth final : public BreadthBase {
  public:
    NoBreadth() { done_ = true; }
    bool Advance(std::int64_t) override { return true; }
};

template <typename P>
class Breadth final : public BreadthBase {
    using Word = typename P::Word;

  public:
    Breadth(const SolverBoard& board, std::int64_t maxBoards)
        : n_(board.bottles.size()),
          filledToWin_(board.filledToWin),
          maxBoards_(maxBoards),
          table_(board.bottles.size()),
          board_(n_),
          key_(n_),
          info_(n_) {
        for (std::size_t i = 0; i < board.bottles.size(); ++i)
            boards_.push_back(P::FromBottle(board.bottles[i], HiddenOf(board, i)));
        key_.assign(boards_.begin(), boards_.end());
        std::sort(key_.begin(), key_.end());
        table_.Insert(key_.data(), StateTable<Word>::Hash(key_.data(), n_));
        steps_.push_back({-1, 0, 0});
        if (Solved(boards_.data())) {
            solution_.emplace();
            done_ = true;
        }
    }

    bool Advance(std::int64_t work) override {
        std::int64_t spent = 0;
        while (!done_ && spent < work) {
            if (expanded_ >= steps_.size() || static_cast<std::int64_t>(steps_.size()) >= maxBoards_ ||
                table_.Full()) {
                done_ = true;  // nothing within the cap
                break;
            }
            const std::size_t at = expanded_++;
            ++spent;  // an expansion costs its share even when every pour it finds is known
            std::copy_n(boards_.begin() + static_cast<std::ptrdiff_t>(at * n_), n_, board_.begin());
            for (std::size_t i = 0; i < n_; ++i)
                info_[i] = Describe<P>(board_[i]);
            for (std::size_t s = 0; s < n_ && !done_; ++s) {
                const BottleInfo src = info_[s];
                // A complete bottle is corked; all of a bottle of one colour into an empty one is the same
                // board.
                if (src.count == 0 || src.complete) continue;
                const bool oneColour = src.run == src.count;
                bool emptyTried = false;
                for (std::size_t t = 0; t < n_ && !done_; ++t) {
                    const BottleInfo dst = info_[t];
                    if (t == s || dst.count == kBottleCapacity) continue;
                    if (dst.count == 0) {
                        if (emptyTried || oneColour) continue;  // empty bottles are interchangeable
                        emptyTried = true;
                    } else if (dst.top != src.top) {
                        continue;
                    }
                    const int k = Amount(src, dst);
                    const Word to = P::Into(board_[t], dst.count, k, src.top);
                    const Word from = P::OutOf(board_[s], src.count, k);
                    if (!Keep(at, s, t, from, to)) continue;
                    spent += ShortestSearch::kBoardCost;
                    if (Solved(boards_.data() + (steps_.size() - 1) * n_)) Found();
                }
            }
        }
        workDone_ += spent;
        if (done_) {
            std::vector<Word>().swap(boards_);
            std::vector<Step>().swap(steps_);
        }
        return done_;
    }

  private:
    struct Step {
        std::int32_t parent;
        std::uint8_t from, to;
    };

    // Keeps the board `at` with bottles s and t replaced, when its canonical key is new.
    bool Keep(std::size_t at, std::size_t s, std::size_t t, Word from, Word to) {
        const Word olds = board_[s], oldt = board_[t];
        board_[s] = from;
        board_[t] = to;
        key_.assign(board_.begin(), board_.end());
        std::sort(key_.begin(), key_.end());
        const bool fresh = table_.Insert(key_.data(), StateTable<Word>::Hash(key_.data(), n_));
        if (fresh) {
            boards_.insert(boards_.end(), board_.begin(), board_.end());
            steps_.push_back(
                {static_cast<std::int32_t>(at), static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(t)});
        }
        board_[s] = olds;
        board_[t] = oldt;
        return fresh;
    }

    bool Solved(const Word* board) const {
        int complete = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            if (board[i] == 0) continue;
            if (!Describe<P>(board[i]).complete) return false;
            ++complete;
        }
        return complete >= filledToWin_;
    }

    void Found() {
        std::vector<Move> path;
        for (std::int32_t k = static_cast<std::int32_t>(steps_.size()) - 1;
             steps_[static_cast<std::size_t>(k)].parent >= 0;
             k = steps_[static_cast<std::size_t>(k)].parent) {
            const Step& step = steps_[static_cast<std::size_t>(k)];
            path.push_back({step.from, step.to});
        }
        std::reverse(path.begin(), path.end());
        solution_ = std::move(path);
        done_ = true;
    }

    std::size_t n_;
    int filledToWin_;
    std::int64_t maxBoards_;
    StateTable<Word> table_;
    std::vector<Word> boards_;  // every board kept, n_ words each, in the order they were reached
    std::vector<Step> steps_;   // and how each was reached
    std::size_t expanded_ = 0;
    std::vector<Word> board_;  // the board being expanded
    std::vector<Word> key_;
    std::vector<BottleInfo> info_;
};

}  // namespace

// [SECTION] Solver boards from levels and from the core board

SolverBoard BoardFromLevel(const Level& level, bool hidden) {
    return BoardFromCore(BoardOf(level, hidden));
}

void CodeBottle(const core::Bottle& bottle, ColourCodes& codes, SolverBottle& layers, SolverHidden* hidden) {
    layers = {};
    const int n = std::clamp(bottle.count, 0, kBottleCapacity);
    for (int i = 0; i < n; ++i) {
        const auto next = static_cast<ColorCode>(std::min<std::size_t>(codes.size() + 1, 255));
        layers[static_cast<std::size_t>(i)] =
            codes.emplace(LiquidKey(bottle.layers[static_cast<std::size_t>(i)]), next).first->second;
    }
    if (!hidden) return;
    SolverHidden part;
    part.layers = static_cast<std::uint8_t>(core::HiddenLayers(bottle));
    for (int j = n; j < kBottleCapacity; ++j) {
        const auto it = codes.find(LiquidKey(bottle.layers[static_cast<std::size_t>(j)]));
        if (it != codes.end()) part.above[static_cast<std::size_t>(j)] = it->second;
    }
    using P = HiddenPacking<std::uint64_t, 8>;
    SolverBottle same;
    P::ToBottle(P::FromBottle(layers, part), same, part);  // only what can matter
    *hidden = part;
}

SolverBoard BoardFromCore(const core::Board& source, std::vector<int>* boardIndex, ColourCodes* codes) {
    SolverBoard board;
    board.filledToWin = source.filledToWin;
    if (boardIndex) boardIndex->clear();
    ColourCodes local;
    ColourCodes& known = codes ? *codes : local;
    const bool hidden = std::any_of(source.bottles.begin(), source.bottles.end(),
                                    [](const core::Bottle& b) { return b.hidden; });
    for (std::size_t b = 0; b < source.bottles.size(); ++b) {
        const core::Bottle& bottle = source.bottles[b];
        if (bottle.placeholder) continue;
        if (boardIndex) boardIndex->push_back(static_cast<int>(b));
        board.bottles.emplace_back();
        CodeBottle(bottle, known, board.bottles.back(), nullptr);
    }
    if (!hidden) return board;
    // The slots above the liquid, once every liquid colour has its code.
    for (const core::Bottle& bottle : source.bottles) {
        if (bottle.placeholder) continue;
        SolverBottle layers;
        CodeBottle(bottle, known, layers, &board.hidden.emplace_back());
    }
    return board;
}

// [SECTION] The rule on solver boards: layers, completion, the win, a pour

namespace {
using Wide = Packing<std::uint32_t, 8>;  // any colour code
using WideHidden = HiddenPacking<std::uint64_t, 8>;
BottleInfo Describe(const SolverBottle& bottle) {
    return Describe<Wide>(Wide::FromBottle(bottle));
}
}  // namespace

int LayerCount(const SolverBottle& bottle) {
    return Describe(bottle).count;
}

bool IsComplete(const SolverBottle& bottle) {
    return Describe(bottle).complete;
}

bool IsSolved(const SolverBoard& board) {
    int complete = 0;
    for (const SolverBottle& b : board.bottles) {
        const BottleInfo info = Describe(b);
        if (info.count == 0) continue;
        if (!info.complete) return false;
        ++complete;
    }
    return complete >= board.filledToWin;
}

int PourAmount(const SolverBoard& board, int from, int to) {
    const int n = static_cast<int>(board.bottles.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) return 0;
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    const BottleInfo src = Describe<WideHidden>(WideHidden::FromBottle(board.bottles[f], HiddenOf(board, f)));
    const BottleInfo dst = Describe<WideHidden>(WideHidden::FromBottle(board.bottles[t], HiddenOf(board, t)));
    if (src.count == 0 || src.complete || dst.count == kBottleCapacity) return 0;
    if (dst.count > 0 && dst.top != src.top) return 0;
    return Amount(src, dst);
}

int Pour(SolverBoard& board, int from, int to) {
    const int k = PourAmount(board, from, to);
    if (k == 0) return 0;
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    const WideHidden::Word source = WideHidden::FromBottle(board.bottles[f], HiddenOf(board, f));
    const WideHidden::Word target = WideHidden::FromBottle(board.bottles[t], HiddenOf(board, t));
    const BottleInfo src = Describe<WideHidden>(source), dst = Describe<WideHidden>(target);
    SolverHidden sh, th;
    WideHidden::ToBottle(WideHidden::OutOf(source, src.count, k), board.bottles[f], sh);
    WideHidden::ToBottle(WideHidden::Into(target, dst.count, k, src.top), board.bottles[t], th);
    if (!board.hidden.empty()) {
        board.hidden[f] = sh;
        board.hidden[t] = th;
    }
    return k;
}

// [SECTION] Entry points: Solve, ExactSearch, ShortestSearch

namespace {
// The packing a board takes: none for more than 255 bottles (moves keep their indices in a byte); a board
// with a layer still hidden takes the packing that counts them.
enum class Width { None, Narrow, Wide, NarrowHidden, WideHidden };
Width PackingOf(const SolverBoard& board) {
    if (board.bottles.size() > 255) return Width::None;
    ColorCode most = 0;
    for (const SolverBottle& b : board.bottles)
        most = std::max(most, *std::max_element(b.begin(), b.end()));
    const bool hidden = std::any_of(board.hidden.begin(), board.hidden.end(),
                                    [](const SolverHidden& h) { return h.layers > 0; });
    if (hidden) return most < 16 ? Width::NarrowHidden : Width::WideHidden;
    return most < 16 ? Width::Narrow : Width::Wide;
}

std::unique_ptr<SearchBase> MakeSearch(const SolverBoard& board, const SolveOptions& options) {
    switch (PackingOf(board)) {
        case Width::None:
            return std::make_unique<NoSearch>();
        case Width::Narrow:
            return std::make_unique<Search<Packing<std::uint16_t, 4>>>(board, options);
        case Width::NarrowHidden:
            return std::make_unique<Search<HiddenPacking<std::uint32_t, 4>>>(board, options);
        case Width::WideHidden:
            return std::make_unique<Search<HiddenPacking<std::uint64_t, 8>>>(board, options);
        case Width::Wide:
            break;
    }
    return std::make_unique<Search<Packing<std::uint32_t, 8>>>(board, options);
}
}  // namespace

namespace {
template <typename P>
SolveStatus EachWith(const std::vector<SolverBoard>& boards, const SolveOptions& options) {
    StateTable<typename P::Word> known(boards.front().bottles.size());
    for (const SolverBoard& board : boards) {
        Search<P> search(board, options);
        search.UseKnown(&known);
        search.Advance(options.maxStates);
        if (search.result().status != SolveStatus::Solvable) return search.result().status;
    }
    return SolveStatus::Solvable;
}
}  // namespace

SolveStatus SolveEach(const std::vector<SolverBoard>& boards, const SolveOptions& options) {
    if (boards.empty()) return SolveStatus::Solvable;
    const Width width = PackingOf(boards.front());
    const bool alike = std::all_of(boards.begin(), boards.end(), [&](const SolverBoard& b) {
        return b.bottles.size() == boards.front().bottles.size() &&
               b.filledToWin == boards.front().filledToWin && PackingOf(b) == width;
    });
    if (alike) {
        switch (width) {
            case Width::None:
                return SolveStatus::GaveUp;
            case Width::Narrow:
                return EachWith<Packing<std::uint16_t, 4>>(boards, options);
            case Width::NarrowHidden:
                return EachWith<HiddenPacking<std::uint32_t, 4>>(boards, options);
            case Width::WideHidden:
                return EachWith<HiddenPacking<std::uint64_t, 8>>(boards, options);
            case Width::Wide:
                return EachWith<Packing<std::uint32_t, 8>>(boards, options);
        }
    }
    for (const SolverBoard& board : boards)
        if (const SolveStatus s = Solve(board, options).status; s != SolveStatus::Solvable) return s;
    return SolveStatus::Solvable;
}

SolveResult Solve(const SolverBoard& board, const SolveOptions& options) {
    const std::unique_ptr<SearchBase> search = MakeSearch(board, options);
    search->Advance(options.maxStates);
    return search->result();
}

struct ExactSearch::Impl {
    std::unique_ptr<SearchBase> search;
};

ExactSearch::ExactSearch(const SolverBoard& board, const SolveOptions& options)
    : impl_(std::make_unique<Impl>(Impl{MakeSearch(board, options)})) {}
ExactSearch::~ExactSearch() = default;
ExactSearch::ExactSearch(ExactSearch&&) noexcept = default;
ExactSearch& ExactSearch::operator=(ExactSearch&&) noexcept = default;

bool ExactSearch::Advance(std::int64_t states) {
    return impl_->search->Advance(states);
}
bool ExactSearch::done() const {
    return impl_->search->done();
}
const SolveResult& ExactSearch::result() const {
    return impl_->search->result();
}

namespace {
std::unique_ptr<BreadthBase> MakeBreadth(const SolverBoard& board, std::int64_t maxBoards) {
    switch (PackingOf(board)) {
        case Width::None:
            return std::make_unique<NoBreadth>();
        case Width::Narrow:
            return std::make_unique<Breadth<Packing<std::uint16_t, 4>>>(board, maxBoards);
        case Width::NarrowHidden:
            return std::make_unique<Breadth<HiddenPacking<std::uint32_t, 4>>>(board, maxBoards);
        case Width::WideHidden:
            return std::make_unique<Breadth<HiddenPacking<std::uint64_t, 8>>>(board, maxBoards);
        case Width::Wide:
            break;
    }
    return std::make_unique<Breadth<Packing<std::uint32_t, 8>>>(board, maxBoards);
}
}  // namespace

struct ShortestSearch::Impl {
    std::unique_ptr<BreadthBase> search;
};

ShortestSearch::ShortestSearch(const SolverBoard& board, std::int64_t maxBoards)
    : impl_(std::make_unique<Impl>(Impl{MakeBreadth(board, maxBoards)})) {}
ShortestSearch::~ShortestSearch() = default;
ShortestSearch::ShortestSearch(ShortestSearch&&) noexcept = default;
ShortestSearch& ShortestSearch::operator=(ShortestSearch&&) noexcept = default;

bool ShortestSearch::Advance(std::int64_t work) {
    return impl_->search->done() || impl_->search->Advance(work);
}
bool ShortestSearch::done() const {
    return impl_->search->done();
}
const std::optional<std::vector<Move>>& ShortestSearch::solution() const {
    return impl_->search->solution();
}
std::int64_t ShortestSearch::workDone() const {
    return impl_->search->workDone();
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
