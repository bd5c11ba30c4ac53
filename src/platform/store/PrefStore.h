#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The key-value preference store: 32-bit integers and 32-bit floats by key.
namespace decant::store {

class BackgroundWriter;

// What Open() found.
enum class LoadOutcome {
    Fresh,           // no file yet (or an in-memory store): every key reads its default
    Loaded,          // the whole file was read
    DroppedEntries,  // the file was sound but some entries were not; those were dropped, the rest kept
    SetAside,        // the file was read but could not be used at all; it was set aside, the store is empty
    Recovered,       // the file was missing, or read but not usable (and set aside): the previous one loaded
    Unreadable,      // the file could not be read; it is left alone, the store is empty and never written
    UnreadablePlayingPrevious,  // the same, but the previous generation was sound: the store holds it
};

// Keys map to either an int or a float, never both: setting a float on an int key replaces the int, and the
// other way round. Reads of a missing key, or of a key holding the other type, answer the caller's default.
// Writes go to memory at once and mark the store dirty; Flush() writes the file (by atomic replace) only when
// something changed since the last flush. The frame loop flushes at the end of every frame and at quit;
// changes not flushed when the store goes away are lost, exactly as in a crash.
//
// File format (UTF-8 JSON, keys sorted):
//   {"ints": {"Coins": 120, ...}, "floats": {"Filled": 0.4, ...}}
// Floats are written in the shortest decimal form that reads back to the very same float; a non-finite float
// is written as the text "NaN", "Infinity" or "-Infinity". A missing "ints" or "floats" member reads as
// empty, other members are ignored.
//
// A file that was read but cannot be used at all (not JSON, torn, or not shaped as above) gives one warning
// line and is set aside as "<name>.corrupt" (or ".corrupt.2" ... ".corrupt.5", never over an older one);
// then the previous generation "<name>.previous" is loaded when it is sound (Recovered), else the store
// starts empty (SetAside). A missing file beside a sound previous generation is Recovered too, with a
// warning line. Every flush that replaces a sound file keeps it as "<name>.previous" in the same atomic
// replace; a previous generation that is there but could not be used is never replaced by a run that
// started on defaults. A file that cannot be read (permissions, an I/O error, not a regular file) is tried
// again a few times; when it stays unreadable it is left where it is and the run plays on the previous
// generation when that is sound (UnreadablePlayingPrevious), else on an empty store (Unreadable), and its
// flushes write nothing. A sound file with some bad entries (an int that is not a whole number, a float
// that is not a number, a key in both sections) keeps its good entries: the bad ones are dropped with one
// warning line naming them, a copy of the file as found is written aside, and the store is marked dirty so
// the next flush writes the cleaned file. An int beyond 32 bits, or a whole number written as a float, is
// held at the nearest 32-bit integer with one warning line, and written back so.
//
// Not thread-safe: the game runs on one thread.
class PrefStore {
  public:
    using IntMap = std::map<std::string, std::int32_t, std::less<>>;
    using FloatMap = std::map<std::string, float, std::less<>>;

    // An in-memory store: no file; Flush() only clears the dirty mark.
    PrefStore() = default;
    // A store kept in `file`: Open(file).
    explicit PrefStore(const std::filesystem::path& file);

    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    PrefStore(PrefStore&&) = default;
    PrefStore& operator=(PrefStore&&) = default;

    // Makes `file` the store's file and replaces the contents with what it holds (see above). Unflushed
    // changes are discarded. Never throws.
    LoadOutcome Open(const std::filesystem::path& file);

    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    float GetFloat(std::string_view key, float def = 0.f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when the store is dirty (and has a file). Answers true when nothing needed writing or
    // the write succeeded; false when it failed, in which case the store stays dirty so the next flush tries
    // again. The first failure of a run of failures is logged, the rest are not (a broken disk does not flood
    // the log sixty times a second).
    bool Flush();

    // Makes later flushes hand the file's text to `writer` (not owned; nullptr: write at once). A failed
    // write is noticed at the next flush, reported as above, and the text handed over again.
    void WriteThrough(BackgroundWriter* writer);

    // From now on flushes write nothing: the run plays on in memory (its data folder cannot be written).
    void KeepInMemory() { persistent_ = false; }

    // Changed since the last flush (or since Open).
    bool dirty() const { return dirty_; }
    // Flushes write the file (false for an in-memory store and after an Unreadable open).
    bool persistent() const { return persistent_ && !path_.empty(); }
    // Flushes that failed in a row since the last one that succeeded.
    int failedFlushes() const { return failedFlushes_; }
    // The second generation kept beside `file`.
    static std::filesystem::path PreviousPath(const std::filesystem::path& file);
    // Reads of an unreadable file before giving up, and the pause between them.
    static constexpr int kReadAttempts = 3;
    static constexpr int kReadRetryMs = 50;
    // The store's file; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }
    // What the last Open found (Fresh for an in-memory store).
    LoadOutcome lastLoad() const { return lastLoad_; }
    // Successful file writes (texts handed to the writer, with one) since construction (tests and benchmarks
    // count flushes with it).
    std::uint64_t writes() const { return writes_; }

    const IntMap& ints() const { return ints_; }
    const FloatMap& floats() const { return floats_; }

    // The file's contents for the current values.
    std::string ToText() const;

  private:
    std::optional<std::string> Parse(const std::string& text, std::vector<std::string>& dropped,
                                     std::vector<std::string>& held);
    bool LoadPrevious(std::string* why);
    void NoteFlushFailure(const std::string& error);
    void NoteFlushSuccess();

    std::filesystem::path path_;
    BackgroundWriter* writer_ = nullptr;
    IntMap ints_;
    FloatMap floats_;
    bool dirty_ = false;
    bool lastFlushFailed_ = false;
    int failedFlushes_ = 0;
    bool persistent_ = true;
    bool currentGood_ = false;  // the file on disk is sound: it may become the previous generation
    // The previous generation is there but could not be used: no flush of this run replaces it.
    bool previousGuarded_ = false;
    LoadOutcome lastLoad_ = LoadOutcome::Fresh;
    std::uint64_t writes_ = 0;
};

// The process-wide current store, for game code: `Prefs::GetInt("Coins")`. The app installs the store it
// opened on the data folder; until then (and in unit tests) a built-in in-memory store answers.
class Prefs {
  public:
    // Makes `store` current (not owned; it must outlive its installation). nullptr restores the built-in
    // store. Answers the store that was installed before (nullptr for the built-in one).
    static PrefStore* Install(PrefStore* store);
    // The current store.
    static PrefStore& Store();
    // The built-in in-memory store (whether or not it is current).
    static PrefStore& BuiltIn();

    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0) {
        return Store().GetInt(key, def);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static float GetFloat(std::string_view key, float def = 0.f) { return Store().GetFloat(key, def); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
};

// For tests: installs an empty in-memory store (or the given one) for its lifetime, then puts back what was
// there.
class ScopedPrefStore {
  public:
    ScopedPrefStore() : previous_(Prefs::Install(&own_)) {}
    explicit ScopedPrefStore(PrefStore& store) : previous_(Prefs::Install(&store)) {}
    ~ScopedPrefStore() { Prefs::Install(previous_); }
    ScopedPrefStore(const ScopedPrefStore&) = delete;
    ScopedPrefStore& operator=(const ScopedPrefStore&) = delete;
    PrefStore& store() { return Prefs::Store(); }

  private:
    PrefStore own_;
    PrefStore* previous_;
};

}  // namespace decant::store
