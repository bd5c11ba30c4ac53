/*
 * Checks that DisableThis hides its object at once or after a delay, counted in frames of a
 * sixtieth of a second.
 */
#include "services/small/DisableThis.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"

namespace decant::services::small {
namespace {

class DisableThisTest : public testing::ServiceWorldTest {};

TEST_F(DisableThisTest, HidesNowOrAfterTheDelay) {
    auto* now = world.CreateObject("Now")->AddComponent<DisableThis>();
    auto* later = world.CreateObject("Later")->AddComponent<DisableThis>();
    now->DisableThisGameObj();
    later->DisableThisAfterTime(0.5f);
    EXPECT_FALSE(now->gameObject()->activeSelf());
    // Half a second is 30 frames, so the object is still shown after 29 and hidden by the next
    // one.
    Frames(29);
    EXPECT_TRUE(later->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

TEST_F(DisableThisTest, AHiddenObjectStaysHiddenWhenShownAgainAfterItsDelay) {
    // Hiding the object ends the sequence, so showing it again is not undone later.
    auto* d = world.CreateObject("D")->AddComponent<DisableThis>();
    d->DisableThisAfterTime(0.5f);
    d->DisableThisGameObj();
    d->gameObject()->SetActive(true);
    // Twice the delay, so a hiding left over from the first call would have struck by now.
    Frames(60);
    EXPECT_TRUE(d->gameObject()->activeSelf());
}

}  // namespace
}  // namespace decant::services::small
