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

// The folder for this run: ChooseDataDir with $XDG_DATA_HOME and $HOME (or, when $HOME is unset, the user's
// home folder from the password database); as a last resort "decant-data" in the working folder. Creates the
// folder (a failure is logged; the path is answered anyway and the writes that follow will report their own
// failures).
std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag);

}  // namespace decant::store
