/*
 * Writes whole files in hand-over order, on a thread of its own or, with NoThread, inside the
 * caller's Write. A record goes from Write into waiting_; Run takes it out, marks its path in
 * writing_ and calls WriteOne, which writes with mutex_ released and then files the outcome under
 * it. A claimed path's outcome waits in results_; an unclaimed path makes news when it starts or
 * stops failing, and its failed record sits in toRetry_ until Retry hands it over again. wake_
 * rouses the thread, done_ those waiting in Drain or Finish.
 */
#include "platform/store/BackgroundWriter.h"

#include <algorithm>
#include <utility>

#include "platform/store/AtomicFile.h"

namespace decant::store {

BackgroundWriter::BackgroundWriter(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
    if (!thread_.joinable()) return;
    {
        // Set under the lock so that it cannot fall between Run's check of its condition and its
        // sleep, which would lose the wake-up and hang the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path, std::string contents,
                             std::optional<std::filesystem::path> previous) {
    if (mode_ == Mode::NoThread) {
        {
            std::lock_guard lock(mutex_);
            toRetry_.erase(path);
        }
        WriteOne({path, std::move(contents), std::move(previous)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        toRetry_.erase(path);  // the newer record replaces the failed one
        // Dropping the old record and adding the new one at the back keeps the order of last
        // hand-over: with a, b waiting, writing a again leaves b, a. A record already being
        // written is no longer in the queue, so it finishes first.
        std::erase_if(waiting_, [&](const Record& r) { return r.path == path; });
        waiting_.push_back({path, std::move(contents), std::move(previous)});
    }
    wake_.notify_one();
}

void BackgroundWriter::Drain() {
    std::unique_lock lock(mutex_);
    // Both halves are needed, since Run empties the queue before the last record is on disk.
    // Records in toRetry_ do not count as waiting.
    done_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

bool BackgroundWriter::Busy(const std::filesystem::path& path) const {
    if (writing_ && *writing_ == path) return true;
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Record& r) { return r.path == path; });
}

void BackgroundWriter::Finish(const std::filesystem::path& path) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !Busy(path); });
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and everything is written
        Record record = std::move(waiting_.front());
        waiting_.pop_front();
        // Marked before the lock is released, so Busy sees the path without a gap between queue
        // and write. It is cleared only after WriteOne has filed the outcome, so TakeResult after
        // Finish finds it.
        writing_ = record.path;
        lock.unlock();
        WriteOne(std::move(record));
        lock.lock();
        writing_.reset();
        done_.notify_all();
    }
}

void BackgroundWriter::WriteOne(Record record) {
    Result result;
    const Durability durability = mode_ == Mode::Thread ? Durability::Flushed : Durability::Unflushed;
    result.ok = record.previous ? WriteFileAtomicKeepingPrevious(record.path, *record.previous,
                                                                 record.contents, &result.why, durability)
                                : WriteFileAtomic(record.path, record.contents, &result.why, durability);
    const bool ok = result.ok;
    // Copied because the record may be moved into toRetry_ while the path is still needed as a
    // key.
    const std::filesystem::path path = record.path;
    {
        std::lock_guard lock(mutex_);
        const bool claimed = claimed_.count(path) != 0;
        auto failing = failing_.find(path);
        if (ok) {
            ++written_;
            if (failing != failing_.end()) {
                if (!claimed)
                    news_.push_back({true, "\"" + path.string() + "\" written again after " +
                                               std::to_string(failing->second) + " failed writes"});
                failing_.erase(failing);
            }
        } else {
            // Only the first failure in a row is news, so this looks before the count goes up.
            // Three failures and a success give two entries, the second saying 3 failed writes.
            if (failing == failing_.end() && !claimed)
                news_.push_back({false, result.why + "; trying again (further failures are not logged)"});
            ++failing_[path];
            // A newer record handed over meanwhile replaces this one.
            const bool replaced = std::any_of(waiting_.begin(), waiting_.end(),
                                              [&](const Record& r) { return r.path == path; });
            if (!claimed && !replaced) toRetry_.insert_or_assign(path, std::move(record));
        }
        if (claimed) results_[path] = std::move(result);
    }
}

void BackgroundWriter::Claim(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    claimed_.insert(path);
}

std::optional<BackgroundWriter::Result> BackgroundWriter::TakeResult(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    auto it = results_.find(path);
    if (it == results_.end()) return std::nullopt;
    Result r = std::move(it->second);
    results_.erase(it);
    return r;
}

std::vector<BackgroundWriter::Result> BackgroundWriter::TakeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

void BackgroundWriter::Retry() {
    std::vector<Record> again;
    {
        std::lock_guard lock(mutex_);
        // Moved out first because Write takes mutex_ itself and erases from toRetry_. A NoThread
        // write that fails again goes back into the emptied map, so each record is tried once per
        // call.
        for (auto& [path, record] : toRetry_)
            again.push_back(std::move(record));
        toRetry_.clear();
    }
    for (Record& record : again)
        Write(record.path, std::move(record.contents), std::move(record.previous));
}

int BackgroundWriter::FailuresInARow() const {
    std::lock_guard lock(mutex_);
    int most = 0;
    for (const auto& [path, failures] : failing_)
        most = std::max(most, failures);
    return most;
}

std::vector<std::filesystem::path> BackgroundWriter::Failing() const {
    std::lock_guard lock(mutex_);
    std::vector<std::filesystem::path> paths;
    for (const auto& [path, failures] : failing_)
        paths.push_back(path);
    return paths;
}

std::uint64_t BackgroundWriter::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

namespace {
BackgroundWriter*& Installed() {
    static BackgroundWriter* installed = nullptr;
    return installed;
}
}  // namespace

BackgroundWriter* BackgroundWriter::Install(BackgroundWriter* writer) {
    BackgroundWriter* previous = Installed();
    Installed() = writer;
    return previous;
}

BackgroundWriter* BackgroundWriter::Current() {
    return Installed();
}

bool WriteFileSoon(const std::filesystem::path& path, std::string contents) {
    if (BackgroundWriter* writer = BackgroundWriter::Current()) {
        writer->Write(path, std::move(contents));
        // True means handed over, not written; a later failure shows only through the writer.
        return true;
    }
    return WriteFileAtomic(path, contents);
}

void FinishWrites(const std::filesystem::path& path) {
    if (BackgroundWriter* writer = BackgroundWriter::Current()) writer->Finish(path);
}

}  // namespace decant::store
