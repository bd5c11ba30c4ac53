/*
 * Checks that PopUp plays the animator state of its mode on start and removes its object once
 * destroyTime has passed.
 */
#include "services/small/PopUp.h"

#include <gtest/gtest.h>

#include "../../shell/ShellTestSupport.h"
#include "platform/engine/Rendering.h"

namespace decant::services::small {
namespace {

class PopUpTest : public testing::ServiceWorldTest {};

TEST_F(PopUpTest, PlaysItsModesStateAndIsGoneAfterDestroyTime) {
    struct Case {
        std::int32_t mode;
        const char* state;  // "" plays nothing
        float destroyTime;
    };
    for (Case c : {Case{0, "Show", 1.0f}, Case{1, "ShowAndHide", 2.0f}, Case{2, "ShowAndHideOther", 0.5f},
                   Case{5, "", 2.0f}}) {
        SCOPED_TRACE(c.mode);
        // The mode and the time are set between BeginBuild and EndBuild, so they are in place when
        // the component starts; the state is checked with no frame in between.
        world.BeginBuild();
        engine::GameObject* object = world.CreateObject("PopUp");
        auto* animator = object->AddComponent<engine::Animator>();
        auto* popUp = object->AddComponent<PopUp>();
        popUp->setAnimMode = static_cast<PopUp::animMode>(c.mode);
        popUp->destroyTime = c.destroyTime;
        world.EndBuild();
        EXPECT_EQ(animator->lastState(), c.state);

        // A weak handle can be asked about the object after its removal, where a plain pointer
        // would dangle.
        engine::Weak<engine::GameObject> alive(object);
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30, so the object must survive 29
        // frames and be gone after one more.
        int frames = static_cast<int>(c.destroyTime * 60 + 0.5f);
        Frames(frames - 1);
        EXPECT_TRUE(alive) << "gone early";
        Frames(1);
        EXPECT_FALSE(alive);
    }
}

}  // namespace
}  // namespace decant::services::small
