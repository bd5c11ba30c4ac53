// Remote values: the input as the simulated service's configuration (values included) or as the file of
// values a previous run activated; the remote service then fetches, activates and reads them, and the ad
// unit lists are built from them. The raw text is also read as one value.

#include <memory>

#include "FuzzSupport.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/sim/SimulatedSdks.h"
#include "platform/store/PrefStore.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"
#include "services/keys/KeyCheker.h"
#include "services/remote/Remote_Base.h"

using namespace decant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    std::string_view text = fuzz::Text(data + 1, size - 1);
    sdk::ConfigValue raw{std::string(text)};
    (void)raw.AsBool();
    (void)raw.AsDouble();

    auto dir = fuzz::FreshFolder("remote");
    std::string config = R"({"remote": {"latency": 0}, "ads": {"init_latency": 0}})";
    if (data[0] % 2 == 0) {
        config = std::string(text);
    } else {
        fuzz::WriteBytes(dir / "remote_config.json", text);
    }

    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    services::ResetAllSingletons();
    {
        engine::World world;
        auto sims = sim::InstallSimulatedSdks(world, sim::ParseSimConfig(config, "fuzz"), dir);
        auto* remote = services::remote::Remote_Base::GetInstance();
        remote->FetchThis();
        for (int i = 0; i < 90 && !remote->fetchHasEnd; ++i)
            world.Frame(1.0 / 60);
        remote->GetData();
        if (remote->spin_time_restart < 0) __builtin_trap();
        if (auto* keys = services::keys::KeyCheker::GetInstance()) keys->Check();
        world.Frame(1.0 / 60);
        world.DestroyAllObjects();
    }
    services::ResetAllSingletons();
    return 0;
}
