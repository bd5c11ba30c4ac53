#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/engine/Log.h"

namespace decant::store {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder() {
    if (auto home = Env("HOME"); home && !home->empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> ChooseDataDir(const std::optional<std::string>& flag,
                                      const std::optional<std::string>& xdgDataHome,
                                      const std::optional<std::string>& home) {
    if (flag && !flag->empty()) return fs::path(*flag);
    if (xdgDataHome && !xdgDataHome->empty() && fs::path(*xdgDataHome).is_absolute()) {
        return fs::path(*xdgDataHome) / "decant";
    }
    if (home && !home->empty()) return fs::path(*home) / ".local" / "share" / "decant";
    return std::nullopt;
}

fs::path ResolveDataDir(const std::optional<std::string>& flag) {
    fs::path dir;
    if (auto chosen = ChooseDataDir(flag, Env("XDG_DATA_HOME"), HomeFolder())) {
        dir = *chosen;
    } else {
        dir = "decant-data";
        engine::Log::Warning("no home folder is known; keeping the game's data in \"" + dir.string() + "\"");
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        engine::Log::Warning("cannot create the data folder \"" + dir.string() + "\"" +
                             (ec ? ": " + ec.message() : std::string()));
    }
    return dir;
}

}  // namespace decant::store
