#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Whole-file writes taken off the game's thread: the caller makes the record and hands it over; the write,
// its flush to the disk and the rename happen elsewhere.
namespace decant::store {

class BackgroundWriter {
  public:
    enum class Mode {
        // A writer thread writes every record handed over with WriteFileAtomic (temporary file, flush,
        // rename):
        // a kill at any moment leaves the old file or the new one, whole.
        Thread,
        // No threads (the browser build): the record is written at once into the file system, which lives in
        // memory there, without a flush; the sync hook then starts copying it to lasting storage.
        NoThread,
    };

    explicit BackgroundWriter(Mode mode = Mode::Thread);
    // Writes everything still waiting, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Hands over the newest contents of `path`. A record for the same path still waiting is dropped (the
    // newest wins); records land in the order of their last hand-over, so a file written after another never
    // reaches the disk before it. With `previous`, the file replaced becomes that file, as
    // WriteFileAtomicKeepingPrevious does.
    void Write(const std::filesystem::path& path, std::string contents,
               std::optional<std::filesystem::path> previous = std::nullopt);
    // Waits until every record handed over so far is written or has failed. Quitting calls it.
    void Drain();
    // Waits until nothing is waiting for or being written to `path`: before reading the file or tidying its
    // folder.
    void Finish(const std::filesystem::path& path);

    struct Result {
        bool ok = false;
        std::string why;  // what failed, for the log
    };
    // The outcome of the last write of `path` since the last time it was asked, if any. A caller that retries
    // its own failures (the preference store) claims its path; the writer leaves them to it.
    void Claim(const std::filesystem::path& path);
    std::optional<Result> TakeResult(const std::filesystem::path& path);
    // What changed for unclaimed paths since the last call, for the game's thread to log: a file that began
    // failing (not ok, why it failed) and a file written again after failures (ok, saying so). The retries
    // of a file that keeps failing are not news.
    std::vector<Result> TakeNews();
    // Hands over again the record of every unclaimed path whose last write failed and that nothing newer
    // has replaced: a save that could not be written keeps being tried. The game calls it once a frame.
    void Retry();
    // The longest run of failed writes of any one file (claimed or not) since its last write that
    // succeeded; 0 when the last write of every file succeeded.
    int FailuresInARow() const;
    // The files (claimed or not) whose last write failed, sorted.
    std::vector<std::filesystem::path> Failing() const;

    Mode mode() const { return mode_; }
    // Files written so far.
    std::uint64_t written() const;

    // The process-wide writer, for game code that saves (nullptr: none, files are written at once). Not
    // owned; answers the one installed before.
    static BackgroundWriter* Install(BackgroundWriter* writer);
    static BackgroundWriter* Current();

  private:
    struct Record {
        std::filesystem::path path;
        std::string contents;
        std::optional<std::filesystem::path> previous;
    };

    void Run();
    void WriteOne(Record record);
    bool Busy(const std::filesystem::path& path) const;  // with the lock held

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a record arrived, or the writer stops
    std::condition_variable done_;  // a record was written
    std::deque<Record> waiting_;
    std::optional<std::filesystem::path> writing_;
    std::map<std::filesystem::path, Result> results_;  // claimed paths, since last asked
    std::set<std::filesystem::path> claimed_;
    std::map<std::filesystem::path, int> failing_;     // failed writes in a row, by path
    std::map<std::filesystem::path, Record> toRetry_;  // the failed record of an unclaimed path
    std::vector<Result> news_;
    std::uint64_t written_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above exists
};

// Writes `contents` to `path` through the installed writer, or at once with WriteFileAtomic when none is
// installed. Answers false only when a write made at once failed (it is logged).
bool WriteFileSoon(const std::filesystem::path& path, std::string contents);
// BackgroundWriter::Finish on the installed writer, if any.
void FinishWrites(const std::filesystem::path& path);

}  // namespace decant::store
