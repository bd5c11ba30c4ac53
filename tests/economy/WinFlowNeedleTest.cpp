// The earned panel's needle on its own: the zone table and its boundaries, and the sweep over frame time.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../support/FrameRunner.h"
#include "economy/MultiplHolder.h"
#include "economy/WinningLogic.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::economy {
namespace {

using testsupport::kStep;

// The amounts are symmetric from 0 to 1: 20, 30, 40, 50, 40, 30, 20. A dividing value belongs to
// neither neighbour: 0.3 gives 40 and 0.5 gives 50, but 0.352 between them gives no amount, as do
// the ends 0 and 1.
TEST(MultiplHolder, ZoneAmounts) {
    struct Case {
        float v;
        std::optional<int> amount;
    };
    for (const Case& c :
         {Case{0.0f, std::nullopt}, Case{0.05f, 20}, Case{0.087f, std::nullopt}, Case{0.1f, 30},
          Case{0.217f, std::nullopt}, Case{0.3f, 40}, Case{0.352f, std::nullopt}, Case{0.5f, 50},
          Case{0.616f, std::nullopt}, Case{0.7f, 40}, Case{0.751f, std::nullopt}, Case{0.8f, 30},
          Case{0.875f, std::nullopt}, Case{0.9f, 20}, Case{1.0f, std::nullopt}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(MultiplHolder::AmountAt(c.v), c.amount);
    }
}

class Needle : public ::testing::Test {
  protected:
    // Multiply starts hidden so that its activation by StartMover can be seen. The slider starts
    // at 1, the end from which the sweep goes down.
    Needle() {
        engine::GameObject* o = world.CreateObject("Needle");
        o->AddComponent<engine::Canvas>();
        needle = o->AddComponent<MultiplHolder>();
        needle->Multiply = world.CreateObject("Multiply", &o->transform());
        needle->Multiply->SetActive(false);
        needle->SliderMover =
            world.CreateObject("SliderMover", &o->transform())->AddComponent<engine::Slider>();
        needle->RewButText = world.CreateObject("RewButText", &o->transform())->AddComponent<engine::Text>();
        needle->SliderMover->SetValue(1);
    }
    // The needle still (no sweep) at v for one frame.
    void HoldAt(float v) {
        // With move on and both direction flags off, the frame works out the amount for v without
        // shifting the slider. RewAmount carries over from one call to the next, so the order of
        // calls matters.
        needle->SliderMover->SetValue(v);
        needle->move = true;
        needle->move1 = needle->move2 = false;
        world.Frame(kStep);
    }
    engine::World world;
    MultiplHolder* needle = nullptr;
};

TEST_F(Needle, FrozenOnABoundaryKeepsTheZoneItPassedLast) {
    HoldAt(0.3f);
    EXPECT_EQ(needle->RewAmount, 40);
    // There is no amount for 0.352, so the 40 from 0.3 stays in both number and label. In the same
    // way 1.0 keeps the 50 from 0.5.
    HoldAt(0.352f);
    EXPECT_EQ(needle->RewAmount, 40);
    EXPECT_EQ(needle->RewButText->text, "+40");
    HoldAt(0.5f);
    EXPECT_EQ(needle->RewAmount, 50);
    EXPECT_EQ(needle->RewButText->text, "+50");
    HoldAt(1.0f);
    EXPECT_EQ(needle->RewAmount, 50);
}

TEST_F(Needle, SweepsDownAndUpIn0Point7SecondsEach) {
    needle->StartMover();
    EXPECT_TRUE(needle->Multiply->activeSelf());
    // 21 steps of 1/60 s are 0.35 s, half of one 0.7 s sweep, so the value should be near 0.5.
    for (int i = 0; i < 21; ++i)
        world.Frame(kStep);
    EXPECT_NEAR(needle->SliderMover->value(), 1 - 21 * kStep / 0.7, 1e-3);
    for (int i = 0; i < 21; ++i)
        world.Frame(kStep);
    EXPECT_TRUE(needle->move2);  // reached 0 after 0.7 s and turned
    EXPECT_LT(needle->SliderMover->value(), 0.05f);
    for (int i = 0; i < 42; ++i)
        world.Frame(kStep);
    EXPECT_TRUE(needle->move1);  // back at 1 after 0.7 s more
    EXPECT_GT(needle->SliderMover->value(), 0.95f);

    needle->StopMover();
    EXPECT_FALSE(needle->Multiply->activeSelf());
    // Read after StopMover and compared exactly: a further frame must not move the needle at all.
    const float still = needle->SliderMover->value();
    world.Frame(kStep);
    EXPECT_EQ(needle->SliderMover->value(), still);
}

TEST(WinningLogic, BonusTypesToCodes) {
    struct Case {
        int type, code;
    };
    // Types 0 to 5 keep their number, but 6 becomes 7. The types tried outside that range, 7 and
    // -1, give 0, the same code as type 0.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{6, 7},
                          Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(WinningLogic::BonusCodeOf(c.type), c.code);
    }
}

}  // namespace
}  // namespace decant::economy
