#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe whole-file writes. Used by the preference store and the save file.
// Nothing here throws; failures answer false or no value.
namespace decant::store {

// Replaces the file at `path` with `contents` so that a reader (or the next run after a crash or power cut)
// sees either the old file whole or the new file whole, never a mix: the contents go to a new temporary file
// in the same folder ("<name>.tmp-<pid>-<n>"), which is flushed to the disk (fsync) and then renamed over
// `path`. Creates the parent folder when needed. On failure the temporary file is removed, the old file is
// left as it was, and the answer is false. Failures are logged (one warning line) unless `error` is given, in
// which case the reason is put there instead and nothing is logged.
// Unflushed skips the flush: for a file system that lives in memory (the browser's), where it means nothing.
enum class Durability { Flushed, Unflushed };
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr, Durability durability = Durability::Flushed);

// WriteFileAtomic, and in the same replace the file being replaced becomes `previous` (a second generation
// to recover from when the newest is damaged): it is linked there just before the rename, so `path` itself
// is never missing. When there is no file yet, or it cannot be linked, `previous` is left as it was.
bool WriteFileAtomicKeepingPrevious(const std::filesystem::path& path, const std::filesystem::path& previous,
                                    std::string_view contents, std::string* error = nullptr,
                                    Durability durability = Durability::Flushed);

// The largest file ReadFile reads (authored data, preferences and saves are far smaller).
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

// The whole contents of a regular file, byte for byte; no value when it is missing, is not a regular file
// (a folder, a named pipe, a device: never waited on), is larger than `maxBytes` or cannot be read. Never
// logs (a missing file is usually normal); pass `error` to learn why.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::size_t maxBytes = kMaxReadBytes);

// How many files kept aside under one name are kept; a further one replaces the oldest.
inline constexpr int kAsideKept = 5;

// Moves a bad file out of the way without ever replacing another one: renames `path` to "<path><suffix>"
// (by default "<name>.corrupt" in the same folder) or, when that name is taken, to "<path><suffix>.2" ...
// ".5"; when all are taken the oldest regular file among them goes. Nothing in the way is ever deleted
// that is not such a file (a folder stays). `keptAs` receives the name used. Answers false when there was
// nothing to move or no name was free; logs on failure unless `error` is given.
bool KeepAside(const std::filesystem::path& path, std::string_view suffix = ".corrupt",
               std::string* error = nullptr, std::filesystem::path* keptAs = nullptr);

// Writes `contents` as a new aside file for `path` (named as KeepAside would); answers the name, or no
// value (the reason in `error`).
std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& path, std::string_view contents,
                                                std::string* error = nullptr,
                                                std::string_view suffix = ".corrupt");

// The first name a file is kept aside under: "<path><suffix>".
std::filesystem::path AsidePath(const std::filesystem::path& path, std::string_view suffix = ".corrupt");

// Removes temporary files that an interrupted WriteFileAtomic of `path` left behind ("<name>.tmp-<pid>-*" in
// the same folder) whose writing process is gone; a live process's (this one's too) may still be writing.
// Answers how many were removed. Call it when opening a file, before anything writes it.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// For tests: the system calls the writes and reads here make, replaceable to record their order or to make
// one fail. Each defaults to the system's own.
struct FileCalls {
    std::function<int(const char*, int, mode_t)> open;
    std::function<ssize_t(int, const void*, std::size_t)> write;
    std::function<ssize_t(int, void*, std::size_t)> read;
    std::function<int(int)> fsync;
    std::function<int(const char*, const char*)> rename;
};
FileCalls& CurrentFileCalls();
// Puts the system's calls back when it goes.
class ScopedFileCalls {
  public:
    ScopedFileCalls() : saved_(CurrentFileCalls()) {}
    ~ScopedFileCalls() { CurrentFileCalls() = saved_; }
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;
    FileCalls& calls() { return CurrentFileCalls(); }

  private:
    FileCalls saved_;
};

// Called with the new path after every file WriteFileAtomic replaced and every file KeepAside moved, on the
// writing thread; the browser build starts saving its data folder to the browser's storage there. Empty by
// default.
using FileChangedHook = std::function<void(const std::filesystem::path&)>;
void SetFileChangedHook(FileChangedHook hook);

}  // namespace decant::store
