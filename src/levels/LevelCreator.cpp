/*
 * Makes one candidate level per pass by dealing colours at random, and edits the catalogue that
 * holds stored levels. LevelSetUp picks the colours, fills the shared pool ColorsList and has
 * AddBottles deal one bottle at a time; each layer dealt leaves the pool, so early bottles limit
 * what later ones can get. A stuck bottle throws NotValue, which AddBottles turns into a delayed
 * new pass while the current one goes on. PoolExhausted ends the pass without a candidate. A pass
 * uses up the working budgets and the pool, so both need a reset before the next.
 */
#include "levels/LevelCreator.h"

#include <algorithm>
#include <span>

#include "levels/Shaffle.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace decant::levels {

using common::Bottle;
using common::GameLevelSettings;
using common::kBottleCapacity;
using common::kEmptySlotColor;
using common::Level;
using engine::Color;

namespace {

// A draw outside the pool (an empty pool, for instance): it ends the pass, which is logged.
struct PoolExhausted {};

constexpr int kCatalogueLength = 770;
constexpr int kCopyFirst = 601;  // SetUp copies positions 601 ... 669 to 701 ... 769
constexpr int kCopyLast = 669;
constexpr int kCopyOffset = 100;

// Exact comparison is enough while dealing, because pool colours are copies of palette entries.
bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

Bottle NewBottle(std::string name, int layers) {
    Bottle b;
    b.Bottlename = std::move(name);
    b.bottleColors.fill(kEmptySlotColor);
    b.numberOfColorsInBottle = layers;
    return b;
}

}  // namespace

void LevelCreator::Start() {
    twoSegmentsTemp = twoSegments;
    ThreeSegmentsTemp = ThreeSegments;
    FourSegmentsTemp = FourSegments;
    LevelSetUp();
}

// The upper bound is excluded. Callers draw one index ahead, so the last deal of a pass can ask
// for Draw(0, 0); that result goes unused.
int LevelCreator::Draw(int min, int max) {
    if (RandomRange) return RandomRange(min, max);
    return world().random().Range(min, max);
}

const Color& LevelCreator::PoolAt(int a) const {
    if (a < 0 || a >= static_cast<int>(ColorsList.size())) throw PoolExhausted{};
    return ColorsList[static_cast<std::size_t>(a)];
}

// Answers true even when single bottles failed; lastPassFailures() tells the difference. The
// candidate's bottles are filled in as the last step, so a pass that ends early publishes none.
bool LevelCreator::LevelSetUp() {
    ++passes_;
    lastPassFailures_ = 0;
    Seconds.clear();
    game_levels = Level();
    // The settings are checked further down, so a negative CountColor is raised to 0 here before
    // the cast would turn it into a huge size.
    ColorSelections.assign(static_cast<std::size_t>(std::max(CountColor, 0)), Color{});
    Seconds = ColorsBase;

    game_levels.level_name = "new Level_v3_" + std::to_string(Levels);
    game_levels.Numberofbottles_FilledToWin = CountColor;
    if (CountColor < 1 || BottleCount < CountColor) {
        engine::Log::Error("LevelCreator: cannot make a level of " + std::to_string(CountColor) +
                           " colours in " + std::to_string(BottleCount) +
                           " bottles: expected at least 1 colour and a bottle for each");
        return false;
    }
    botlesTemp.assign(static_cast<std::size_t>(CountColor), Bottle{});
    BottleSecond.assign(static_cast<std::size_t>(BottleCount), Bottle{});

    // Colour choice.
    int b = Draw(0, static_cast<int>(Seconds.size()));
    for (int i = 0; i < CountColor; ++i) {
        // Also catches a palette that has run out: with 3 entries and CountColor 5, the fourth
        // round finds Seconds empty and no index can pass.
        if (b < 0 || b >= static_cast<int>(Seconds.size())) {
            engine::Log::Error("LevelCreator: the palette ColorsBase has " +
                               std::to_string(ColorsBase.size()) + " colours, fewer than the " +
                               std::to_string(CountColor) + " of CountColor; no level made");
            return false;
        }
        const Color chosen = Seconds[static_cast<std::size_t>(b)];
        ColorSelections[static_cast<std::size_t>(i)] = chosen;
        // With distinct palette entries this removes exactly the entry just chosen, so no colour
        // is picked twice.
        Seconds.erase(
            std::find_if(Seconds.begin(), Seconds.end(), [&](const Color& c) { return Same(c, chosen); }));
        b = Draw(0, static_cast<int>(Seconds.size()));
    }

    // The pool; a pass started by RegenBottles starts from an empty one.
    for (const Color& c : ColorSelections)
        ColorsList.insert(ColorsList.end(), kBottleCapacity, c);

    // Every place starts as an empty bottle and the dealt ones later overwrite the front. With
    // BottleCount 7 and CountColor 5, places 5 and 6 stay empty.
    for (Bottle& bottle : BottleSecond)
        bottle = NewBottle("Empty", 0);
    try {
        for (int i = 0; i < CountColor; ++i)
            AddBottles("bottle_" + std::to_string(i), i);
    } catch (const PoolExhausted&) {
        engine::Log::Error(
            "LevelCreator: the pool of colours ran out while dealing; the pass ends unfinished");
        game_levels.numberOfBottlesOnlevel.clear();
        return false;
    }

    // Budgets are spent in the order two, three, four runs, so unshuffled bottles would stand
    // grouped by kind.
    Shaffle::Shuffle(std::span<Bottle>(botlesTemp));
    for (int i = 0; i < CountColor; ++i)
        BottleSecond[static_cast<std::size_t>(i)] = botlesTemp[static_cast<std::size_t>(i)];
    game_levels.numberOfBottlesOnlevel = BottleSecond;
    return true;
}

void LevelCreator::AddBottles(const std::string& name, int index) {
    Bottle bottle = NewBottle(name, kBottleCapacity);
    try {
        SetUpColors(bottle, index);
    } catch (const NotValue&) {
        // The failed bottle keeps what it was dealt; the regeneration replaces the whole candidate. One
        // regeneration pending serves every failure until it runs: one each would multiply the passes
        // without end whenever a pass fails more than once on average.
        ++lastPassFailures_;
        if (pendingRegenerations_ == 0) StartSequence(Regeneration());
        engine::Log::Info("--------");
    }
    botlesTemp[static_cast<std::size_t>(index)] = bottle;
}

// The first budget above zero decides the kind of bottle, so the three should add up to
// CountColor: a bottle that finds none left is dealt nothing. The index a always points at the
// next colour to deal, and previous holds the one just below.
void LevelCreator::SetUpColors(Bottle& bottle, int /*index*/) {
    int a = Draw(0, static_cast<int>(ColorsList.size()));
    Color previous = kEmptySlotColor;
    int failures = 0;

    Kind kind = Kind::None;
    int* budget = nullptr;
    if (twoSegmentsTemp > 0) {
        kind = Kind::Two;
        budget = &twoSegmentsTemp;
    } else if (ThreeSegmentsTemp > 0) {
        kind = Kind::Three;
        budget = &ThreeSegmentsTemp;
    } else if (FourSegmentsTemp > 0) {
        kind = Kind::Four;
        budget = &FourSegmentsTemp;
    }
    if (kind == Kind::None) return;

    try {
        switch (kind) {
            case Kind::Two:
                DealPair(bottle, 0, a, previous);
                DifferentFromBelow(a, previous, failures);
                DealPair(bottle, 2, a, previous);
                break;
            case Kind::Three: {
                // p is the upper layer of the one pair, from 1 to 3. With p = 2, layer 0 is a
                // single, layers 1 and 2 are the pair, the loop skips 2, and layer 3 is a single:
                // three runs.
                const int p = Draw(1, 4);
                engine::Log::Info("Range = " + std::to_string(p));
                for (int i = 0; i < kBottleCapacity; ++i) {
                    if (i == p) continue;
                    if (i > 0) DifferentFromBelow(a, previous, failures);
                    if (i + 1 == p) {
                        DealPair(bottle, i, a, previous);
                    } else {
                        DealSingle(bottle, i, a, previous);
                    }
                }
                break;
            }
            case Kind::Four:
                for (int i = 0; i < kBottleCapacity; ++i) {
                    if (i > 0) DifferentFromBelow(a, previous, failures);
                    DealSingle(bottle, i, a, previous);
                }
                break;
            case Kind::None:
                break;
        }
    } catch (const NotValue&) {
        // A failed bottle spends its budget too, so the bottles after it keep their planned kinds.
        --*budget;
        throw;
    }
    --*budget;
}

// Moves a to a pool entry that differs from the layer below and leaves it alone if it already
// does. The failure count belongs to the whole bottle, not to one call.
void LevelCreator::DifferentFromBelow(int& a, const Color& previous, int& failures) {
    const int size = static_cast<int>(ColorsList.size());
    while (Same(PoolAt(a), previous)) {
        a = Draw(0, size);
        if (Same(PoolAt(a), previous)) {
            // Only redraws that match again are counted, not the match found on entry. The sixth
            // in a bottle throws.
            if (++failures == kFailuresPerBottle) throw NotValue();
            // The extra draw is superseded by the loop's next one.
            Draw(0, size);
        }
    }
}

void LevelCreator::DealPair(Bottle& bottle, int layer, int& a, Color& previous) {
    const Color c = PoolAt(a);
    bottle.bottleColors[static_cast<std::size_t>(layer)] = c;
    bottle.bottleColors[static_cast<std::size_t>(layer + 1)] = c;
    previous = c;
    auto is = [&](const Color& x) { return Same(x, c); };
    const auto first = std::find_if(ColorsList.begin(), ColorsList.end(), is) - ColorsList.begin();
    const auto last = ColorsList.rend() - std::find_if(ColorsList.rbegin(), ColorsList.rend(), is) - 1;
    // A single copy left in the pool cannot make a pair. Both layers are already painted by now,
    // but the pool is still untouched.
    if (first == last) throw NotValue();
    // The higher index goes first so that the lower one stays valid. In a pool R G R B dealing R,
    // first is 0 and last is 2; erasing 0 first would move the second R to 1.
    ColorsList.erase(ColorsList.begin() + last);
    ColorsList.erase(ColorsList.begin() + first);
    a = Draw(0, static_cast<int>(ColorsList.size()));
}

// Takes the last copy of the colour rather than entry a itself. The colours left are the same, but
// their order, and so what later draws hit, depends on it.
void LevelCreator::DealSingle(Bottle& bottle, int layer, int& a, Color& previous) {
    const Color c = PoolAt(a);
    bottle.bottleColors[static_cast<std::size_t>(layer)] = c;
    previous = c;
    const auto last =
        ColorsList.rend() -
        std::find_if(ColorsList.rbegin(), ColorsList.rend(), [&](const Color& x) { return Same(x, c); }) - 1;
    ColorsList.erase(ColorsList.begin() + last);
    a = Draw(0, static_cast<int>(ColorsList.size()));
}

engine::Sequence LevelCreator::Regeneration() {
    ++pendingRegenerations_;
    co_await engine::Wait(kRegenerationDelay);
    // Lowered before the new pass starts; otherwise AddBottles would see a regeneration still
    // pending and a failure in that pass would schedule no other.
    --pendingRegenerations_;
    RegenBottles();
}

void LevelCreator::RegenBottles() {
    twoSegmentsTemp = twoSegments;
    ThreeSegmentsTemp = ThreeSegments;
    FourSegmentsTemp = FourSegments;
    // Failed bottles leave undealt colours behind, and LevelSetUp only appends to the pool.
    ColorsList.clear();
    LevelSetUp();
}

bool LevelCreator::SaveLevel() {
    if (!GameLevelSettings) {
        engine::Log::Error("LevelCreator: no catalogue to save into");
        return false;
    }
    if (!hasCandidate()) {
        engine::Log::Error("LevelCreator: no candidate level to save");
        return false;
    }
    auto& list = GameLevelSettings->game_levels;
    const int length = static_cast<int>(list.size());
    if (Levels < 1 || Levels > length + 1) {
        engine::Log::Error("LevelCreator: cannot save level " + std::to_string(Levels) +
                           " into a catalogue of " + std::to_string(length) + " levels: expected 1 to " +
                           std::to_string(length + 1));
        return false;
    }
    // Level numbers start at 1 and positions at 0: in a catalogue of 700, level 5 replaces
    // position 4 and level 701 is appended.
    if (Levels == length + 1) {
        list.push_back(game_levels);
    } else {
        list[static_cast<std::size_t>(Levels - 1)] = game_levels;
    }
    return true;
}

// Compares every slot whatever the bottle's layer count, so a ColorChange equal to the empty-slot
// colour would repaint empty slots too.
int LevelCreator::SetUpColor() {
    if (!GameLevelSettings) return 0;
    int changed = 0;
    for (Level& level : GameLevelSettings->game_levels) {
        for (Bottle& bottle : level.numberOfBottlesOnlevel) {
            for (Color& c : bottle.bottleColors) {
                if (Same(c, ColorChange)) {
                    c = ColorToChange;
                    ++changed;
                }
            }
        }
    }
    return changed;
}

bool LevelCreator::SetUp() {
    if (!GameLevelSettings) return false;
    auto& list = GameLevelSettings->game_levels;
    if (static_cast<int>(list.size()) < kCopyFirst + kCopyOffset) {
        engine::Log::Error(
            "LevelCreator: SetUp copies levels 602 to 670 over 702 to 770 and needs at least " +
            std::to_string(kCopyFirst + kCopyOffset) + " levels, found " + std::to_string(list.size()));
        return false;
    }
    // The highest target is 669 + 100 = 769, which needs 770 entries. Sources end at 669, below
    // the first target 701, so no copy overwrites a level still to be read.
    if (static_cast<int>(list.size()) < kCatalogueLength) list.resize(kCatalogueLength);
    for (int i = kCopyFirst; i <= kCopyLast; ++i)
        list[static_cast<std::size_t>(i + kCopyOffset)] = list[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace decant::levels
