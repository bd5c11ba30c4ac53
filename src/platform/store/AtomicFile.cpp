#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/engine/Log.h"

namespace decant::store {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Reports a failure: into `error` when the caller asked for it, else as one log line.
bool Fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    } else {
        engine::Log::Warning(message);
    }
    return false;
}

constexpr std::string_view kTempMarker = ".tmp-";

fs::path TemporaryPathFor(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    std::string name = path.filename().string();
    name += kTempMarker;
    name += std::to_string(static_cast<long>(::getpid()));
    name += '-';
    name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    return path.parent_path() / name;
}

// Writes all of `contents` to `fd`, retrying short writes and interruptions. Answers 0 or the errno.
int WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view contents, std::string* error,
                     Durability durability) {
    const std::string where = path.string();
    if (path.empty() || !path.has_filename())
        return Fail(error, "cannot write \"" + where + "\": not a file name");

    std::error_code ec;
    const fs::path parent = path.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec)
            return Fail(error, "cannot write \"" + where + "\": cannot create its folder: " + ec.message());
    }

    // A fresh name each time (O_EXCL): a temporary file left by a crash never blocks a write, and two writers
    // never share one.
    fs::path temp;
    int fd = -1;
    int err = 0;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TemporaryPathFor(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // the umask applies
        if (fd < 0) {
            err = errno;
            if (err != EEXIST && err != EINTR) break;
        }
    }
    if (fd < 0) {
        return Fail(error,
                    "cannot write \"" + where + "\": cannot create a temporary file: " + ErrnoText(err));
    }

    err = WriteAll(fd, contents);
    const char* step = "writing";
    if (err == 0 && durability == Durability::Flushed) {
        err = SyncFile(fd);
        step = "flushing";
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
        step = "closing";
    }
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "renaming";
    }
    if (err != 0) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write \"" + where + "\": " + step + " the temporary file failed: " +
                               ErrnoText(err) + "; the old file is unchanged");
    }
    // The folder entry is not fsynced: after a power cut the reader finds the old file or the new one, both
    // whole.
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::string> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(ErrnoText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        return fail(ErrnoText(err));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(ErrnoText(err));
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

fs::path AsidePath(const fs::path& path, std::string_view suffix) {
    fs::path aside = path;
    aside += std::string(suffix);
    return aside;
}

bool KeepAside(const fs::path& path, std::string_view suffix, std::string* error) {
    const fs::path aside = AsidePath(path, suffix);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return Fail(error, "cannot keep \"" + path.string() + "\" aside: there is no such file");
    }
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    // rename() replaces an older file, but not a folder, nor a file by a folder: clear the way and try again.
    fs::remove_all(aside, ec);
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    return Fail(error, "cannot keep \"" + path.string() + "\" aside as \"" + aside.string() +
                           "\": " + ErrnoText(errno));
}

int RemoveStaleTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + std::string(kTempMarker);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec)) {
            std::error_code removeError;
            if (fs::remove(it->path(), removeError)) ++removed;
        }
    }
    return removed;
}

}  // namespace decant::store
