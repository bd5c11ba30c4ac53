#pragma once

// One game per data folder: a run holds an exclusive lock on its folder for as long as it lives, so two
// processes (or, in the browser, two tabs) never undo each other's progress.

#include <filesystem>
#include <memory>
#include <string>

namespace decant::store {

class FolderLock {
  public:
    enum class Result {
        Taken,  // this run holds the folder
        InUse,  // another run holds it
        // Something other than a lock file is where the lock goes (a folder, a symlink, a pipe): a lock there
        // would not keep a second run out, so this run does not start; `error` names it
        NotALockFile,
        Failed,  // no lock could be made (the folder cannot be written); `error` says why
    };
    virtual ~FolderLock() = default;
    // Takes the lock on `folder` without waiting; held until the object goes.
    virtual Result Acquire(const std::filesystem::path& folder, std::string* error) = 0;
};

// The desktop lock: flock() on "<folder>/.lock" (released by the system when the process dies, killed or
// not). The file holds the holder's process id, for people.
std::unique_ptr<FolderLock> MakeNativeFolderLock();

// The name of the lock file in a data folder.
inline constexpr const char* kLockFileName = ".lock";

}  // namespace decant::store
