#include "platform/store/BackgroundWriter.h"

#include <algorithm>

#include "platform/store/AtomicFile.h"

namespace decant::store {

BackgroundWriter::BackgroundWriter(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path, std::string contents,
                             std::optional<std::filesystem::path> previous) {
    if (mode_ == Mode::NoThread) {
        WriteOne({path, std::move(contents), std::move(previous)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        std::erase_if(waiting_, [&](const Record& r) { return r.path == path; });
        waiting_.push_back({path, std::move(contents), std::move(previous)});
    }
    wake_.notify_one();
}

void BackgroundWriter::Drain() {
    std::unique_lock lock(mutex_);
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
        writing_ = record.path;
        lock.unlock();
        WriteOne(record);
        lock.lock();
        writing_.reset();
        done_.notify_all();
    }
}

void BackgroundWriter::WriteOne(const Record& record) {
    Result result;
    const Durability durability = mode_ == Mode::Thread ? Durability::Flushed : Durability::Unflushed;
    result.ok = record.previous ? WriteFileAtomicKeepingPrevious(record.path, *record.previous,
                                                                 record.contents, &result.why, durability)
                                : WriteFileAtomic(record.path, record.contents, &result.why, durability);
    {
        std::lock_guard lock(mutex_);
        if (result.ok) ++written_;
        results_[record.path] = std::move(result);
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

std::vector<std::string> BackgroundWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto it = results_.begin(); it != results_.end();) {
        if (claimed_.count(it->first)) {
            ++it;
            continue;
        }
        if (!it->second.ok) out.push_back(std::move(it->second.why));
        it = results_.erase(it);
    }
    return out;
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
        return true;
    }
    return WriteFileAtomic(path, contents);
}

void FinishWrites(const std::filesystem::path& path) {
    if (BackgroundWriter* writer = BackgroundWriter::Current()) writer->Finish(path);
}

}  // namespace decant::store
