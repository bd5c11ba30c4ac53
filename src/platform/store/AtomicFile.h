#pragma once

#include <filesystem>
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

// The whole contents of a regular file, byte for byte; no value when it is missing, is not a regular file or
// cannot be read. Never logs (a missing file is usually normal); pass `error` to learn why.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Moves a bad file out of the way: renames `path` to "<path><suffix>" (by default "<name>.corrupt" in the
// same folder), replacing an older file of that name. Answers false when there was nothing to move or the
// rename failed; logs on failure unless `error` is given.
bool KeepAside(const std::filesystem::path& path, std::string_view suffix = ".corrupt",
               std::string* error = nullptr);

// The name a file is kept aside under: "<path><suffix>".
std::filesystem::path AsidePath(const std::filesystem::path& path, std::string_view suffix = ".corrupt");

// Removes temporary files that an interrupted WriteFileAtomic of `path` left behind ("<name>.tmp-*" in the
// same folder). Answers how many were removed. Call it when opening a file, before anything writes it.
int RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace decant::store
