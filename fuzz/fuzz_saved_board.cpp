// A save file with these bytes brought back onto a real game scene, then played: taps on every bottle in
// turn and the frames of the pours. The first byte picks the level (1 to 16, with the hidden level 12 and
// the extra slot from level 7), the rest is the file.

#include <nlohmann/json.hpp>

#include "FuzzGame.h"
#include "common/PrefKeys.h"
#include "levels/SaveLoadData.h"

using namespace decant;
using nlohmann::json;

namespace {
// A pour runs about a second from its tap to its corking; the last tap's pour ends within this.
constexpr int kFramesAfterTheTaps = 66;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    static fuzz::Game game("saved-board");
    std::string_view text = fuzz::Text(data + 1, size - 1);
    game.Load([&](app::GameApp& app) {
        fuzz::WriteBytes(app.dataDir() / levels::SaveLoadData::kFileName, text);
        app.prefs().SetInt(common::keys::current_Level_Index, 1 + data[0] % 16);
        app.prefs().SetInt(common::keys::DataIsSave, 1);
    });
    app::Driver& driver = game.driver();
    json state = driver.Handle(R"({"op":"state"})");
    const int bottles = state.contains("bottles") ? static_cast<int>(state["bottles"].size()) : 0;
    for (int i = 0; i < bottles; ++i) {
        driver.Handle(json{{"op", "tap_bottle"}, {"index", i}}.dump());
        driver.Handle(json{{"op", "tap_bottle"}, {"index", (i + 1 + data[0] / 16) % bottles}}.dump());
    }
    driver.Handle(json{{"op", "frames"}, {"n", kFramesAfterTheTaps}}.dump());
    state = driver.Handle(R"({"op":"state"})");
    for (const json& b : state.value("bottles", json::array())) {
        int n = b.value("numberOfColorsInBottle", -1);
        if (n < 0 || n > 4) __builtin_trap();
    }
    game.Reset();
    return 0;
}
