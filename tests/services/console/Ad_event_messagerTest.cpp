/*
 * Checks the in-game console: how a line is stamped, which queue it lands in, what the panel shows
 * and how the frame counter smooths its value. Console() makes the instance in the wanted mode
 * with a frozen clock. Messages then enter through SendToLog or AddMessage, end up in up to three
 * queues, newest first, and are joined into the panel text. Expected lines are built with the
 * console's own FormatLine.
 */
#include "services/console/Ad_event_messager.h"

#include "../ServiceTestSupport.h"

namespace decant::services::console {
namespace {

using testing::kStep;

// Fills only the time of day; the other fields stay zero, so the result is no full calendar date.
std::tm At(int hour, int minute, int second) {
    std::tm t{};
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class Ad_event_messagerTest : public testing::ServiceTest {
  protected:
    // DEBUG has to be set before GetInstance(), since TestMode already follows it when the
    // instance is returned. The frozen clock lets a test call FormatLine later and still get the
    // stamp of a line that was queued earlier.
    Ad_event_messager* Console(bool testMode) {
        BuildEnvironment().Set("DEBUG", testMode ? "true" : "false");
        Ad_event_messager* c = Ad_event_messager::GetInstance();
        c->localTime = [] { return At(14, 5, 9); };
        return c;
    }
};

TEST_F(Ad_event_messagerTest, LineCarriesTheTwelveHourTimeWithoutLeadingZero) {
    Ad_event_messager* c = Console(false);
    struct Case {
        int h, m, s;
        const char* stamp;
    };
    // The cases cover the edges of the twelve-hour clock: hour 0 becomes 12, 12 stays 12 and 14
    // becomes 2. Minutes and seconds keep two digits, the hour does not.
    for (Case k : {Case{14, 5, 9, "2:05:09"}, Case{0, 0, 0, "12:00:00"}, Case{12, 30, 1, "12:30:01"},
                   Case{9, 59, 59, "9:59:59"}}) {
        // Captures by value because the console keeps the function after k has gone out of scope.
        c->localTime = [k] { return At(k.h, k.m, k.s); };
        EXPECT_EQ(c->FormatLine("hello"),
                  "<color=magenta>[" + std::string(k.stamp) + "]</color> <color=cyan>hello</color>");
    }
}

TEST_F(Ad_event_messagerTest, SendToLogRoutesByEventName) {
    Ad_event_messager* c = Console(true);
    struct Case {
        const char* name;
        bool ad, minimal, other;
    };
    // An ad error goes to both ad queues, an ad click only to the full one, and a name that is not
    // about ads only to the event queue.
    for (Case k : {Case{"ad_reward_error", true, true, false}, Case{"ad_reward_click", true, false, false},
                   Case{"level_start", false, false, true}}) {
        // The console is shared by the cases, so the queues are emptied to let the sizes count one
        // message.
        c->minimalAdMessageQueue.clear();
        c->adMessageQueue.clear();
        c->eventMessageQueue.clear();
        c->SendToLog(k.name);
        std::string line = c->FormatLine(k.name);
        EXPECT_EQ(c->adMessageQueue.size(), k.ad ? 1u : 0u) << k.name;
        EXPECT_EQ(c->minimalAdMessageQueue.size(), k.minimal ? 1u : 0u) << k.name;
        EXPECT_EQ(c->eventMessageQueue.size(), k.other ? 1u : 0u) << k.name;
        for (const auto* q : {&c->adMessageQueue, &c->minimalAdMessageQueue, &c->eventMessageQueue}) {
            if (!q->empty()) {
                EXPECT_EQ(q->front(), line);
            }
        }
    }
}

// The mode gates SendToLog but not AddMessage: two sent events leave the queues empty, while the
// direct message is stored. The canvas stays hidden, and after 30 frames the frame counter is
// still blank, though in test mode it has text by the second frame.
TEST_F(Ad_event_messagerTest, OutsideTestModeOnlyAddMessageFillsAndNothingShows) {
    Ad_event_messager* c = Console(false);
    EXPECT_FALSE(c->TestMode);
    c->SendToLog("ad_reward_error");
    c->SendToLog("level_start");
    EXPECT_TRUE(c->adMessageQueue.empty());
    EXPECT_TRUE(c->eventMessageQueue.empty());
    c->AddMessage("direct", ConsoleEventType::Ad);
    EXPECT_EQ(c->adMessageQueue.size(), 1u);
    ASSERT_NE(c->CanvasTest, nullptr);
    EXPECT_FALSE(c->CanvasTest->activeSelf());
    for (int i = 0; i < 30; ++i)
        world.Frame(kStep);
    EXPECT_EQ(c->fpsText->text, "");
}

TEST_F(Ad_event_messagerTest, TestModeReadsDebugAndAMalformedValueIsOff) {
    struct Case {
        const char* value;
        bool on;
    };
    for (Case k : {Case{"true", true}, Case{"True", true}, Case{"1", true}, Case{"false", false},
                   Case{"yes please", false}}) {
        // Each value needs a new console, because an existing one would keep the mode it was
        // created with. The first pass may find no old object, hence the check.
        ResetAllSingletons();
        if (auto* old = world.Find("Ad_event_messager")) world.Destroy(old);
        world.Frame(kStep);
        BuildEnvironment().Set("DEBUG", k.value);
        Ad_event_messager* c = Ad_event_messager::GetInstance();
        EXPECT_EQ(c->TestMode, k.on) << k.value;
        EXPECT_EQ(c->CanvasTest->activeSelf(), k.on) << k.value;
    }
}

TEST_F(Ad_event_messagerTest, TheFiftyFirstLineDropsTheOldest) {
    Ad_event_messager* c = Console(false);
    for (int i = 1; i <= 51; ++i)
        c->AddMessage("line " + std::to_string(i), ConsoleEventType::Other);
    ASSERT_EQ(c->eventMessageQueue.size(), 50u);
    EXPECT_EQ(c->eventMessageQueue.front(), c->FormatLine("line 51"));
    EXPECT_EQ(c->eventMessageQueue.back(), c->FormatLine("line 2"));
}

TEST_F(Ad_event_messagerTest, SwitchFormatMapsOneAndTwoAndEverythingElseToOther) {
    Ad_event_messager* c = Console(true);
    EXPECT_EQ(Ad_event_messager::GetFormat(1), ConsoleEventType::minimalAd);
    EXPECT_EQ(Ad_event_messager::GetFormat(2), ConsoleEventType::Ad);
    for (int id : {0, 3, -1, 99})
        EXPECT_EQ(Ad_event_messager::GetFormat(id), ConsoleEventType::Other) << id;
    c->AddMessage("other line", ConsoleEventType::Other);
    c->SwitchFormat(0);
    EXPECT_EQ(c->selectedType, ConsoleEventType::Other);
    EXPECT_EQ(c->consoleText->text, c->FormatLine("other line"));
}

TEST_F(Ad_event_messagerTest, ShowPanelOpensTheMinimalViewAndNewLinesRedrawTheSelectedView) {
    Ad_event_messager* c = Console(true);
    c->AddMessage("minimal", ConsoleEventType::minimalAd);
    c->AddMessage("other", ConsoleEventType::Other);
    c->selectedType = ConsoleEventType::Other;
    // Opening the panel draws the minimal lines but leaves selectedType at Other. The next message
    // therefore replaces them with the Other lines, newest on top.
    ASSERT_TRUE(Click("ShowPanel"));
    EXPECT_TRUE(c->LogPanel->activeSelf());
    EXPECT_TRUE(c->consoleOpen());
    EXPECT_EQ(c->consoleText->text, c->FormatLine("minimal"));
    c->AddMessage("other 2", ConsoleEventType::Other);
    EXPECT_EQ(c->consoleText->text, c->FormatLine("other 2") + "\n" + c->FormatLine("other"));
    // With the console closed a new line no longer redraws the text, so the old two lines remain.
    c->ToggleConsole();
    c->AddMessage("unseen", ConsoleEventType::Other);
    EXPECT_EQ(c->consoleText->text, c->FormatLine("other 2") + "\n" + c->FormatLine("other"));
}

TEST_F(Ad_event_messagerTest, FrameCounterFirstUpdatesInTheSecondFrameAndSmoothsAtItsUpdates) {
    Ad_event_messager* c = Console(true);
    world.Frame(kStep);
    EXPECT_EQ(c->fpsText->text, "");
    world.Frame(kStep);
    // Both clocks start at 0: the first update sees a tenth of the frame time, ten times the true rate.
    EXPECT_EQ(c->fpsText->text, "FPS: 600 ");
    // The smoothed time moves only when the label refreshes. It starts near 1/600 s and climbs
    // towards the real 1/60 s, so after 600 more frames, or 10 s, it must be larger and the shown
    // rate lower than 600.
    float first = c->smoothedDeltaTime();
    for (int i = 0; i < 10; ++i)  // 1/6 s: inside the 0.3 s refresh interval
        world.Frame(kStep);
    EXPECT_EQ(c->smoothedDeltaTime(), first);
    for (int i = 0; i < 600; ++i)
        world.Frame(kStep);
    EXPECT_GT(c->smoothedDeltaTime(), first);
    EXPECT_NE(c->fpsText->text, "FPS: 600 ");
}

}  // namespace
}  // namespace decant::services::console
