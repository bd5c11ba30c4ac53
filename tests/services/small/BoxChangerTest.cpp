/*
 * Checks that one BoxSetter call shows the Activation object and hides the Deactivation object.
 */
#include "services/small/BoxChanger.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"

namespace decant::services::small {
namespace {

class BoxChangerTest : public testing::ServiceWorldTest {};

TEST_F(BoxChangerTest, ShowsOneAndHidesTheOther) {
    auto* changer = world.CreateObject("Changer")->AddComponent<BoxChanger>();
    changer->Activation = world.CreateObject("A");
    changer->Deactivation = world.CreateObject("B");
    // Hidden beforehand, so that the later check proves a change.
    changer->Activation->SetActive(false);
    changer->BoxSetter();
    EXPECT_TRUE(changer->Activation->activeSelf());
    EXPECT_FALSE(changer->Deactivation->activeSelf());
}

// The outcome depends on the order inside BoxSetter: showing comes first and hiding second, so
// hiding wins for a shared object.
TEST_F(BoxChangerTest, TheSameObjectOnBothSidesEndsHidden) {
    auto* changer = world.CreateObject("Changer")->AddComponent<BoxChanger>();
    changer->Activation = changer->Deactivation = world.CreateObject("A");
    changer->BoxSetter();
    EXPECT_FALSE(changer->Activation->activeSelf());
}

}  // namespace
}  // namespace decant::services::small
