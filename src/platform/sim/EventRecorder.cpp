#include "platform/sim/EventRecorder.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/engine/Log.h"

namespace decant::sim {

using nlohmann::ordered_json;

namespace {

// Calls `line` with each readable record of one receiver's file.
void ForEachRecord(const std::filesystem::path& file, const std::function<void(RecordedEvent)>& line) {
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        ordered_json record = ordered_json::parse(text, nullptr, false);
        if (record.is_discarded() || !record.is_object()) continue;
        auto seq = record.find("seq");
        auto name = record.find("name");
        if (seq == record.end() || !seq->is_number_unsigned() || name == record.end() || !name->is_string())
            continue;
        RecordedEvent e;
        e.index = seq->get<std::uint64_t>();
        e.name = name->get<std::string>();
        auto params = record.find("params");
        if (params != record.end() && params->is_object()) {
            for (const auto& [k, v] : params->items())
                e.params.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
        }
        line(std::move(e));
    }
}

}  // namespace

EventRecorder::EventRecorder(std::filesystem::path dataDir, std::uintmax_t maxFileBytes)
    : folder_(std::move(dataDir) / "analytics") {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    for (const char* receiver : kReceivers) {
        std::filesystem::path file = folder_ / (std::string(receiver) + ".jsonl");
        ForEachRecord(file, [&](RecordedEvent e) { next_ = std::max(next_, e.index + 1); });
        // A long-lived data folder does not grow without end: a large record starts over (the count goes
        // on), the previous one kept as "<receiver>.jsonl.old".
        if (std::filesystem::file_size(file, ec) > maxFileBytes && !ec) {
            std::filesystem::rename(file, folder_ / (std::string(receiver) + ".jsonl.old"), ec);
        }
        ec.clear();
    }
}

void EventRecorder::Record(const std::string& receiver, const std::string& name, const TextPairs& params) {
    ordered_json record;
    record["seq"] = next_++;
    record["name"] = name;
    ordered_json p = ordered_json::object();
    for (const auto& [k, v] : params)
        p[k] = v;
    record["params"] = std::move(p);
    std::ofstream out(folder_ / (receiver + ".jsonl"), std::ios::app);
    // Invalid UTF-8 in a name or value is replaced rather than refused.
    out << record.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    if (!out && !warned_) {
        warned_ = true;
        engine::Log::Warning("sim analytics: cannot write " + (folder_ / (receiver + ".jsonl")).string());
    }
}

RecordedEvents ReadRecordedEvents(const std::filesystem::path& dataDir, std::uint64_t since) {
    RecordedEvents answer;
    answer.next = since;
    for (const char* receiver : EventRecorder::kReceivers) {
        ForEachRecord(dataDir / "analytics" / (std::string(receiver) + ".jsonl"), [&](RecordedEvent e) {
            answer.next = std::max(answer.next, e.index + 1);
            if (e.index < since) return;
            e.receiver = receiver;
            answer.events.push_back(std::move(e));
        });
    }
    std::stable_sort(answer.events.begin(), answer.events.end(),
                     [](const RecordedEvent& a, const RecordedEvent& b) { return a.index < b.index; });
    return answer;
}

nlohmann::json EventsAnswer(const std::filesystem::path& dataDir, long long since) {
    RecordedEvents recorded = ReadRecordedEvents(dataDir, since < 0 ? 0 : static_cast<std::uint64_t>(since));
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : recorded.events) {
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [k, v] : e.params)
            params[k] = v;
        events.push_back(
            {{"index", e.index}, {"receiver", e.receiver}, {"name", e.name}, {"params", params}});
    }
    return {{"events", events}, {"next", recorded.next}};
}

}  // namespace decant::sim
