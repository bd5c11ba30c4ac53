#pragma once

#include <filesystem>

#include "platform/device/Environment.h"

namespace decant::services {

// The build's environment settings that the services read (the console's test-mode switch, the fallback
// ad unit ids): one process-wide set, empty until the app loads data/env.json into it.
device::Environment& BuildEnvironment();

// Loads `contentDir`/env.json into BuildEnvironment(); a missing or malformed file leaves it empty (the
// loader logs why). Answers whether the file was read.
bool LoadBuildEnvironment(const std::filesystem::path& contentDir);

}  // namespace decant::services
