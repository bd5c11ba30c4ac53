/*
 * Turns moves into changes on plain Bottle and Board values. PlanPour decides a pour without
 * changing anything; the pour is then applied in stages: the target is filled, the source gives up
 * its layers, both are freed, and the target is checked for completion. Timed play keeps a
 * PourPlan in board.pours and Step runs each stage as the plan's clock reaches it, while MakePour
 * runs them back to back. In timed play the busy flags are rebuilt from board.pours, so a change
 * to that list must be followed by SetBusyFlags.
 */
#include "core/Board.h"

#include <algorithm>

namespace decant::core {

namespace {
// PlanPour compares two colours that have both passed through here, so stored alpha cannot make it
// refuse; TopRun compares the stored layers, alpha included.
Color WithLayerAlpha(Color c) {
    c.a = kLayerAlpha;
    return c;
}
bool Busy(const Bottle& b) {
    return b.moving || b.receiving;
}
bool ValidIndex(const Board& board, int i) {
    return i >= 0 && i < static_cast<int>(board.bottles.size());
}
}  // namespace

// [SECTION] Reading

bool IsHiddenSlot(const Bottle& bottle, int j) {
    return bottle.hidden && j < bottle.revealed - 1;
}

// Works on a lowered copy of the boundary and leaves the bottle as it is. Revealed 4 with count 3
// lowers to 3, which hides slots 0 and 1, so the answer is 2.
int HiddenLayers(const Bottle& bottle) {
    if (!bottle.hidden) return 0;
    const int n = std::clamp(bottle.count, 0, kCapacity);
    return HiddenUnder(LoweredBoundary(bottle.revealed, n), n);
}

// Walks down from the top and stops at the first different or hidden slot. Layers R, G, G, G with
// a hidden boundary of 3 give a run of 2, because slot 1 matches but is hidden.
int TopRun(const Bottle& bottle) {
    const int n = std::clamp(bottle.count, 0, kCapacity);
    if (n == 0) return 0;
    int run = 1;
    for (int j = n - 2; j >= 0; --j) {
        if (!SameExact(bottle.layers[static_cast<size_t>(j)], bottle.layers[static_cast<size_t>(j + 1)]) ||
            IsHiddenSlot(bottle, j))
            break;
        run = n - j;
    }
    return run;
}

std::optional<Color> TopColor(const Bottle& bottle) {
    const int n = std::clamp(bottle.count, 0, kCapacity);
    if (n == 0) return std::nullopt;
    return WithLayerAlpha(bottle.layers[static_cast<size_t>(n - 1)]);
}

// Reads all four slots whatever the count is, so blank slots can agree too; a caller that means a
// filled bottle must also test the count.
bool LayersAgree(const Bottle& bottle) {
    const auto& l = bottle.layers;
    return SameNear(l[0], l[1]) && SameNear(l[1], l[2]) && SameNear(l[2], l[3]);
}

bool BeingCompleted(const Bottle& bottle) {
    return bottle.completing && !bottle.full && bottle.count == kCapacity && LayersAgree(bottle);
}

// A bottle waiting for its completion step is barred only when that step would complete it; with
// mixed colours or fewer layers it can be lifted right away.
bool CanLift(const Bottle& bottle) {
    return bottle.count >= 1 && !bottle.placeholder && !bottle.full && !Busy(bottle) &&
           !BeingCompleted(bottle);
}

bool Accepts(const Bottle& target, const Color& color) {
    if (target.count == 0) return true;
    if (target.count >= kCapacity) return false;
    return SameExact(*TopColor(target), color);
}

// [SECTION] The pour

Pour PlanPour(const Bottle& source, const Bottle& target, int from, int to) {
    Pour pour{from, to, 0, {}};
    // Addresses are compared because loose bottles both carry index -1. CanLift also guarantees a
    // layer, which the TopColor dereference below needs. A target that is already receiving is not
    // refused, so two sources can pour into it at once.
    if (&source == &target || !CanLift(source) || target.placeholder || target.moving) return pour;
    const Color color = *TopColor(source);
    if (!Accepts(target, color)) return pour;
    pour.color = color;
    // A run of 3 onto a target holding 2 gives min(3, 4 - 2) = 2, so one layer stays in the
    // source.
    pour.layers = PourLayers(TopRun(source), target.count);
    return pour;
}

Pour PlanPour(const Board& board, int from, int to) {
    if (!ValidIndex(board, from) || !ValidIndex(board, to) || from == to) return Pour{from, to, 0, {}};
    return PlanPour(board.bottles[static_cast<size_t>(from)], board.bottles[static_cast<size_t>(to)], from,
                    to);
}

// Until EndTilt runs, the poured layers are counted in both bottles. Filling the target early lets
// a second pour be planned against the room that is left.
void BeginPour(Bottle& source, Bottle& target, const Pour& pour) {
    for (int i = 0; i < pour.layers && target.count + i < kCapacity; ++i)
        target.layers[static_cast<size_t>(target.count + i)] = pour.color;
    target.count = std::min(target.count + pour.layers, kCapacity);
    source.moving = true;
    target.receiving = true;
}

void EndTilt(Bottle& source, const Pour& pour) {
    // Slots above the new count keep their old colours unless the bottle is now empty, so readers
    // must go by count.
    source.count = std::max(source.count - pour.layers, 0);
    if (source.count == 0) {
        source.layers.fill(kBlankSlot);
        source.full = false;
    }
}

void EndReturn(Bottle& source, Bottle& target) {
    source.moving = false;
    target.moving = false;
    target.receiving = false;
    target.completing = true;
}

// [SECTION] Timetable

namespace {
constexpr int kFrameCap = 1 << 20;  // a pace that never ends its tilt still ends, after this many frames

// Seconds of a pour's clock after `frames` steps of `step`, added up as the steps add them.
double ClockAfter(int frames, double step) {
    double clock = 0;
    for (int i = 0; i < frames; ++i)
        clock += step;
    return clock;
}

// Also true for a later clock, so a long step that jumps past the due time still triggers the
// phase.
bool SameMoment(double clock, double due) {
    return clock + kTimeTolerance >= due;
}

// Which bottles are busy follows from the pours in flight alone.
void SetBusyFlags(Board& board) {
    // With two pours into one bottle, it stays receiving until both have returned, even while the
    // first already marks it completing.
    for (Bottle& b : board.bottles) {
        b.moving = false;
        b.receiving = false;
        b.completing = false;
    }
    for (const PourPlan& p : board.pours) {
        if (!ValidIndex(board, p.pour.from) || !ValidIndex(board, p.pour.to)) continue;
        Bottle& source = board.bottles[static_cast<size_t>(p.pour.from)];
        Bottle& target = board.bottles[static_cast<size_t>(p.pour.to)];
        if (!p.returnDone) {
            source.moving = true;
            target.receiving = true;
        } else {
            target.completing = true;
        }
    }
}
}  // namespace

// Once flowsAt has held, the speed stays 1. With length 1, speed 1, no multiplier and a step of
// 0.25, the clock reaches its length after 4 frames.
int TiltFrames(const TiltPace& pace, float step) {
    float clock = 0;
    float speed = pace.speedBeforeFlow;
    int frames = 0;
    while (clock < pace.length && frames < kFrameCap) {
        if (pace.flowsAt && pace.flowsAt(clock)) speed = 1;
        clock += step * speed * (pace.multiplier ? pace.multiplier(clock) : 1.0f);
        ++frames;
    }
    return frames;
}

// The clock must pass 1, not just reach it: a step of 0.25 moves it to 0.75 and then 1.5, which
// makes 2 frames.
int ReturnFrames(float step) {
    float clock = 0;
    int frames = 0;
    while (clock <= 1 && frames < kFrameCap) {
        clock += step * kReturnSpeed;
        ++frames;
    }
    return frames;
}

// Frames are counted with the scaled step but timed with the real one, so a larger scale means
// fewer frames. At step 0.25 and scale 1, a tilt of 4 frames ends at 3 * 0.25 = 0.75, the return 2
// frames later at 1.25, and completion is due at 1.4.
PourPlan PlanTimes(const Pour& pour, const TiltPace& tilt, float step, float scale) {
    PourPlan plan;
    plan.pour = pour;
    if (!pour) return plan;
    plan.scale = scale > 0 ? scale : 1;
    const float scaled = step * plan.scale;
    // The tilt's last frame is the one in which its clock reaches its length; the tap's frame is the first.
    const int tiltFrames = std::max(TiltFrames(tilt, scaled) - 1, 0);
    plan.tilted = ClockAfter(tiltFrames, step);
    // The way back starts in the frame the tilt ends and the return ends its own count of frames later.
    plan.returned = plan.tilted + ClockAfter(ReturnFrames(scaled), step);
    plan.completes = plan.returned + kCompletionDelay / plan.scale;
    return plan;
}

// The returned plan is a copy whose clock stands still; FindPour with its serial finds the one
// that Step advances.
PourPlan BeginPour(Board& board, int from, int to, const TiltPace& tilt, float step, float scale) {
    const Pour pour = PlanPour(board, from, to);
    PourPlan plan = PlanTimes(pour, tilt, step, scale);
    if (!pour) return plan;
    Bottle& source = board.bottles[static_cast<size_t>(from)];
    Bottle& target = board.bottles[static_cast<size_t>(to)];
    BeginPour(source, target, pour);
    plan.serial = ++board.poursBegun;
    board.pours.push_back(plan);
    SetBusyFlags(board);
    ++board.revision;
    return plan;
}

std::vector<StepEvent> Step(Board& board, double seconds) {
    std::vector<StepEvent> events;
    for (PourPlan& p : board.pours) {
        // The first step only sets the clock to 0, whatever `seconds` is.
        p.clock = p.clock < 0 ? 0 : p.clock + seconds;
        if (!p.tiltDone && SameMoment(p.clock, p.tilted)) {
            p.tiltDone = true;
            if (ValidIndex(board, p.pour.from))
                EndTilt(board.bottles[static_cast<size_t>(p.pour.from)], p.pour);
            events.push_back({StepEvent::Kind::Tilted, p, Completion::NotComplete});
        }
        // One long step can end both the tilt and the return, in this order.
        if (p.tiltDone && !p.returnDone && SameMoment(p.clock, p.returned)) {
            p.returnDone = true;
            events.push_back({StepEvent::Kind::Returned, p, Completion::NotComplete});
        }
    }
    SetBusyFlags(board);
    // The completion steps run once every pour has moved on: a step sees what every pour has done so far.
    for (std::size_t i = 0; i < board.pours.size();) {
        const PourPlan p = board.pours[i];
        if (!p.returnDone || !SameMoment(p.clock, p.completes)) {
            ++i;
            continue;
        }
        // The pour leaves the list before its completion step. If another pour is still filling
        // the same target, the rebuilt flags keep it busy, Complete answers NotComplete and the
        // later pour's step decides.
        board.pours.erase(board.pours.begin() + static_cast<std::ptrdiff_t>(i));
        SetBusyFlags(board);
        events.push_back({StepEvent::Kind::CompletionStep, p, Complete(board, p.pour.to)});
        // Complete has cleared `completing`; this sets it again if another returned pour still
        // waits on the bottle.
        SetBusyFlags(board);
    }
    if (!events.empty()) ++board.revision;
    return events;
}

// The pointer leads into board.pours, so do not keep it across BeginPour or Step, which can grow
// or shrink that vector.
const PourPlan* FindPour(const Board& board, int serial) {
    for (const PourPlan& p : board.pours)
        if (p.serial == serial) return &p;
    return nullptr;
}

// [SECTION] Completion

Completion Complete(Bottle& bottle) {
    bottle.completing = false;
    const bool agree = LayersAgree(bottle);
    if (agree && bottle.hidden) bottle.revealed = 0;
    // Tested before the completion rule, so a bottle that is already full never answers Completed
    // again and is not counted twice.
    if (bottle.full) return Completion::StillComplete;
    if (agree && bottle.count == kCapacity && !Busy(bottle)) {
        bottle.full = true;
        return Completion::Completed;
    }
    return Completion::NotComplete;
}

Completion Complete(Board& board, int index) {
    if (!ValidIndex(board, index)) return Completion::NotComplete;
    const Completion c = Complete(board.bottles[static_cast<size_t>(index)]);
    if (c == Completion::Completed) ++board.bottlesCounted;
    return c;
}

int CountFull(const Board& board) {
    return static_cast<int>(
        std::count_if(board.bottles.begin(), board.bottles.end(), [](const Bottle& b) { return b.full; }));
}

bool IsWon(const Board& board) {
    return board.filledToWin > 0 && board.bottlesCounted >= board.filledToWin;
}

bool WonByLastCount(const Board& board) {
    // With a goal of 3, a count of 3 gives 2 < 3 and is true, while a count of 4 gives 3 < 3 and
    // is false.
    return IsWon(board) && board.bottlesCounted - 1 < board.filledToWin;
}

// [SECTION] Mix, reveal, extra slot

void StartPlay(Bottle& bottle) {
    for (Color& c : bottle.layers) {
        if (bottle.count != 0) {
            c.a = kLayerAlpha;
        } else {
            c = Color{0, 0, 0, 0};
        }
    }
}

bool CanMix(const Bottle& bottle) {
    const int n = std::clamp(bottle.count, 0, kCapacity);
    if (n < 2 || Busy(bottle)) return false;
    for (int j = 0; j + 1 < n; ++j)
        if (!SameExact(bottle.layers[static_cast<size_t>(j)], bottle.layers[static_cast<size_t>(j + 1)]))
            return true;
    return false;
}

bool Mix(Bottle& bottle) {
    if (!CanMix(bottle)) return false;
    auto& l = bottle.layers;
    const int n = std::clamp(bottle.count, 0, kCapacity);
    // The top run: the top layer and the equal layers under it, never slot 0.
    int aLow = n - 1;
    while (aLow - 1 >= 1 && SameThousandths(l[static_cast<size_t>(aLow - 1)], l[static_cast<size_t>(aLow)]))
        --aLow;
    // The run under it, down to slot 0.
    int bLow = aLow - 1;
    while (bLow - 1 >= 0 && SameThousandths(l[static_cast<size_t>(bLow - 1)], l[static_cast<size_t>(bLow)]))
        --bLow;
    // Each run is a single colour, so reversing the whole span swaps them: R, G, B, B from the
    // bottom becomes R, B, B, G.
    std::reverse(l.begin() + bLow, l.begin() + n);
    return true;
}

void Reveal(Bottle& bottle) {
    if (!bottle.hidden) return;
    bottle.revealed = LoweredBoundary(bottle.revealed, bottle.count);
}

Bottle ExtraSlot() {
    Bottle b;
    b.count = 0;
    b.layers.fill(Color{0, 0, 0, kLayerAlpha});
    b.placeholder = true;
    return b;
}

bool UseExtraSlot(Board& board) {
    for (Bottle& b : board.bottles) {
        if (!b.placeholder) continue;
        b.placeholder = false;
        return true;
    }
    return false;
}

// [SECTION] Whole moves

Pour MakePour(Board& board, int from, int to) {
    const Pour pour = PlanPour(board, from, to);
    if (!pour) return pour;
    Bottle& source = board.bottles[static_cast<size_t>(from)];
    Bottle& target = board.bottles[static_cast<size_t>(to)];
    // Must run while the target has its old count. With 2 layers a boundary of 4 drops to 2; once
    // the pour has made the count 4, it would stay at 4 and hide slots 0 to 2.
    Reveal(target);
    BeginPour(source, target, pour);
    EndTilt(source, pour);
    EndReturn(source, target);
    Reveal(source);
    // Needs EndReturn first, as Complete does not complete a bottle that is still busy.
    Complete(board, to);
    return pour;
}

std::vector<Pour> LegalPours(const Board& board) {
    std::vector<Pour> pours;
    const int n = static_cast<int>(board.bottles.size());
    for (int from = 0; from < n; ++from)
        for (int to = 0; to < n; ++to)
            if (Pour p = PlanPour(board, from, to)) pours.push_back(p);
    return pours;
}

}  // namespace decant::core
