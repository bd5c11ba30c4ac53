/*
 * Picks the folder for the player's data and finds out by trying whether it can be used.
 * ResolveDataDir reads the environment, lets ChooseDataDir pick a path without touching the disk,
 * then creates the folder and has NotWritable make a probe file there. The first step that fails
 * supplies the reason for both messages, and an empty problem means success.
 */
#include "platform/store/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/store/AtomicFile.h"

namespace decant::store {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Env(const char* name) {
    // Unset gives no value, while set but empty gives an empty text; ChooseDataDir passes over
    // both.
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// Why `dir` cannot be written, or nothing when a file can be made in it.
std::optional<std::string> NotWritable(const fs::path& dir) {
    // The process id keeps two runs probing the same folder from removing each other's file.
    const fs::path probe = dir / (".write-check-" + std::to_string(static_cast<long>(::getpid())));
    const int fd = CurrentFileCalls().open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> ChooseDataDir(const std::optional<std::string>& flag,
                                      const std::optional<std::string>& xdgDataHome,
                                      const std::optional<std::string>& home) {
    if (flag && !flag->empty()) return fs::path(*flag);
    // A relative value falls through to the home folder: "data" with home "/home/me" gives
    // "/home/me/.local/share/decant".
    if (xdgDataHome && !xdgDataHome->empty() && fs::path(*xdgDataHome).is_absolute()) {
        return fs::path(*xdgDataHome) / "decant";
    }
    if (home && !home->empty()) return fs::path(*home) / ".local" / "share" / "decant";
    return std::nullopt;
}

ResolvedDataDir ResolveDataDir(const std::optional<std::string>& flag) {
    return ResolveDataDir(flag, Env("XDG_DATA_HOME"), Env("HOME"));
}

ResolvedDataDir ResolveDataDir(const std::optional<std::string>& flag,
                               const std::optional<std::string>& xdgDataHome,
                               const std::optional<std::string>& home) {
    ResolvedDataDir choice;
    const std::optional<fs::path> chosen = ChooseDataDir(flag, xdgDataHome, home);
    if (!chosen) {
        choice.problem =
            "data folder: progress would be kept in $XDG_DATA_HOME/decant or $HOME/.local/share/decant, but "
            "neither XDG_DATA_HOME nor HOME is set (nor --data-dir given); this game plays on without saving";
        choice.notice = "Progress cannot be saved: no home folder is set (HOME, XDG_DATA_HOME).";
        return choice;
    }
    choice.path = *chosen;
    std::error_code ec;
    fs::create_directories(choice.path, ec);
    std::string why;
    // The error code is tested, not the returned bool, because create_directories also answers
    // false for a folder that already exists.
    if (ec) {
        why = "cannot be created (" + ec.message() + ")";
    } else if (!fs::is_directory(choice.path, ec)) {
        why = "cannot be created (something else is in its place)";
    } else if (std::optional<std::string> denied = NotWritable(choice.path)) {
        why = "cannot be written (" + *denied + ")";
    }
    if (!why.empty()) {
        // The path stays set even when the folder is unusable, so callers must ask usable() and
        // not whether the path is empty.
        choice.problem = "data folder: progress would be kept in " + Quoted(choice.path) + " but it " + why +
                         "; this game plays on without saving";
        choice.notice = "Progress cannot be saved: " + choice.path.string() + " " + why + ".";
    }
    return choice;
}

}  // namespace decant::store
