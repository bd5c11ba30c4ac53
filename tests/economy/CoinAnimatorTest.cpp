/*
 * Drives coin bursts frame by frame and checks their placement and timing. Spawn creates a burst's
 * coins at their start points, launches them one after another and then calls the callback held in
 * the link it was given. Times are read from the world clock, which Frame advances by one fixed
 * step. The last test flies a single coin through CoinMover directly, without a burst.
 */
#include "economy/CoinAnimator.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/CoinMover.h"
#include "platform/engine/World.h"

namespace decant::economy {
namespace {

constexpr double kStep = 1.0 / 120.0;  // finer than the 0.03 s launch interval

class CoinAnimatorTest : public ::testing::Test {
  protected:
    CoinAnimatorTest() {
        animator = world.CreateObject("CoinAnimator")->AddComponent<CoinAnimator>();
        animator->CoinObj = CoinTemplate();
        target = &world.CreateObject("Target")->transform();
        target->setPosition({600, 50, 0});
        world.Frame(kStep);
    }
    engine::Transform* Point(float x, float y) {
        engine::Transform* t = &world.CreateObject("Point")->transform();
        t->setPosition({x, y, 0});
        return t;
    }
    std::vector<CoinMover*> Coins() const { return world.FindObjectsOfType<CoinMover>(); }
    int Moving() const {
        int n = 0;
        for (CoinMover* m : Coins())
            n += m->mover;
        return n;
    }
    // Frames until the burst's screen was told; the time it took.
    double UntilNotified(const int& calls) {
        // The count is taken by reference, so the loop sees the callback's change. 400 frames of
        // 1/120 s cap the wait at about 3.3 s; without a callback the loop still ends, and the
        // caller's check of the count fails.
        const double start = world.time().time;
        for (int i = 0; i < 400 && calls == 0; ++i)
            world.Frame(kStep);
        return world.time().time - start;
    }

    engine::World world;
    CoinAnimator* animator = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CoinAnimatorTest, TheWinBurstLaunchesElevenCoinsOneEvery30msThenGoesOn) {
    int transitions = 0;
    double toldAt = 0;
    const double start = world.time().time;
    animator->Spawn(CoinAnimator::WinningLogicLink{[&] {
                        ++transitions;
                        toldAt = world.time().time;
                    }},
                    target, Point(360, 640));
    ASSERT_EQ(Coins().size(), 11u);
    // The eleven coins stand at the start point at once; their launches are what is spread over
    // time.
    for (CoinMover* m : Coins())
        EXPECT_FLOAT_EQ(m->transform().position().y, 640);
    for (int i = 0; i < 3; ++i)
        world.Frame(kStep);
    EXPECT_EQ(Moving(), 0);  // 25 ms
    world.Frame(kStep);
    EXPECT_EQ(Moving(), 1);  // 33 ms
    UntilNotified(transitions);
    EXPECT_EQ(transitions, 1);
    // Twelve waits of 0.03 s, each ending on the frame after it is due.
    EXPECT_NEAR(toldAt - start, 0.36, 12 * kStep);
    // No wait may end early; 1e-9 just absorbs rounding in the clock. The check above allows one
    // late step per wait, so at most 0.36 + 12/120 = 0.46 s.
    EXPECT_GE(toldAt - start, 0.36 - 1e-9);
    EXPECT_TRUE(animator->tempObjs.empty());
}

TEST_F(CoinAnimatorTest, TheGiftBurstAlternatesBetweenItsSpawnPoints) {
    int ends = 0;
    animator->Spawn(CoinAnimator::GiftLogicLink{[&] { ++ends; }}, target, {Point(100, 900), Point(500, 900)});
    // Eleven coins for each of the two points: even indices start at x 100, odd ones at x 500.
    ASSERT_EQ(animator->tempObjs.size(), 22u);
    for (size_t i = 0; i < animator->tempObjs.size(); ++i)
        EXPECT_FLOAT_EQ(animator->tempObjs[i]->transform().position().x, i % 2 == 0 ? 100 : 500);
    UntilNotified(ends);
    EXPECT_EQ(ends, 1);
}

TEST_F(CoinAnimatorTest, AGiftBurstWithNoSpawnPointsOnlyNotifiesAfter30ms) {
    int ends = 0;
    animator->Spawn(CoinAnimator::GiftLogicLink{[&] { ++ends; }}, target, {});
    EXPECT_TRUE(Coins().empty());
    const double took = UntilNotified(ends);
    EXPECT_EQ(ends, 1);
    // The wait is due after 3.6 steps, so the fourth frame, at 33.3 ms, ends it. The 12.5 ms
    // tolerance leaves room for a fifth, at 41.7 ms.
    EXPECT_NEAR(took, 0.03, 1.5 * kStep);
}

TEST_F(CoinAnimatorTest, ACoinSettlesOnItsTargetAndGoesAfterAtLeast200ms) {
    engine::GameObject* coin = world.Instantiate(CoinTemplate(), {100, 1000, 0}, 0, nullptr);
    // The weak handle turns false once the coin is destroyed, so the loop can test it without
    // touching a dead object. The 1 s limit ends the loop if the coin stays.
    engine::Weak<engine::GameObject> alive(coin);
    coin->GetComponent<CoinMover>()->Init(target);
    const double start = world.time().time;
    float lastDistance = 1e9f;
    while (alive && world.time().time - start < 1) {
        const engine::Vector3 d = target->position() - coin->transform().position();
        EXPECT_LE(d.Magnitude(), lastDistance + 1e-3f);  // the arc may wobble by a hair
        lastDistance = d.Magnitude();
        world.Frame(kStep);
    }
    EXPECT_FALSE(alive);
    EXPECT_GE(world.time().time - start, 0.2);
    // Three steps of slack put the upper bound at 0.225 s.
    EXPECT_LT(world.time().time - start, 0.2 + 3 * kStep);
}

}  // namespace
}  // namespace decant::economy
