/*
 * Keeps a second run out of a data folder with an exclusive flock on a file inside it. Acquire
 * opens the file, makes sure it is a regular one, locks it without waiting and only then writes
 * the process id. The open descriptor in fd_ is the lock, so it must stay open as long as the
 * folder is in use.
 */
#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace decant::store {

namespace {

class NativeFolderLock final : public FolderLock {
  public:
    ~NativeFolderLock() override {
        // The file itself stays behind: if it were removed, one run could hold the deleted file
        // while another locked a new one of the same name.
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }

    Result Acquire(const std::filesystem::path& folder, std::string* error) override {
        const std::filesystem::path file = folder / kLockFileName;
        // Never followed (a symlink could point two folders at one lock, or the lock at a file of the
        // player's) and never waited on (a pipe).
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        struct stat st {};
        if (fd < 0) {
            // Saved at once, because the lstat below may overwrite errno.
            const int err = errno;
            if ((err == ELOOP || err == EISDIR || err == ENXIO) && ::lstat(file.c_str(), &st) == 0)
                return NotALockFile(file, st, error);
            if (error) *error = "cannot open \"" + file.string() + "\": " + Text(err);
            return Result::Failed;
        }
        // Catches what opens without an error but is no regular file, such as a named pipe on
        // Linux.
        if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
            ::close(fd);
            return NotALockFile(file, st, error);
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EINTR) continue;
            ::close(fd);
            if (err == EWOULDBLOCK) return Result::InUse;
            if (error) *error = "cannot lock \"" + file.string() + "\": " + Text(err);
            return Result::Failed;
        }
        const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
        // Done only once the lock is held, so a refused run never wipes the holder's id. Without
        // the truncation, "99" written over "12345" would leave a stray "45" line. A failure here
        // is ignored, as the lock does not depend on the contents.
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        return Result::Taken;
    }

  private:
    static Result NotALockFile(const std::filesystem::path& file, const struct stat& st, std::string* error) {
        const char* what = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISLNK(st.st_mode)  ? "a symbolic link"
                           : S_ISFIFO(st.st_mode) ? "a named pipe"
                                                  : "not a regular file";
        if (error)
            *error =
                "the lock file \"" + file.string() + "\" is " + what +
                "; a second game could not be kept out of the folder, so this one does not start (remove "
                "it and start again)";
        return Result::NotALockFile;
    }
    static std::string Text(int err) { return std::error_code(err, std::generic_category()).message(); }
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<FolderLock> MakeNativeFolderLock() {
    return std::make_unique<NativeFolderLock>();
}

}  // namespace decant::store
