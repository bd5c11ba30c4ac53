#include "platform/sim/EventRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/Json.h"

namespace decant::sim {

using nlohmann::ordered_json;

namespace {

// Calls `line` with each readable record of one receiver's file.
void ForEachRecord(const std::filesystem::path& file, const std::function<void(RecordedEvent)>& line) {
    // A regular file only, up to a size: a pipe or a device in its place is never waited on.
    const std::optional<std::string> all = store::ReadFile(file);
    if (!all) return;
    std::string_view rest = *all;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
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
    : folder_(dataDir.empty() ? std::filesystem::path() : std::move(dataDir) / "analytics"),
      maxFileBytes_(maxFileBytes) {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    for (const char* receiver : kReceivers) {
        std::filesystem::path file = folder_ / (std::string(receiver) + ".jsonl");
        ForEachRecord(file, [&](RecordedEvent e) { next_ = std::max(next_, e.index + 1); });
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        sizes_[receiver] = ec ? 0 : size;
        if (sizes_[receiver] > maxFileBytes_) Rotate(receiver);
        ec.clear();
    }
}

// A long-lived data folder, or a long run, does not grow without end: a record at its size starts over (the
// count goes on), the previous one kept as "<receiver>.jsonl.old" (replacing an older one).
void EventRecorder::Rotate(const std::string& receiver) {
    std::error_code ec;
    std::filesystem::rename(folder_ / (receiver + ".jsonl"), folder_ / (receiver + ".jsonl.old"), ec);
    sizes_[receiver] = 0;
}

void EventRecorder::Record(const std::string& receiver, const std::string& name, const TextPairs& params) {
    const std::uint64_t seq = next_++;
    if (folder_.empty()) return;
    ordered_json record;
    record["seq"] = seq;
    record["name"] = name;
    ordered_json p = ordered_json::object();
    for (const auto& [k, v] : params)
        p[k] = v;
    record["params"] = std::move(p);
    // Invalid UTF-8 in a name or value is replaced rather than refused.
    const std::string line = store::JsonLine(record) + '\n';
    if (sizes_[receiver] + line.size() > maxFileBytes_) Rotate(receiver);
    const std::filesystem::path file = folder_ / (receiver + ".jsonl");
    // Not blocking, and only into a regular file: a pipe in its place never stalls the game.
    bool written = false;
    const int fd =
        ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            // A record torn by a kill leaves no line end: the new record starts on a line of its own
            // rather than joining the torn one (and being lost with it).
            char last = '\n';
            std::string out;
            if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') out = "\n";
            out += line;
            written = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
            if (written) sizes_[receiver] += out.size() - line.size();
        }
        ::close(fd);
    }
    if (written) sizes_[receiver] += line.size();
    if (!written && !warned_) {
        warned_ = true;
        engine::Log::Warning("sim analytics: cannot write " + file.string());
    }
}

RecordedEvents ReadRecordedEvents(const std::filesystem::path& dataDir, std::uint64_t since) {
    RecordedEvents answer;
    answer.next = since;
    if (dataDir.empty()) return answer;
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
