// The board core's rules as tables of one-line cases. A bottle is written bottom first, one letter a layer
// (R, G, B, Y), with flags after a colon: f Full, c completing, m moving, r receiving, p placeholder,
// h hidden (revealed 4 unless a digit follows the h). Layers carry alpha 255, as on a live board.

#include "core/Board.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace decant::core {
namespace {

// Any letter other than R, G or B gives yellow, so a typo in a table reads as Y. The four colours
// must stay distinct in their thousandths, or Letters could not tell them apart.
Color Letter(char c) {
    switch (c) {
        case 'R':
            return {0.9f, 0.2f, 0.2f, kLayerAlpha};
        case 'G':
            return {0.2f, 0.6f, 0.3f, kLayerAlpha};
        case 'B':
            return {0.1f, 0.5f, 0.9f, kLayerAlpha};
        default:
            return {1.0f, 0.85f, 0.2f, kLayerAlpha};
    }
}

// Turns the notation into a bottle: "RRRR:h2" has count 4, hidden set and revealed 2. The text may
// hold at most kCapacity letters, since each is written straight into its slot.
Bottle B(const std::string& text) {
    Bottle b;
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text.
    const std::string layers = text.substr(0, colon);
    b.count = static_cast<int>(layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
        b.layers[i] = Letter(layers[i]);
    for (size_t i = layers.size(); i < kCapacity; ++i)
        b.layers[i] = kBlankSlot;
    const std::string flags = colon == std::string::npos ? "" : text.substr(colon + 1);
    for (size_t i = 0; i < flags.size(); ++i) {
        switch (flags[i]) {
            case 'f':
                b.full = true;
                break;
            case 'c':
                b.completing = true;
                break;
            case 'm':
                b.moving = true;
                break;
            case 'r':
                b.receiving = true;
                break;
            case 'p':
                b.placeholder = true;
                break;
            case 'h':
                b.hidden = true;
                // The digit after an h is consumed here by the ++i, so the loop does not meet it
                // as a flag. The cast is needed because isdigit is undefined for negative char
                // values.
                if (i + 1 < flags.size() && std::isdigit(static_cast<unsigned char>(flags[i + 1])))
                    b.revealed = flags[++i] - '0';
                break;
        }
    }
    return b;
}

// The layers of a bottle as letters, bottom first.
std::string Letters(const Bottle& b) {
    // Matching by thousandths ignores alpha. A layer that matches none of the four colours adds no
    // letter, so the text comes out shorter than the count and the comparison fails.
    std::string s;
    for (int i = 0; i < b.count; ++i)
        for (char c : std::string("RGBY"))
            if (SameThousandths(b.layers[static_cast<size_t>(i)], Letter(c))) s += c;
    return s;
}

// Counting layers from 1 at the bottom, a hidden bottle shows those numbered revealed or higher:
// with h3, layers 3 and 4 of "RRRR" are visible and the run is 2. The top layer counts in any
// case, so "RR:h4" still gives 1.
TEST(BoardCore, TopRunStopsAtAnotherColourAndAtAHiddenSlot) {
    const struct {
        const char* bottle;
        int run;
    } cases[] = {
        {"", 0},       {"R", 1},       {"RR", 2},      {"BRR", 2},     {"RRRR", 4},    {"RBRR", 2},
        {"RRRR:h", 1}, {"RRRR:h3", 2}, {"RRRR:h2", 3}, {"RRRR:h0", 4}, {"BBRR:h4", 1}, {"RR:h4", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopRun(B(c.bottle)), c.run) << c.bottle;
}

// The amount is the smaller of the source's top run and the target's free slots: "RBBB" into "GGB"
// has a run of 3 but room for 1. The target must be empty or show the same colour on top. A
// receiving or completing target still accepts layers, a moving one does not. A completing source
// is held back only when its four layers agree, as the rows "RB:c" and "RRRR:c" show.
TEST(BoardCore, ThePourMovesTheTopRunAsFarAsTheTargetHasRoom) {
    const struct {
        const char* source;
        const char* target;
        int layers;
    } cases[] = {
        {"RB", "", 1},     {"RBB", "", 2},    {"RBB", "GB", 2},    {"RBBB", "GGB", 1}, {"BBBB", "", 4},
        {"RB", "R", 0},    {"RB", "RRRB", 0}, {"", "", 0},         {"RB:f", "", 0},    {"RB:c", "", 1},
        {"RB:m", "", 0},   {"RB:r", "", 0},   {"RB", ":p", 0},     {"RB", "B:m", 0},   {"RB", "B:r", 1},
        {"RB", "B:c", 1},  {"RRRR:h", "", 1}, {"RBBB:h", "GB", 1}, {":p", "", 0},      {"RB", "RRRB:f", 0},
        {"RRRR:c", "", 0},
    };
    for (const auto& c : cases) {
        const Pour p = PlanPour(B(c.source), B(c.target));
        EXPECT_EQ(p.layers, c.layers) << c.source << " -> " << c.target;
        // The colour is examined only for a pour that moves something; a refused one converts to
        // false.
        if (p) {
            EXPECT_EQ(p.color.a, kLayerAlpha);
        }
    }
}

TEST(BoardCore, ABoardRefusesBadAndEqualIndices) {
    Board board{{B("RB"), B("")}, 1, 0};
    // A bottle onto itself, a negative index, and index 2, one past the end of a board of two, all
    // come back as a false Pour.
    for (auto [from, to] : {std::pair{0, 0}, {-1, 1}, {0, 2}, {2, 0}})
        EXPECT_FALSE(PlanPour(board, from, to)) << from << " -> " << to;
    const Pour p = PlanPour(board, 0, 1);
    EXPECT_EQ(p, (Pour{0, 1, 1, {0.1f, 0.5f, 0.9f, kLayerAlpha}}));
}

// The calls must come in this order: plan, begin, end of tilt, end of return, completion step.
// Between the first two changes the poured layers exist in both bottles: here 3 + 4 = 7 layers are
// counted, though the board holds 5. Code that sums or saves layers during a tilt must allow for
// that.
TEST(BoardCore, ThePhasesOfAPourChangeTheCountsAtTheirMoments) {
    Bottle source = B("RBB"), target = B("GB");
    const Pour p = PlanPour(source, target);
    BeginPour(source, target, p);
    EXPECT_EQ(Letters(target), "GBBB");
    EXPECT_EQ(target.count, 4);
    EXPECT_EQ(source.count, 3);  // the source still holds them while it tilts
    EXPECT_TRUE(source.moving && target.receiving);
    EXPECT_FALSE(CanLift(source));
    EndTilt(source, p);
    // The count drops by the pour's layers, 3 - 2 = 1, only now that the tilt has ended.
    EXPECT_EQ(Letters(source), "R");
    EndReturn(source, target);
    EXPECT_FALSE(source.moving || target.receiving);
    EXPECT_TRUE(target.completing);
    EXPECT_TRUE(CanLift(target));  // its completion step will not complete it
    EXPECT_EQ(Complete(target), Completion::NotComplete);

    Bottle blue = B("RBB"), into = B("BB");
    const Pour q = PlanPour(blue, into);
    BeginPour(blue, into, q);
    EndTilt(blue, q);
    EndReturn(blue, into);
    // The completing flag alone does not decide this: EndReturn set it on "GBBB" as well, but only
    // a bottle whose four layers agree is held back.
    EXPECT_TRUE(BeingCompleted(into));
    EXPECT_FALSE(CanLift(into));  // being completed: never lifted, never a source
    EXPECT_EQ(Complete(into), Completion::Completed);
    EXPECT_FALSE(CanLift(into));
}

TEST(BoardCore, AnEmptiedBottleIsBlankAndNeverFull) {
    Bottle source = B("RR:f");  // a Full flag that a bad save may bring
    // The Pour is built by hand because PlanPour refuses a Full source. Taking 2 of 2 layers
    // empties the bottle, and a Full flag left on it would keep it from being used again.
    EndTilt(source, Pour{0, 1, 2, Letter('R')});
    EXPECT_EQ(source.count, 0);
    EXPECT_FALSE(source.full);
    for (const Color& c : source.layers)
        EXPECT_EQ(c, kBlankSlot);
}

// A bottle still receiving or moving is not completed, even with four equal layers. One that is
// already Full answers StillComplete instead of Completed, which lets a caller count each bottle
// once.
TEST(BoardCore, TheCompletionStepCompletesFourAgreeingLayersOnce) {
    const struct {
        const char* bottle;
        Completion result;
        bool full;
    } cases[] = {
        {"RRRR:c", Completion::Completed, true},     {"RRRB:c", Completion::NotComplete, false},
        {"RRR:c", Completion::NotComplete, false},   {"RRRR:fc", Completion::StillComplete, true},
        {"RRRR:rc", Completion::NotComplete, false}, {"RRRR:mc", Completion::NotComplete, false},
        {"RRRR:ch2", Completion::Completed, true},
    };
    for (const auto& c : cases) {
        Bottle b = B(c.bottle);
        EXPECT_EQ(Complete(b), c.result) << c.bottle;
        EXPECT_EQ(b.full, c.full) << c.bottle;
        // The flag is cleared whatever the result. A target that is still receiving gets it back
        // when the later pour reaches EndReturn.
        EXPECT_FALSE(b.completing) << c.bottle;
    }
    // An h without a digit leaves only the top layer visible, yet the bottle completes: hidden
    // layers do not block the step.
    Bottle hidden = B("RRRR:ch");
    Complete(hidden);
    EXPECT_EQ(hidden.revealed, 0);  // a completed hidden bottle shows every layer
}

TEST(BoardCore, ABottleIsCountedAtMostOnce) {
    // Two bottles are needed to win and one, the Full bottle, is already counted. Pouring the
    // single R makes the second, so MakePour has to run every phase through to the completion step
    // for the count to reach 2.
    Board board{{B("RRR"), B("R"), B("RRRR:f")}, 2, 1};
    EXPECT_EQ(MakePour(board, 1, 0).layers, 1);
    EXPECT_EQ(board.bottlesCounted, 2);
    EXPECT_TRUE(IsWon(board));
    for (int i = 0; i < 3; ++i)
        Complete(board, i);  // the step again, on every bottle
    EXPECT_EQ(board.bottlesCounted, 2);
    // CountFull looks at the bottles themselves, so this checks that the running count has not
    // drifted from them.
    EXPECT_EQ(CountFull(board), 2);
    EXPECT_FALSE(PlanPour(board, 0, 1));  // a completed bottle is never a source again
}

// The top run and the run beneath it change places, each keeping its length, and anything lower
// stays: in "GRBB" the BB goes under the R, giving "GBBR". A bottle of fewer than two runs, or one
// that is moving or receiving, is refused and left unchanged.
TEST(BoardCore, TheMixSwapsTheTopTwoRuns) {
    const struct {
        const char* before;
        const char* after;  // null: refused
    } cases[] = {
        {"RB", "BR"},     {"RRB", "BRR"},    {"RBB", "BBR"},    {"GRBB", "GBBR"},
        {"GRRB", "GBRR"}, {"RRRB", "BRRR"},  {"RR", nullptr},   {"R", nullptr},
        {"", nullptr},    {"RB:m", nullptr}, {"RB:r", nullptr},
    };
    for (const auto& c : cases) {
        Bottle b = B(c.before);
        EXPECT_EQ(Mix(b), c.after != nullptr) << c.before;
        EXPECT_EQ(Letters(b), c.after ? c.after : Letters(B(c.before))) << c.before;
    }
}

// The revealed number follows the count down, so that the new top layer is visible: "RRR:h" goes
// from 4 to 3. It never rises, so "RR:h1" stays at 1. With one layer or none it becomes 0, and a
// bottle that is not hidden keeps its value.
TEST(BoardCore, RevealFollowsTheLayerCountOfAHiddenBottle) {
    const struct {
        const char* bottle;
        int revealed;
    } cases[] = {{"RRRR:h", 4}, {"RRR:h", 3}, {"RR:h", 2}, {"R:h", 0}, {":h", 0}, {"RR:h1", 1}, {"RR", 4}};
    for (const auto& c : cases) {
        Bottle b = B(c.bottle);
        Reveal(b);
        EXPECT_EQ(b.revealed, c.revealed) << c.bottle;
    }
}

TEST(BoardCore, TheExtraSlotTakesNoPourUntilItIsUsed) {
    Board board{{B("RB"), B("G")}, 1, 0};
    // The slot joins the board as a placeholder at index 2 and is refused as source and as target.
    // UseExtraSlot opens it and returns false when called again.
    board.bottles.push_back(ExtraSlot());
    EXPECT_FALSE(PlanPour(board, 0, 2));
    EXPECT_FALSE(PlanPour(board, 2, 0));
    EXPECT_TRUE(UseExtraSlot(board));
    EXPECT_FALSE(UseExtraSlot(board));
    EXPECT_EQ(MakePour(board, 0, 2).layers, 1);
    EXPECT_EQ(Letters(board.bottles[2]), "B");
}

TEST(BoardCore, LegalPoursListEveryAllowedPourInIndexOrder) {
    const Board board{{B("RB"), B("GB"), B(""), B("RRRR:f")}, 2, 1};
    std::vector<std::pair<int, int>> got;
    for (const Pour& p : LegalPours(board))
        got.emplace_back(p.from, p.to);
    // Ordered by source, then by target. Both directions between the two blue tops are listed, the
    // empty bottle is only ever a target, and the Full one is neither.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 0}, {1, 2}}));
}

// Alpha is raised in every slot, including those above the layers of "RG". Only a bottle with no
// layers at all has its slots zeroed, alpha included.
TEST(BoardCore, PlayStartsWithLayersAtAlpha255AndAnEmptyBottleClear) {
    Bottle b = B("RG");
    for (Color& c : b.layers)
        c.a = 1;  // as authored
    StartPlay(b);
    for (const Color& c : b.layers)
        EXPECT_EQ(c.a, kLayerAlpha);
    Bottle empty = B("");
    StartPlay(empty);
    for (const Color& c : empty.layers)
        EXPECT_EQ(c, (Color{0, 0, 0, 0}));
}

TEST(BoardCore, TheThreeColourTestsDisagreeWhereTheyShould) {
    const Color red{0.9f, 0.2f, 0.2f, 255};
    const float inf = std::numeric_limits<float>::infinity();
    // SameNear counts alpha and tolerates a difference of about 1e-7 but not 0.0001. A NaN channel
    // matches an ordinary one under none of the three.
    const struct {
        const char* name;
        Color other;
        bool exact, thousandths, near;
    } cases[] = {
        {"same", red, true, true, true},
        {"beyond the third decimal", {0.9f, 0.2001f, 0.2f, 255}, false, true, false},
        {"alpha only", {0.9f, 0.2f, 0.2f, 1}, false, true, false},
        {"tiny difference", {0.9f + 1e-7f, 0.2f, 0.2f, 255}, false, true, true},
        {"third decimal", {0.9f, 0.201f, 0.2f, 255}, false, false, false},
        {"not a number", {std::nanf(""), 0.2f, 0.2f, 255}, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameExact(red, c.other), c.exact) << c.name;
        EXPECT_EQ(SameThousandths(red, c.other), c.thousandths) << c.name;
        EXPECT_EQ(SameNear(red, c.other), c.near) << c.name;
    }
    // Products too large for an integer all map to the same value, never to an ordinary channel's.
    EXPECT_TRUE(SameThousandths({inf, 0, 0, 1}, {-inf, 0, 0, 1}));
    EXPECT_FALSE(SameThousandths({inf, 0, 0, 1}, {0, 0, 0, 1}));
    EXPECT_EQ(Thousandths(3e9f), Thousandths(std::nanf("")));
    // Cut toward zero, not rounded or floored: 201.5 gives 201, and -201.5 gives -201 rather than
    // -202.
    EXPECT_EQ(Thousandths(0.2015f), 201);
    EXPECT_EQ(Thousandths(-0.2015f), -201);
}

}  // namespace
}  // namespace decant::core
