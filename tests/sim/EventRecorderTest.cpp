/*
 * Checks the recorder that appends analytics events to one file of JSON lines per receiver, and
 * the reader that merges those files back into call order. One count shared by the receivers gives
 * each event its index, and a new recorder on the same folder carries on from it. Several tests
 * therefore open a second recorder as a later run and read the result back by index.
 */
#include "platform/sim/EventRecorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "../services/ServiceTestSupport.h"

namespace decant::sim {
namespace {

TEST(EventRecorder, OneCounterOverTheFourFilesGivesCallOrderAndSinceWorksAcrossRuns) {
    services::testing::TempFolder folder;
    {
        // The scope ends this recorder first, so the next one can learn the count only from the
        // folder.
        EventRecorder r(folder.path());
        r.Record("primary", "a", {{"level", "1"}});
        r.Record("secondary", "a", {{"level", "1"}});
        r.Record("revenue", "token", {{"revenue", "0.25"}, {"currency", "USD"}});
    }
    EventRecorder again(folder.path());  // the next run continues the count
    EXPECT_EQ(again.next(), 3u);
    again.Record("social", "b", {});
    RecordedEvents all = ReadRecordedEvents(folder.path(), 0);
    ASSERT_EQ(all.events.size(), 4u);
    EXPECT_EQ(all.next, 4u);
    std::vector<std::string> order;
    for (auto& e : all.events)
        order.push_back(std::to_string(e.index) + e.receiver + ":" + e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"0primary:a", "1secondary:a", "2revenue:token", "3social:b"}));
    EXPECT_EQ(all.events[2].params, (TextPairs{{"revenue", "0.25"}, {"currency", "USD"}}));
    // The start index is inclusive: 2 gives events 2 and 3.
    RecordedEvents later = ReadRecordedEvents(folder.path(), 2);
    ASSERT_EQ(later.events.size(), 2u);
    EXPECT_EQ(later.events[0].name, "token");
    // Asking past the end gives the asked index back, 10 and not 4.
    EXPECT_EQ(ReadRecordedEvents(folder.path(), 10).next, 10u);
}

TEST(EventRecorder, TornLinesAreSkippedAndTheDriverAnswerHasItsShape) {
    services::testing::TempFolder folder;
    EventRecorder r(folder.path());
    r.Record("primary", "first", {{"k", "v"}});
    // Cut off inside a key but closed with a newline, so the next record still starts on a line of
    // its own.
    std::ofstream(folder.path() / "analytics" / "primary.jsonl", std::ios::app) << "{\"seq\": 1, \"na\n";
    EventRecorder next(folder.path());
    next.Record("primary", "second", {});
    nlohmann::json answer = EventsAnswer(folder.path(), 0);
    ASSERT_EQ(answer["events"].size(), 2u);
    EXPECT_EQ(answer["events"][0]["receiver"], "primary");
    EXPECT_EQ(answer["events"][0]["name"], "first");
    EXPECT_EQ(answer["events"][0]["params"]["k"], "v");
    EXPECT_EQ(answer["events"][1]["name"], "second");
    // The torn line uses up no number although it says 1: "second" takes index 1, so the next is
    // 2.
    EXPECT_EQ(answer["next"], 2);
}

TEST(EventRecorder, ALargeRecordStartsOverAndTheCountGoesOn) {
    services::testing::TempFolder folder;
    {
        EventRecorder r(folder.path());
        for (int i = 0; i < 20; ++i)
            r.Record("secondary", "filler", {{"i", std::to_string(i)}});
    }
    // The twenty filler lines are well over 200 bytes, so the file is moved to ".old" and a new
    // one begun. The reader leaves ".old" out, hence one event, yet its index of 20 shows that the
    // count was not reset.
    EventRecorder next(folder.path(), 200);
    next.Record("secondary", "fresh", {});
    RecordedEvents all = ReadRecordedEvents(folder.path(), 0);
    ASSERT_EQ(all.events.size(), 1u);
    EXPECT_EQ(all.events[0].index, 20u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "analytics" / "secondary.jsonl.old"));
}

// A long run does not fill the disk: the cap holds during the run too, not only at start.
TEST(EventRecorder, TheCapHoldsDuringTheRun) {
    services::testing::TempFolder folder;
    const std::filesystem::path records = folder.path() / "analytics";
    EventRecorder r(folder.path(), 1000);
    // 500 lines fill the 1000 bytes many times over. Only the current file and one ".old" are
    // checked, each within the cap, and the newest event must still be readable.
    for (int i = 0; i < 500; ++i)
        r.Record("primary", "level_start", {{"level", std::to_string(i)}});
    EXPECT_LE(std::filesystem::file_size(records / "primary.jsonl"), 1000u);
    EXPECT_LE(std::filesystem::file_size(records / "primary.jsonl.old"), 1000u);
    RecordedEvents all = ReadRecordedEvents(folder.path(), 0);
    ASSERT_FALSE(all.events.empty());
    EXPECT_EQ(all.events.back().index, 499u);
    EXPECT_EQ(all.next, 500u);
}

// A named pipe in place of a record file is never waited on, reading or writing.
TEST(EventRecorder, APipeInPlaceOfARecordNeverHangs) {
    services::testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "analytics");
    // Nothing holds the other end of the pipe, so a plain blocking open would wait forever and the
    // test would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder.path() / "analytics" / "social.jsonl").c_str(), 0600), 0);
    EventRecorder r(folder.path());
    r.Record("social", "x", {});
    r.Record("primary", "y", {});
    // The event sent to the pipe is lost, but the other receiver's is still recorded and read.
    EXPECT_EQ(ReadRecordedEvents(folder.path(), 0).events.size(), 1u);
}

}  // namespace
}  // namespace decant::sim
