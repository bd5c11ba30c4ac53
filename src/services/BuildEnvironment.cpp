/*
 * Keeps the one settings set in a function-local static, built on first call and alive until exit.
 */
#include "services/BuildEnvironment.h"

namespace decant::services {

device::Environment& BuildEnvironment() {
    static device::Environment environment;
    return environment;
}

bool LoadBuildEnvironment(const std::filesystem::path& contentDir) {
    return BuildEnvironment().Load(contentDir / "env.json");
}

}  // namespace decant::services
