#pragma once

// The authored records of the game: levels, the tutorial levels, the general settings with the shop items and
// award schedules, bottle styles and the bottle layouts. Plain data, shared read-only by every reader; play
// works on a WorkingCopy of a level, never on the catalogue itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Board.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Color.h"
#include "platform/engine/Math.h"

namespace decant::common {

using engine::AnimationCurve;
using engine::Color;

inline constexpr int kBottleCapacity = core::kCapacity;

// The colour of a slot that holds no liquid, as the authoring tool writes it.
inline constexpr Color kEmptySlotColor{0, 0, 0, 1};

struct Bottle {
    std::string Bottlename;
    std::array<Color, kBottleCapacity> bottleColors{};  // entry 0 at the bottom
    int numberOfColorsInBottle = kBottleCapacity;       // layers holding liquid, 0..4
};

// One pour of a stored solution, by bottle index of the level (slot order).
struct Move {
    int from = 0;
    int to = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

// How hard the exact solver found a level: the length of its solution and the states it explored.
struct Difficulty {
    int solutionLength = 0;
    std::int64_t statesExplored = 0;
};

struct Level {
    std::string level_name;
    int Numberofbottles_FilledToWin = 0;
    std::vector<Bottle> numberOfBottlesOnlevel;  // bottle i stands in layout slot i

    // Our own extras, kept in the catalogue file for authoring and checks; play never reads them.
    std::optional<std::vector<Move>> solution;
    std::optional<Difficulty> difficulty;

    Level() = default;
    Level(std::string name, int filledToWin, std::vector<Bottle> bottles)
        : level_name(std::move(name)),
          Numberofbottles_FilledToWin(filledToWin),
          numberOfBottlesOnlevel(std::move(bottles)) {}
};

// The level catalogue: level number N (1-based) is game_levels[N - 1].
struct GameLevelSettings {
    std::vector<Level> game_levels;
};

// The tutorial levels, indexed by tutorial step the same way.
struct TutorialsLevel {
    std::vector<Level> game_levels;
};

// A bottle style: the tables and curves the pour animation and the liquid material read. The angle curves
// take the signed tilt angle in degrees (negative while pouring); the level curves take a liquid level.
struct BottleStyle {
    std::string name;
    std::array<float, 5> fillamounts{};     // liquid level showing n layers; [0] is empty (0 or below)
    std::array<float, 4> rotationValues{};  // tilt in degrees, indexed by 3 - layers left in the source
    float timeToTotate = 1;                 // length of the tilt phase, seconds of the tilt clock
    AnimationCurve ScaleAndRotationMultiplierCureve;  // of the angle
    AnimationCurve FillAmountCurve;                   // of the angle
    AnimationCurve RotationSpeedMultiplaier;          // of the angle
    AnimationCurve TopElipseSizeInMove;               // of the angle
    AnimationCurve ParticlePositionY;                 // of the target's liquid level
    AnimationCurve TopElipseSize;                     // of the liquid level, at rest
    AnimationCurve TopElipseHeight;                   // of the liquid level, at rest
    float downSize = 0;
    Color HideColor{0.35f, 0.35f, 0.35f, 1};  // what hidden layers show
};

// One shop item. Pictures are drawn procedurally by the front end, so prefabSprite names a picture recipe.
struct TubeBack {
    std::optional<BottleStyle> objectPrefab;  // the bottle style; shopTubes entries only
    int N_LevelToOpen = 0;                    // offered once its list's unlock counter is above this
    std::string prefabSprite;
};

struct NumberBonus {
    enum class BonusType { EmptyBottle = 0, MixColor, Restart, Return, NewBottle, NewBackground, NewCork };

    int N_LevelToOpen = 0;  // level number whose win grants the award
    int BonusCount = 0;
    BonusType SelectedGift = BonusType::EmptyBottle;
};

// The bonus kind granted for a scheduled award: the value itself for 1..5, 7 for NewCork, 0 for anything
// else.
int BonusKindFor(NumberBonus::BonusType type);
std::string_view BonusTypeName(NumberBonus::BonusType type);
std::optional<NumberBonus::BonusType> BonusTypeFromName(std::string_view name);

struct GeneralGameSettings {
    std::string click_sound;  // name of a synthesised sound; no logic reads it
    std::vector<TubeBack> shopTubes;
    std::vector<TubeBack> shopCork;
    std::vector<TubeBack> shopBackgrounds;
    std::vector<NumberBonus> Number_count;  // strictly ascending by level
    std::vector<int> N_LevelToGetCoins;     // strictly ascending

    // Palette for the stalemate check's colour codes; entry 0 matches no liquid, since code 0 means empty.
    std::vector<Color> TopBaseColor;
    std::vector<Color> TopElipseColor;  // surface colour for the palette colour at the same index

    // Prize wheel.
    int NumberGift = 8;               // sectors
    int NumberCircle = 5;             // whole turns per spin
    float TimeToRotate = 4;           // seconds
    float startAngle = 0;             // degrees
    AnimationCurve curveWheel;        // easing of a spin, 0..1 over normalised time 0..1
    std::array<int, 4> CoinReward{};  // the gift boxes' coin amounts
};

// Bottle slot positions in world units: origin at the screen centre, x to the right, y up; the camera shows
// worldUnitsAcross units across the 720 x 1280 design screen, so one unit is 720 / worldUnitsAcross pixels.
struct LayoutSet {
    // The room a bottle has around its slot, in world units: its tap area must fit on screen and must not
    // overlap another bottle's.
    static constexpr float kSlotWidth = 1.2f;
    static constexpr float kSlotHeight = 3.0f;

    float worldUnitsAcross = 10;
    // Holder k holds the slots for k + 2 bottles, slot i for bottle i.
    std::vector<std::vector<engine::Vector2>> bottlesPositionsHolder;

    // The slots for that many bottles, or null when no holder exists.
    const std::vector<engine::Vector2>* SlotsFor(int bottleCount) const;
    int LargestBottleCount() const { return static_cast<int>(bottlesPositionsHolder.size()) + 1; }
};

// The copy a scene plays on: new bottles with new colour arrays, so pouring never alters the catalogue.
// Only the fill target, the colours and the layer counts are copied: names and our extras (solution,
// difficulty) are not read at play.
Level WorkingCopy(const Level& level);

// A level number brought into 1..levelCount; an out-of-range number is logged (it comes from stored data and
// must never stop the game). levelCount must be at least 1.
int ClampLevelNumber(int levelNumber, int levelCount);

// Level number N (1-based) of a catalogue, clamped as above. The catalogue must not be empty.
const Level& LevelByNumber(const std::vector<Level>& game_levels, int levelNumber);

// Whether level number N is played with hidden lower layers: the multiples of 4 from 12 to 996.
bool IsHiddenLevelNumber(int levelNumber);

// The board core's board for a level as play starts it: its bottles with their layers and counts, played
// hidden or not, nothing counted yet.
core::Board BoardOf(const Level& level, bool hidden = false);

// The liquid layers of a bottle: numberOfColorsInBottle clamped to 0..4.
int LiquidLayers(const Bottle& bottle);

// Colour identity of a liquid layer: its red, green and blue as 8-bit values (alpha is forced on at play).
std::uint32_t LiquidKey(const Color& color);

}  // namespace decant::common
