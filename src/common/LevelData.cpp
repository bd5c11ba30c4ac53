#include "common/LevelData.h"

#include <algorithm>
#include <cmath>

#include "common/Bonuses.h"
#include "platform/engine/Log.h"

namespace decant::common {

namespace {
// The catalogue's award types are the bonus table's rows that have a catalogue name, in the table's order.
const common::BonusRow* AwardRow(NumberBonus::BonusType type) {
    auto left = static_cast<std::size_t>(type);
    for (const common::BonusRow& row : common::kBonuses) {
        if (!row.catalogueName) continue;
        if (left-- == 0) return &row;
    }
    return nullptr;
}

std::uint32_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // std::lround of the float product, without the library call (a level's every layer comes here): in
    // double the half is added exactly, so truncating rounds half away from zero just the same.
    return static_cast<std::uint32_t>(static_cast<double>(v * 255.0f) + 0.5);
}
}  // namespace

int BonusKindFor(NumberBonus::BonusType type) {
    const common::BonusRow* row = AwardRow(type);
    return row ? row->code : common::kExtraBottle;
}

std::string_view BonusTypeName(NumberBonus::BonusType type) {
    const common::BonusRow* row = AwardRow(type);
    return row ? row->catalogueName : AwardRow(NumberBonus::BonusType::EmptyBottle)->catalogueName;
}

std::optional<NumberBonus::BonusType> BonusTypeFromName(std::string_view name) {
    for (int i = 0; const common::BonusRow* row = AwardRow(static_cast<NumberBonus::BonusType>(i)); ++i)
        if (row->catalogueName == name) return static_cast<NumberBonus::BonusType>(i);
    return std::nullopt;
}

const std::vector<engine::Vector2>* LayoutSet::SlotsFor(int bottleCount) const {
    const int k = bottleCount - 2;
    if (k < 0 || k >= static_cast<int>(bottlesPositionsHolder.size())) return nullptr;
    return &bottlesPositionsHolder[static_cast<std::size_t>(k)];
}

Level WorkingCopy(const Level& level) {
    Level copy;
    copy.Numberofbottles_FilledToWin = level.Numberofbottles_FilledToWin;
    copy.numberOfBottlesOnlevel.reserve(level.numberOfBottlesOnlevel.size());
    for (const Bottle& source : level.numberOfBottlesOnlevel) {
        Bottle bottle;
        bottle.bottleColors = source.bottleColors;  // a new array holding copies of the four colours
        bottle.numberOfColorsInBottle = source.numberOfColorsInBottle;
        copy.numberOfBottlesOnlevel.push_back(std::move(bottle));
    }
    return copy;
}

int ClampLevelNumber(int levelNumber, int levelCount) {
    const int last = std::max(levelCount, 1);
    if (levelNumber >= 1 && levelNumber <= last) return levelNumber;
    const int clamped = std::clamp(levelNumber, 1, last);
    engine::Log::Warning("level number " + std::to_string(levelNumber) + " is outside 1.." +
                         std::to_string(last) + "; using level " + std::to_string(clamped));
    return clamped;
}

const Level& LevelByNumber(const std::vector<Level>& game_levels, int levelNumber) {
    const int n = ClampLevelNumber(levelNumber, static_cast<int>(game_levels.size()));
    return game_levels[static_cast<std::size_t>(n - 1)];
}

bool IsHiddenLevelNumber(int levelNumber) {
    return levelNumber >= 12 && levelNumber <= 996 && levelNumber % 4 == 0;
}

core::Board BoardOf(const Level& level, bool hidden) {
    core::Board board;
    board.filledToWin = level.Numberofbottles_FilledToWin;
    for (const Bottle& b : level.numberOfBottlesOnlevel) {
        core::Bottle bottle;
        bottle.layers = b.bottleColors;
        bottle.count = LiquidLayers(b);
        bottle.hidden = hidden;
        core::StartPlay(bottle);
        core::Reveal(bottle);  // as the bottle's first look at its layers does
        board.bottles.push_back(bottle);
    }
    return board;
}

int LiquidLayers(const Bottle& bottle) {
    return std::clamp(bottle.numberOfColorsInBottle, 0, kBottleCapacity);
}

std::uint32_t LiquidKey(const Color& color) {
    return (ToByte(color.r) << 16) | (ToByte(color.g) << 8) | ToByte(color.b);
}

}  // namespace decant::common
