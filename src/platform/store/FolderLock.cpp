#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace decant::store {

namespace {

class NativeFolderLock final : public FolderLock {
  public:
    ~NativeFolderLock() override {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }

    Result Acquire(const std::filesystem::path& folder, std::string* error) override {
        const std::filesystem::path file = folder / kLockFileName;
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (error) *error = "cannot open \"" + file.string() + "\": " + Text(errno);
            return Result::Failed;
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
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        return Result::Taken;
    }

  private:
    static std::string Text(int err) { return std::error_code(err, std::generic_category()).message(); }
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<FolderLock> MakeNativeFolderLock() {
    return std::make_unique<NativeFolderLock>();
}

}  // namespace decant::store
