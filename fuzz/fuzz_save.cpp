// The save file: its parser, and the load of a file with these bytes onto a board of twelve bottles.

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "levels/SaveLoadData.h"
#include "platform/store/PrefStore.h"

using namespace decant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string_view text = fuzz::Text(data, size);
    levels::ParsedSave parsed = levels::ParseSave(text);
    if (parsed.saver) {
        // Whatever the parser calls usable must apply and write back without harm.
        levels::BottleSaver again;
        for (std::size_t i = 0; i < parsed.saver->colorBackArr.size(); ++i) {
            if (!parsed.usable[i]) continue;
            levels::SaveLoadData::BottleState state;
            levels::SaveLoadData::ApplyRecord(parsed.saver->colorBackArr[i], state);
            if (state.bottle.count < 0 || state.bottle.count > common::kBottleCapacity) __builtin_trap();
            again.colorBackArr.push_back(levels::SaveLoadData::RecordOf(state));
        }
        (void)levels::ToJson(again);
    }

    store::PrefStore prefs;
    store::ScopedPrefStore scoped(prefs);
    auto dir = fuzz::Scratch() / "save";
    fuzz::WriteBytes(dir / levels::SaveLoadData::kFileName, text);
    auto save = std::make_unique<levels::SaveLoadData>();
    save->persistentDataPath = dir;
    std::vector<levels::SaveLoadData::BottleState> board(12);
    if (auto loaded = save->Load(board)) {
        for (const auto& b : board)
            if (b.bottle.count < 0 || b.bottle.count > common::kBottleCapacity || b.bottle.revealed < 0 ||
                b.bottle.revealed > common::kBottleCapacity)
                __builtin_trap();
    }
    return 0;
}
