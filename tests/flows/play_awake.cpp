// Whether a level is in play, in a real game scene: what keeps the phone's screen awake (the browser's wake
// lock, the desktop's screen saver held off) and lets it sleep while a panel, the level list or the
// background takes over, and once the level is won.

#include <gtest/gtest.h>

#include "levels/play/PlayTracker.h"
#include "save_support.h"

namespace decant::levels::testing {
namespace {

TEST(PlayAwake, OnlyWhileTheBoardIsPlayed) {
    SavedBoard s(board::testing::MakeLevel({"RRR", "R", "B", "BBB"}, 2), 3);
    engine::World& world = s.board().world;
    auto* tracker = world.FindObjectOfType<PlayTracker>();
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->inPlay());
    for (const char* panel : {"settings_panel", "levelListPanel"}) {
        world.Find(panel)->SetActive(true);
        s.board().Frame();
        EXPECT_FALSE(tracker->inPlay()) << panel;
        world.Find(panel)->SetActive(false);
        s.board().Frame();
        EXPECT_TRUE(tracker->inPlay()) << panel;
    }
    world.Pause(true);  // the background
    EXPECT_FALSE(tracker->inPlay());
    world.Pause(false);
    EXPECT_TRUE(tracker->inPlay());
    s.Pour(1, 0);
    s.Pour(2, 3);
    s.board().Frame();
    EXPECT_TRUE(tracker->won());
    EXPECT_FALSE(tracker->inPlay());
}

}  // namespace
}  // namespace decant::levels::testing
