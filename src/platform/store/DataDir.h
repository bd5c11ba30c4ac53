#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The persistent data folder: where the preference store, the save file and the simulated SDKs' records live.
namespace decant::store {

// Chooses the folder without touching the disk, from the three sources in order:
// 1. `flag` (the value of --data-dir), when given and not empty, as given;
// 2. `xdgDataHome` + "/decant", when it is given and an absolute path (the XDG rules ignore a relative one);
// 3. `home` + "/.local/share/decant", when `home` is given and not empty.
// No value when none applies (no flag, no usable XDG_DATA_HOME and no home folder).
std::optional<std::filesystem::path> ChooseDataDir(const std::optional<std::string>& flag,
                                                   const std::optional<std::string>& xdgDataHome,
                                                   const std::optional<std::string>& home);

// The folder of this run, made when missing, and whether progress can be kept there.
struct ResolvedDataDir {
    std::filesystem::path path;  // empty when no folder could be chosen
    // Empty when the folder is there and can be written. Otherwise one line for the log naming where
    // progress would go and why it cannot, and the same for the player.
    std::string problem;
    std::string notice;
    bool usable() const { return problem.empty(); }
};

// ChooseDataDir with $XDG_DATA_HOME and $HOME, then the folder is made and a file is made in it and
// removed (through CurrentFileCalls().open, so a test can refuse it) to learn whether it can be written.
// Nothing is logged; the caller says what `problem` holds.
ResolvedDataDir ResolveDataDir(const std::optional<std::string>& flag);
ResolvedDataDir ResolveDataDir(const std::optional<std::string>& flag,
                               const std::optional<std::string>& xdgDataHome,
                               const std::optional<std::string>& home);

}  // namespace decant::store
