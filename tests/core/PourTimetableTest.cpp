// The pour as a timetable: the phases' frames at a fixed step, and the board stepping through them. A bottle
// is written as in BoardTest.cpp, bottom first, one letter a layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Board.h"

namespace decant::core {
namespace {

Color Letter(char c) {
    return c == 'R' ? Color{0.9f, 0.2f, 0.2f, kLayerAlpha} : Color{0.1f, 0.5f, 0.9f, kLayerAlpha};
}

Bottle B(const std::string& layers) {
    Bottle b;
    b.count = static_cast<int>(layers.size());
    for (std::size_t i = 0; i < kCapacity; ++i)
        b.layers[i] = i < layers.size() ? Letter(layers[i]) : kBlankSlot;
    return b;
}

// A tilt of length 1 at 1 clock a second: 4 frames at a step of 0.25 s (steps of a quarter add up exactly).
TiltPace Plain() {
    TiltPace pace;
    pace.length = 1;
    return pace;
}

TEST(PourTimetable, TheTiltAndTheReturnCountTheirFramesAsTheirClocksRun) {
    TiltPace slowStart = Plain();
    slowStart.speedBeforeFlow = 0.5f;
    slowStart.flowsAt = [](float clock) { return clock >= 0.25f; };
    TiltPace doubled = Plain();
    doubled.multiplier = [](float) { return 2.0f; };
    const struct {
        const char* name;
        TiltPace pace;
        int frames;
    } cases[] = {
        {"one clock a second", Plain(), 4},
        {"half speed until the liquid flows at 0.25, then full", slowStart, 5},
        {"a multiplier of 2", doubled, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TiltFrames(c.pace, 0.25f), c.frames) << c.name;
    EXPECT_EQ(ReturnFrames(0.25f), 2);  // its clock passes 1 at 0.75 + 0.75
    EXPECT_EQ(ReturnFrames(1.0f / 60), 20);
    TiltPace stuck = Plain();
    stuck.multiplier = [](float) { return 0.0f; };
    EXPECT_GT(TiltFrames(stuck, 0.25f), 0);  // a pace that never ends its tilt still ends
}

TEST(PourTimetable, ThePlanTimesEachPhaseFromTheFramesItsAnimationTakes) {
    const Pour pour{0, 1, 1, Letter('B')};
    const PourPlan plan = PlanTimes(pour, Plain(), 0.25f);
    // The tap's frame is the tilt's first: it ends 3 steps later; the return takes 2 more; then 0.15 s.
    EXPECT_DOUBLE_EQ(plan.tilted, 0.75);
    EXPECT_DOUBLE_EQ(plan.returned, 1.25);
    EXPECT_DOUBLE_EQ(plan.completes, 1.25 + kCompletionDelay);
    const PourPlan fast = PlanTimes(pour, Plain(), 0.25f, 2);
    EXPECT_DOUBLE_EQ(fast.tilted, 0.25);
    EXPECT_DOUBLE_EQ(fast.returned, 0.5);
    EXPECT_DOUBLE_EQ(fast.completes, 0.5 + kCompletionDelay / 2);
    const PourPlan refused = PlanTimes(Pour{0, 1, 0, {}}, Plain(), 0.25f);
    EXPECT_FALSE(refused.pour);
    EXPECT_EQ(refused.completes, 0);
}

TEST(PourTimetable, TheBoardStepsThroughThePhasesAndOnlyThenCompletes) {
    Board board{{B("RBBB"), B("B")}, 1, 0};
    const PourPlan plan = BeginPour(board, 0, 1, Plain(), 0.25f);
    ASSERT_TRUE(plan.pour);
    EXPECT_EQ(plan.serial, 1);
    EXPECT_EQ(board.bottles[1].count, 4);  // the target's layers at once
    EXPECT_EQ(board.bottles[0].count, 4);  // the source's when the tilt ends
    EXPECT_TRUE(board.bottles[0].moving && board.bottles[1].receiving);
    const std::uint64_t begun = board.revision;

    struct Expect {
        double seconds;
        std::vector<StepEvent::Kind> events;
        int sourceCount;
        bool moving, receiving, completing;
    };
    using K = StepEvent::Kind;
    const Expect steps[] = {
        {0, {}, 4, true, true, false},  // the first step starts the pour's clock
        {0.25, {}, 4, true, true, false}, {0.5, {K::Tilted}, 1, true, true, false},
        {0.25, {}, 1, true, true, false}, {0.25, {K::Returned}, 1, false, false, true},
        {0.1, {}, 1, false, false, true}, {0.05, {K::CompletionStep}, 1, false, false, false},
    };
    for (const Expect& e : steps) {
        const std::vector<StepEvent> events = Step(board, e.seconds);
        std::vector<K> kinds;
        for (const StepEvent& ev : events)
            kinds.push_back(ev.kind);
        EXPECT_EQ(kinds, e.events) << "at " << (events.empty() ? -1 : events.front().plan.clock);
        EXPECT_EQ(board.bottles[0].count, e.sourceCount);
        EXPECT_EQ(board.bottles[0].moving, e.moving);
        EXPECT_EQ(board.bottles[1].receiving, e.receiving);
        EXPECT_EQ(board.bottles[1].completing, e.completing);
    }
    EXPECT_TRUE(board.bottles[1].full);
    EXPECT_EQ(board.bottlesCounted, 1);
    EXPECT_TRUE(IsWon(board));
    EXPECT_TRUE(WonByLastCount(board));
    EXPECT_FALSE(Pouring(board));
    EXPECT_GT(board.revision, begun);
    const std::uint64_t settled = board.revision;
    EXPECT_TRUE(Step(board, 1).empty());
    EXPECT_EQ(board.revision, settled);  // nothing happened: no news
}

TEST(PourTimetable, ATargetOfTwoPoursIsCompletedOnlyByTheStepOfTheLaterOne) {
    // Two bottles pour their blue into one: the first pour's step comes while the second still runs.
    Board board{{B("RB"), B("B"), B("BB")}, 1, 0};
    ASSERT_TRUE(BeginPour(board, 0, 2, Plain(), 0.25f).pour);
    Step(board, 0);
    Step(board, 0.25);
    ASSERT_TRUE(BeginPour(board, 1, 2, Plain(), 0.25f).pour);
    std::vector<Completion> steps;
    for (int i = 0; i < 20 && Pouring(board); ++i) {
        for (const StepEvent& e : Step(board, 0.25)) {
            if (e.kind != StepEvent::Kind::CompletionStep) continue;
            steps.push_back(e.completion);
            if (steps.size() == 1) {
                EXPECT_TRUE(board.bottles[2].receiving);  // the second pour still fills it
                EXPECT_FALSE(CanLift(board.bottles[2]));
            }
        }
    }
    EXPECT_EQ(steps, (std::vector<Completion>{Completion::NotComplete, Completion::Completed}));
    EXPECT_EQ(board.bottlesCounted, 1);
    EXPECT_FALSE(board.bottles[0].moving || board.bottles[1].moving || board.bottles[2].receiving);
}

TEST(PourTimetable, ARefusedPourLeavesTheBoardAsItWas) {
    Board board{{B("R"), B("BBBB")}, 1, 0};
    const Board before = board;
    EXPECT_FALSE(BeginPour(board, 0, 1, Plain(), 0.25f).pour);
    EXPECT_FALSE(BeginPour(board, 0, 7, Plain(), 0.25f).pour);
    EXPECT_EQ(board, before);
    EXPECT_EQ(board.revision, before.revision);
}

}  // namespace
}  // namespace decant::core
