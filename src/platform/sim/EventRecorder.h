#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace decant::sim {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// The four analytics receivers' records: one JSON line per call in
// <data-dir>/analytics/<receiver>.jsonl, {"seq": N, "name": "...", "params": {"name": "text", ...}}.
// The sequence number is one counter over the four files (continued from what the files already hold), so
// a reader can merge them back into call order.
class EventRecorder {
  public:
    // A receiver's file that would grow past `maxFileBytes`, at start or during the run, starts over (the one
    // before kept as "<receiver>.jsonl.old"): the records never take more than twice that per receiver.
    // With no data folder (one this run may not write) nothing is recorded; the calls are still counted.
    explicit EventRecorder(std::filesystem::path dataDir, std::uintmax_t maxFileBytes = kMaxFileBytes);
    void Record(const std::string& receiver, const std::string& name, const TextPairs& params);
    std::uint64_t next() const { return next_; }

    static constexpr const char* kReceivers[] = {"primary", "social", "secondary", "revenue"};
    static constexpr std::uintmax_t kMaxFileBytes = 8u * 1024 * 1024;

  private:
    void Rotate(const std::string& receiver);

    std::filesystem::path folder_;
    std::uintmax_t maxFileBytes_;
    std::map<std::string, std::uintmax_t> sizes_;  // bytes in each receiver's current file
    std::uint64_t next_ = 0;
    bool warned_ = false;
};

struct RecordedEvent {
    std::uint64_t index = 0;
    std::string receiver;
    std::string name;
    TextPairs params;
};

struct RecordedEvents {
    std::vector<RecordedEvent> events;  // in call order
    std::uint64_t next = 0;             // the index the next call will get
};

// Every recorded call with an index of `since` or more. Lines that cannot be read are skipped.
RecordedEvents ReadRecordedEvents(const std::filesystem::path& dataDir, std::uint64_t since);

// The driver's `events` answer: {"events": [{"receiver", "name", "params"}...], "next": N}.
nlohmann::json EventsAnswer(const std::filesystem::path& dataDir, long long since);

}  // namespace decant::sim
