// The preference file: a store opened on a file with these bytes, then written back and read again.

#include "FuzzSupport.h"
#include "platform/store/PrefStore.h"

using namespace decant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string_view text = fuzz::Text(data, size);
    auto file = fuzz::FreshFolder("prefs") / "prefs.json";
    fuzz::WriteBytes(file, text);
    store::PrefStore store;
    store.Open(file);
    // What was kept must survive a round trip unchanged.
    auto ints = store.ints();
    auto floats = store.floats();
    store.SetInt("fuzz_marker", 1);
    store.DeleteKey("fuzz_marker");
    if (!store.Flush()) return 0;
    store::PrefStore again;
    again.Open(file);
    if (again.ints() != ints) __builtin_trap();
    if (again.floats().size() != floats.size()) __builtin_trap();
    return 0;
}
