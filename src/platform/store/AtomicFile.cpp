#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

namespace decant::store {

namespace fs = std::filesystem;

FileCalls& CurrentFileCalls() {
    static FileCalls calls{
        [](const char* p, int flags, mode_t mode) { return ::open(p, flags, mode); },
        [](int fd, const void* data, std::size_t n) { return ::write(fd, data, n); },
        [](int fd, void* data, std::size_t n) { return ::read(fd, data, n); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
    };
    return calls;
}

namespace {

FileChangedHook& TheFileChangedHook() {
    static FileChangedHook hook;
    return hook;
}

void NotifyFileChanged(const fs::path& path) {
    if (auto& hook = TheFileChangedHook()) hook(path);
}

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
        ssize_t n = CurrentFileCalls().write(fd, data, left);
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
    while (CurrentFileCalls().fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// The write of both public forms; `previous`, when given, receives the replaced file.
bool WriteAtomic(const fs::path& path, const fs::path* previous, std::string_view contents,
                 std::string* error, Durability durability) {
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
        // The umask applies to the mode.
        fd = CurrentFileCalls().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    if (err == 0 && previous) {
        // The replaced file stays as the second generation: a hard link, so `path` is never missing. A
        // failure here costs only that generation.
        fs::path link = TemporaryPathFor(*previous);
        if (::link(path.c_str(), link.c_str()) == 0) {
            if (CurrentFileCalls().rename(link.c_str(), previous->c_str()) != 0) ::unlink(link.c_str());
        } else if (errno != ENOENT) {
            // A file system without hard links (the browser's): a whole copy makes the same generation.
            std::string ignored;
            if (std::optional<std::string> old = ReadFile(path))
                WriteAtomic(*previous, nullptr, *old, &ignored, durability);
        }
    }
    if (err == 0 && CurrentFileCalls().rename(temp.c_str(), path.c_str()) != 0) {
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
    NotifyFileChanged(path);
    return true;
}

}  // namespace

void SetFileChangedHook(FileChangedHook hook) {
    TheFileChangedHook() = std::move(hook);
}

bool WriteFileAtomic(const fs::path& path, std::string_view contents, std::string* error,
                     Durability durability) {
    return WriteAtomic(path, nullptr, contents, error, durability);
}

bool WriteFileAtomicKeepingPrevious(const fs::path& path, const fs::path& previous, std::string_view contents,
                                    std::string* error, Durability durability) {
    return WriteAtomic(path, &previous, contents, error, durability);
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error, std::size_t maxBytes) {
    auto fail = [&](std::string message) -> std::optional<std::string> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // Not blocking: a named pipe in place of the file must not hang the reader until someone writes to it.
    int fd = CurrentFileCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) return fail(ErrnoText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        return fail(ErrnoText(err));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) return fail("it is a folder");
        if (S_ISFIFO(info.st_mode)) return fail("it is a named pipe, not a file");
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return fail("it is a device, not a file");
        return fail("it is not a regular file");
    }
    auto tooLarge = [&] {
        return fail("it is larger than " + std::to_string(maxBytes) +
                    " bytes, more than any file it stands for");
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    // Straight into the text, with a byte to spare so that the end shows in the first pass; a file that grows
    // while it is read takes more passes.
    std::string contents(static_cast<std::size_t>(info.st_size) + 1, '\0');
    const std::size_t most = std::max(maxBytes, maxBytes + 1);  // one past the limit, if there is one
    std::size_t size = 0;
    for (;;) {
        if (size == contents.size()) contents.resize(std::max(size + 1, std::min(size * 2, most)));
        ssize_t n = CurrentFileCalls().read(fd, contents.data() + size, contents.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(ErrnoText(err));
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > maxBytes) {  // it grew while being read
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    contents.resize(size);
    return contents;
}

fs::path AsidePath(const fs::path& path, std::string_view suffix) {
    fs::path aside = path;
    aside += std::string(suffix);
    return aside;
}

namespace {

// The aside names of `path`, first to last: "<path><suffix>", "<path><suffix>.2" ... up to kAsideKept.
std::vector<fs::path> AsideNames(const fs::path& path, std::string_view suffix) {
    std::vector<fs::path> names;
    for (int i = 1; i <= kAsideKept; ++i) {
        fs::path name = AsidePath(path, suffix);
        if (i > 1) name += "." + std::to_string(i);
        names.push_back(std::move(name));
    }
    return names;
}

// A free aside name: the first one not taken; when all are, the oldest regular file among them is removed
// and its name used. No value when every name is held by something that is not a regular file.
std::optional<fs::path> FreeAsideName(const fs::path& path, std::string_view suffix) {
    const std::vector<fs::path> names = AsideNames(path, suffix);
    std::error_code ec;
    std::optional<fs::path> oldest;
    fs::file_time_type oldestTime{};
    for (const fs::path& name : names) {
        const auto status = fs::symlink_status(name, ec);
        if (status.type() == fs::file_type::not_found) return name;
        if (status.type() != fs::file_type::regular) continue;
        const auto time = fs::last_write_time(name, ec);
        if (!ec && (!oldest || time < oldestTime)) {
            oldest = name;
            oldestTime = time;
        }
    }
    if (!oldest || !fs::remove(*oldest, ec)) return std::nullopt;
    return oldest;
}

// rename() that never replaces an existing `to` (-1 and errno EEXIST then). renameat2 is the Linux C
// library's; elsewhere (the browser's in-memory file system, where one tab holds the folder) the name is
// checked just before.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__GLIBC__)
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
#endif
}

// Marks an aside file with the time it was set aside, so the oldest is found by its time.
void Touch(const fs::path& path) {
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
}

}  // namespace

bool KeepAside(const fs::path& path, std::string_view suffix, std::string* error, fs::path* keptAs) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return Fail(error, "cannot keep \"" + path.string() + "\" aside: there is no such file");
    }
    const std::optional<fs::path> aside = FreeAsideName(path, suffix);
    if (!aside) {
        return Fail(error, "cannot keep \"" + path.string() + "\" aside: every name for it (\"" +
                               AsidePath(path, suffix).filename().string() + "\" ...) is taken by a folder");
    }
    // The name was free a moment ago; RENAME_NOREPLACE makes sure nothing that appeared since is replaced.
    if (RenameNoReplace(path, *aside) != 0) {
        return Fail(error, "cannot keep \"" + path.string() + "\" aside as \"" + aside->string() +
                               "\": " + ErrnoText(errno));
    }
    Touch(*aside);
    if (keptAs) *keptAs = *aside;
    NotifyFileChanged(*aside);
    return true;
}

std::optional<fs::path> WriteAside(const fs::path& path, std::string_view contents, std::string* error,
                                   std::string_view suffix) {
    const std::optional<fs::path> aside = FreeAsideName(path, suffix);
    if (!aside) {
        if (error) *error = "every name for a copy of \"" + path.string() + "\" is taken by a folder";
        return std::nullopt;
    }
    if (!WriteFileAtomic(*aside, contents, error)) return std::nullopt;
    return aside;
}

namespace {

// Whether the writer named in a temporary's "<pid>-<n>" tail may still be writing it.
bool WriterMayBeAlive(std::string_view tail) {
    long pid = 0;
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), pid);
    if (ec != std::errc() || end == tail.data() || pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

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
            it->is_regular_file(ec) && !WriterMayBeAlive(std::string_view(name).substr(prefix.size()))) {
            std::error_code removeError;
            if (fs::remove(it->path(), removeError)) ++removed;
        }
    }
    return removed;
}

}  // namespace decant::store
