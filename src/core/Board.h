#pragma once

// The board core: a bottle, a board and a pour as plain values, and the rules of play as pure functions on
// them. No engine, no files, no clock: the game's components, both solvers, the save file, the back step,
// the bot and the tutorial all make their state changes here, and animate or store what these decided.
//   [SECTION] Values       Bottle, Board, Pour
//   [SECTION] Reading      top run, top colour, hidden slots, completeness, lifting
//   [SECTION] The pour     plan, begin, end of the tilt, end of the return
//   [SECTION] Timetable    a pour's phases and their times, the pours in flight, the board stepping with time
//   [SECTION] Completion   the completion step, the count of a board
//   [SECTION] Mix, reveal, extra slot, the start of play
//   [SECTION] Whole moves  for the solvers, the bot and the hint: every legal pour, one pour made at once
//
// The false-win rules hold by construction: a bottle that is Full or waiting for its completion step is
// never lifted and never a source; a bottle that empties is never Full; a bottle is counted at most once.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Colors.h"

namespace decant::core {

// [SECTION] Values

inline constexpr int kCapacity = 4;  // layers per bottle, everywhere

// Layer colours carry alpha 255 (not 1) once play has written them: the exact tests compare alpha too, so
// every colour that a pour writes into a slot has it as well.
inline constexpr float kLayerAlpha = 255;
// What an emptied bottle's slots hold.
inline constexpr Color kBlankSlot{0, 0, 0, 1};

struct Bottle {
    std::array<Color, kCapacity> layers{};  // slot 0 at the bottom; slots at and above count hold no liquid
    int count = kCapacity;                  // layers holding liquid, 0..4 (numberOfColorsInBottle)
    int revealed =
        kCapacity;        // hidden-layer boundary (unlockedColor): slot j is hidden when j < revealed - 1
    bool hidden = false;  // played with hidden lower layers (HidenMode)
    bool placeholder = false;  // the extra slot, waiting for its bonus (ItsGhostBonus): never poured into
    bool full = false;         // completed: corked and counted once (Full)
    // The phases of a running pour, which the rules must see.
    bool moving = false;      // the source of a running pour (Active)
    bool receiving = false;   // the target of a running pour (Set)
    bool completing = false;  // a pour into it has ended, its completion step has not run yet (notsave)

    friend bool operator==(const Bottle&, const Bottle&) = default;
};

// One pour, as the core decided it: the source's top run of `color`, as many layers as the target has room
// for. A pour of 0 layers is a refusal.
struct Pour {
    int from = -1;   // source index on the board (-1 when made between two loose bottles)
    int to = -1;     // target index
    int layers = 0;  // layers moved, 1..4; 0 when refused
    Color color{};   // the colour moved, alpha kLayerAlpha

    explicit operator bool() const { return layers > 0; }
    friend bool operator==(const Pour&, const Pour&) = default;
};

// A pour in flight: what it moves and when its phases end, in seconds of its own clock. The clock starts at
// the first step after the pour began (the frame of the tap has run its share already) and adds each
// step's seconds, so at a fixed step a phase ends in the frame its animation ends.
//   approach   the source moves over the target and tilts; the liquid flows
//   tilted     the tilt is over: the source gives up its layers
//   way back   the source tilts back and returns to its place
//   returned   neither bottle is busy; the target waits for its completion step
//   completes  the target's completion step
struct PourPlan {
    Pour pour;
    int serial = 0;     // the board's number for it, 1 for the first pour of the board
    float scale = 1;    // how much faster than the authored pace the pour runs (1: as authored)
    double tilted = 0;  // seconds of the pour's clock
    double returned = 0;
    double completes = 0;
    double clock = -1;  // seconds since it began; below 0 until its first step
    bool tiltDone = false;
    bool returnDone = false;

    friend bool operator==(const PourPlan&, const PourPlan&) = default;
};

struct Board {
    std::vector<Bottle> bottles;    // slot order; the extra slot last
    int filledToWin = 0;            // completed bottles the level needs (Numberofbottles_FilledToWin)
    int bottlesCounted = 0;         // completed bottles counted so far (bottle_fulled)
    std::vector<PourPlan> pours{};  // the pours in flight, oldest first
    int poursBegun = 0;             // pours begun on this board (the serial of the newest)
    // Raised by every change of the board's owner, so readers see a change without comparing copies.
    std::uint64_t revision = 0;

    // The same position: bottles, the fill target, the count and the pours in flight; the revision and the
    // serial count are bookkeeping.
    friend bool operator==(const Board& a, const Board& b) {
        return a.bottles == b.bottles && a.filledToWin == b.filledToWin &&
               a.bottlesCounted == b.bottlesCounted && a.pours == b.pours;
    }
};

// [SECTION] Reading

// Slot j is hidden: the bottle plays hidden and j lies below the revealed boundary.
bool IsHiddenSlot(const Bottle& bottle, int j);
// The layers a settled bottle hides (its boundary lowered): 0 for a bottle not played hidden.
int HiddenLayers(const Bottle& bottle);
// The length of the top run: the top layer and the layers under it equal to it (exact test), stopping at a
// hidden slot. 0 for an empty bottle.
int TopRun(const Bottle& bottle);
// The top layer with alpha kLayerAlpha; no value for an empty bottle.
std::optional<Color> TopColor(const Bottle& bottle);
// Four layers that agree by the near test.
bool LayersAgree(const Bottle& bottle);
// Being completed: its completion step is due and will complete it (four agreeing layers after a pour).
bool BeingCompleted(const Bottle& bottle);
// Whether a tap may lift it and a pour take from it: it holds liquid, is not the extra slot, is not Full or
// being completed, and no pour is moving it or filling it.
bool CanLift(const Bottle& bottle);
// Whether the target takes a run of `color` on top: it is empty, or has room and shows that colour on top
// (exact test).
bool Accepts(const Bottle& target, const Color& color);

// [SECTION] The pour

// How many layers a pour moves: the source's top run, as many as the target has room for. Inline, for the
// solvers' inner loops over their packed bottles.
constexpr int PourLayers(int topRun, int targetCount) {
    return std::min(topRun, kCapacity - std::max(targetCount, 0));
}
// The hidden-layer boundary (Bottle::revealed) once a bottle of `count` layers has been looked at: lowered
// to what the count uncovers, never raised. Reveal applies it to a bottle; the solvers apply it to their
// counts of hidden layers through HiddenAfterPour.
constexpr int LoweredBoundary(int revealed, int count) {
    return count < revealed ? (count == 1 ? 0 : count) : revealed;
}
// The hidden layers under a lowered boundary: slots 0 .. revealed - 2, never the top layer.
constexpr int HiddenUnder(int revealed, int count) {
    return std::clamp(revealed - 1, 0, std::max(count - 1, 0));
}
// The hidden layers a source keeps once a pour has left it `countAfter` layers: when the pour took every
// shown layer, the highest hidden one is shown.
constexpr int HiddenAfterPour(int hidden, int countAfter) {
    // A boundary of hidden + 1 hides exactly `hidden` layers.
    return HiddenUnder(LoweredBoundary(hidden + 1, countAfter), countAfter);
}
// The pour from `source` into `target`: refused (0 layers) unless the source can be lifted and the target
// is not the extra slot, is not itself pouring and accepts the source's top colour. The indices are copied
// into the answer.
Pour PlanPour(const Bottle& source, const Bottle& target, int from = -1, int to = -1);
Pour PlanPour(const Board& board, int from, int to);  // also refused for a bad or equal index
// The start of a pour: the target's new layers are written and counted at once; both bottles are busy.
void BeginPour(Bottle& source, Bottle& target, const Pour& pour);
// The end of the tilt: the source gives up its layers; an emptied bottle is blanked and is never Full.
void EndTilt(Bottle& source, const Pour& pour);
// The end of the return: neither bottle is busy; the target waits for its completion step.
void EndReturn(Bottle& source, Bottle& target);

// [SECTION] Timetable

enum class Completion {
    Completed,      // newly completed: corked, and to be counted once
    StillComplete,  // completed by an earlier pour: stays so, not counted again
    NotComplete,
};

// The pour's authored pace. The approach runs its clock at kMoveSpeed a second to 1; the way back tilts
// back over tiltLength / kTiltBackShare seconds while the return runs its clock at kReturnSpeed a second to
// 1; the completion step comes kCompletionDelay seconds after the return.
inline constexpr float kMoveSpeed = 5.5f;
inline constexpr float kReturnSpeed = 3.0f;
inline constexpr float kTiltBackShare = 4.5f;
inline constexpr double kCompletionDelay = 0.15;
// Times within this of each other count as the same moment (the frame loop's own tolerance).
inline constexpr double kTimeTolerance = 1e-6;

// How the tilt of one bottle runs, as its look sets it. The tilt clock runs from 0 to `length`; at each
// frame it advances by the frame's seconds times the speed times multiplier(clock). The speed is
// speedBeforeFlow until flowsAt(clock) first holds, then 1.
struct TiltPace {
    float length = 1;
    float speedBeforeFlow = 1;
    std::function<float(float clock)> multiplier;
    std::function<bool(float clock)> flowsAt;
};

// The tilt's frames at a fixed step: how many times its clock advances before it reaches its length (0
// for a length that is not positive). The tilt's animation runs the same clock.
int TiltFrames(const TiltPace& pace, float step);
// The return's frames at a fixed step: its clock advances by step * kReturnSpeed until it passes 1.
int ReturnFrames(float step);
// The whole pour's timetable at a frame step of `step` seconds, `scale` times as fast as authored (1: the
// authored pace, frame for frame). A refused pour plans nothing (its plan moves no layers).
PourPlan PlanTimes(const Pour& pour, const TiltPace& tilt, float step, float scale = 1);
// Plans the pour between two bottles of the board and begins it: the target's layers are written at
// once and the plan joins the pours in flight. Answers the plan (refused: the board is unchanged).
PourPlan BeginPour(Board& board, int from, int to, const TiltPace& tilt, float step, float scale = 1);

// What a step of the board did, in the order it happened.
struct StepEvent {
    enum class Kind { Tilted, Returned, CompletionStep };
    Kind kind = Kind::Tilted;
    PourPlan plan;                                    // the pour it belongs to, as it stands after the event
    Completion completion = Completion::NotComplete;  // of a completion step
};
// Advances every pour in flight by `seconds` and runs what falls due, oldest pour first: the end of the
// tilt (the source gives up its layers), the end of the return, the completion step (a pour whose step has
// run leaves the board). Which bottles are moving, receiving or waiting for a completion step follows from
// the pours in flight.
std::vector<StepEvent> Step(Board& board, double seconds);
// The plan of the pour in flight with that serial, or null.
const PourPlan* FindPour(const Board& board, int serial);
// Whether any pour is in flight.
inline bool Pouring(const Board& board) {
    return !board.pours.empty();
}

// [SECTION] Completion

// The completion step of a bottle that a pour has filled: complete when four layers agree and no pour is
// moving or filling it. Clears `completing`. A hidden bottle that is complete reveals every layer.
Completion Complete(Bottle& bottle);
// The same on a board: a newly completed bottle is counted.
Completion Complete(Board& board, int index);
// The completed bottles of a board.
int CountFull(const Board& board);
// The level's number of completed bottles is reached.
bool IsWon(const Board& board);
// The count just made won the level: it is won, and was not with one completed bottle fewer.
bool WonByLastCount(const Board& board);

// [SECTION] Mix, reveal, extra slot

// A bottle as play starts it: its slots carry kLayerAlpha, or all are clear when it is empty.
void StartPlay(Bottle& bottle);

// Whether the mix may act: two layers or more, not all equal (exact test), no pour moving or filling it.
bool CanMix(const Bottle& bottle);
// Swaps the top two colour runs (thousandths test): the top run, never reaching slot 0, and the run under
// it, down to slot 0. Does nothing when CanMix is false; answers whether it mixed.
bool Mix(Bottle& bottle);
// Lowers the revealed boundary of a hidden bottle to what its layer count uncovers.
void Reveal(Bottle& bottle);
// The extra slot: an empty placeholder bottle at the end of the board.
Bottle ExtraSlot();
// The extra slot becomes a bottle that play may pour into; false when the board has no placeholder.
bool UseExtraSlot(Board& board);

// [SECTION] Whole moves

// A pour made at once, as the solvers and the bot see it: planned, begun, tilted, returned, the source's
// hidden layers lowered as its reveal step does, and completed. Answers the pour (refused: nothing changed).
Pour MakePour(Board& board, int from, int to);
// Every pour the rule allows on a settled board, by source then target index.
std::vector<Pour> LegalPours(const Board& board);

}  // namespace decant::core
