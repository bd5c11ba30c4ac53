// The environment settings (data/env.json): these bytes checked as start-up checks them and loaded as the
// game loads them. Both must agree, and a sound file's every setting must read back.

#include "FuzzSupport.h"
#include "platform/device/Environment.h"

using namespace decant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string_view text = fuzz::Text(data, size);
    const auto problem = device::Environment::Check(text);
    device::Environment env;
    const bool loaded = env.LoadText(text, "env.json");
    if (loaded == problem.has_value()) __builtin_trap();
    if (!loaded && !env.values().empty()) __builtin_trap();
    for (const auto& [key, value] : env.values())
        if (env.Get(key) != value) __builtin_trap();
    return 0;
}
