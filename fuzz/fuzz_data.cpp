// The authored data files: the first byte picks the parser, the rest is the file's text.

#include "FuzzSupport.h"
#include "levels/DataLoader.h"

using namespace decant;

// Gives each input to one of five parsers and discards what comes back, so nothing is asserted
// about the result. Where a catalogue or a single level parses, its levels also go through
// CheckLevelContent. An empty input returns early, since there is no selector byte to read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    std::string_view text = fuzz::Text(data + 1, size - 1);
    // The remainder makes every byte value a valid choice: 7 gives 2, the game settings.
    switch (data[0] % 5) {
        case 0: {
            auto parsed = levels::ParseLevelCatalogue(text);
            if (auto* s = std::get_if<common::GameLevelSettings>(&parsed))
                for (const common::Level& l : s->game_levels)
                    (void)levels::CheckLevelContent(l);
            break;
        }
        case 1:
            (void)levels::ParseTutorialLevels(text);
            break;
        case 2:
            (void)levels::ParseGameSettings(text);
            break;
        case 3:
            (void)levels::ParseLayouts(text);
            break;
        default:
            if (auto parsed = levels::ParseLevel(text, "fuzz.json");
                auto* l = std::get_if<common::Level>(&parsed))
                (void)levels::CheckLevelContent(*l);
            break;
    }
    return 0;
}
