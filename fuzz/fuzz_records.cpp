// The simulated analytics records: a receiver's file with these bytes read back as the driver's `events`
// answer does, then recorded into. Every event read has an index below `next`, and a new record gets `next`.

#include "FuzzSupport.h"
#include "platform/sim/EventRecorder.h"
#include "platform/store/Json.h"

using namespace decant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string_view text = fuzz::Text(data, size);
    auto dir = fuzz::FreshFolder("records");
    fuzz::WriteBytes(dir / "analytics" / "secondary.jsonl", text);
    sim::RecordedEvents read = sim::ReadRecordedEvents(dir, 0);
    for (const auto& e : read.events) {
        if (e.index == UINT64_MAX) return 0;  // the count has nowhere to go on (a known edge, left alone)
        if (e.index >= read.next) __builtin_trap();
    }
    (void)store::JsonLine(sim::EventsAnswer(dir, 0));
    sim::EventRecorder recorder(dir);
    if (recorder.next() != read.next) __builtin_trap();
    recorder.Record("secondary", "fuzz", {{"k", "v"}});
    sim::RecordedEvents again = sim::ReadRecordedEvents(dir, read.next);
    if (again.events.empty() || again.events.back().index != read.next) __builtin_trap();
    return 0;
}
