/*
 * Checks events and their subscriptions, colour hex text, and animation curves, using small
 * objects built inside the tests. The event tests change or drop handlers at awkward moments:
 * during a raise, at the end of a scope, and after the event itself has gone. The colour and curve
 * tests compare results with values that can be worked out by hand.
 */
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Color.h"

namespace decant::engine {
namespace {

TEST(Event, HandlersChangedWhileRaising) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; it gets its token when
    // the second handler is added, before the first raise.
    Event<int>::Token second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);  // removed: not called in this raise
        event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });  // first called next raise
    });
    second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST(Event, SubscriptionRemovesItselfWhenGone) {
    Event<> event;
    int n = 0;
    {
        Subscription<> sub(event, [&] { ++n; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(event.size(), 0u);
}

TEST(Event, ASubscriptionOutlivingItsEventLeavesItAlone) {
    auto sub = std::make_unique<Subscription<>>();
    {
        auto event = std::make_unique<Event<>>();
        *sub = Subscription<>(*event, [] {});
    }
    sub.reset();  // the event's memory is gone: nothing may be written there
    SUCCEED();
}

TEST(Color, HexRoundTripQuantisesToBytes) {
    // 0.25 * 255 = 63.75, which rounds to 64 = 0x40, so reading the text back gives 64/255, about
    // 0.251.
    EXPECT_EQ((Color{0.25f, 1, 0, 1}).ToHex(), "40FF00FF");
    auto c = Color::FromHex("40ff00FF");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 64.0f / 255.0f);
    for (const char* bad : {"", "40FF00F", "40FF00FFF", "GGFF00FF", "40 F00FF"})
        EXPECT_FALSE(Color::FromHex(bad)) << bad;
}

TEST(AnimationCurve, HermiteBetweenKeysAndClampedOutside) {
    auto line = AnimationCurve::Linear({{0, 1}, {1, 3}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(5), 3);
    AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);  // smoothstep midpoint
    // Smoothstep at 0.1 is 3 * 0.01 - 2 * 0.001 = 0.028, well below the straight line.
    EXPECT_LT(flat.Evaluate(0.1f), 0.1f);
}

}  // namespace
}  // namespace decant::engine
