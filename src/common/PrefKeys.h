#pragma once

#include <array>
#include <string>

// Every preference key of the game, spelled exactly as stored (the constant's name is the key itself, so
// a search for the key finds its readers). The comment above each gives the type and the default its readers
// pass; "set once" keys are flags whose presence alone is tested. Keys are case-sensitive.
namespace decant::common::keys {

// ---- Progress and level
// int; 0 in most readers, 1 in the level controller's current-level query and the start-up scene choice
inline constexpr const char* current_Level_Index = "current_Level_Index";
// int; 0 in the win path and level controller, 1 in the level list
inline constexpr const char* openLevels = "openLevels";
// int; 2
inline constexpr const char* lastlvlnewbutton = "lastlvlnewbutton";
// int 0/1; 0
inline constexpr const char* DataIsSave = "DataIsSave";
// int; 1
inline constexpr const char* current_tutorial_Index = "current_tutorial_Index";
// int 0/1; 0
inline constexpr const char* Tutorial_Complete = "Tutorial_Complete";

// ---- Economy and bonuses
// int; 0
inline constexpr const char* Coins = "Coins";
// int; 0
inline constexpr const char* last_coins = "last_coins";
// int; 0 (count of EmptyBottle)
inline constexpr const char* Bonus_0 = "Bonus_0";
// int; 0 (count of MixColor)
inline constexpr const char* Bonus_1 = "Bonus_1";
// int; 0 (count of Restart)
inline constexpr const char* Bonus_2 = "Bonus_2";
// int; 0 (count of Return); its absence triggers the first grant
inline constexpr const char* Bonus_3 = "Bonus_3";
// float; 0
inline constexpr const char* Filled = "Filled";
// float; 0
inline constexpr const char* Filled_Gift = "Filled_Gift";
// int; 3
inline constexpr const char* Next_Bonus = "Next_Bonus";
// int; 13
inline constexpr const char* Next_Bonus_Gift = "Next_Bonus_Gift";
// int; 0
inline constexpr const char* Setter = "Setter";
// int; 8
inline constexpr const char* Setter_gift = "Setter_gift";

// ---- Cosmetics
// int; 0
inline constexpr const char* Selected_tube = "Selected_tube";
// int; 0
inline constexpr const char* Selected_Back = "Selected_Back";
// int; 0
inline constexpr const char* Selected_Cork = "Selected_Cork";
// int; 1 (kOpenedByDefault), read so by the shop and the grants alike
inline constexpr const char* openTubes = "openTubes";
// int; 1 (kOpenedByDefault)
inline constexpr const char* openBack = "openBack";
// int; 1 (kOpenedByDefault)
inline constexpr const char* openCork = "openCork";
// What an absent style counter stands for: items whose N_LevelToOpen is below it are open.
inline constexpr int kOpenedByDefault = 1;
// int 0/1, set once: the level 3, 10 and 15 style grants (a background, a bottle style, a cork) were given
inline constexpr const char* StyleGrant_3 = "StyleGrant_3";
inline constexpr const char* StyleGrant_10 = "StyleGrant_10";
inline constexpr const char* StyleGrant_15 = "StyleGrant_15";
// int 0/1, set once: the level 7 extra-bottle prompt and the level 9 mix prompt were shown
inline constexpr const char* BonusTutorial_7 = "BonusTutorial_7";
inline constexpr const char* BonusTutorial_9 = "BonusTutorial_9";

// ---- Prize wheel
// float; no default: read only when present (seconds of game clock)
inline constexpr const char* Timer = "Timer";
// int, set once per run
inline constexpr const char* StartSpin = "StartSpin";
// int 0/1; 0
inline constexpr const char* OpenSpinAgain = "OpenSpinAgain";

// ---- Settings and prompts
// int 0/1; 0 (music on)
inline constexpr const char* Audio_set = "Audio_set";
// int 0/1; 0 (effects on)
inline constexpr const char* Volume_Effects_set = "Volume_Effects_set";
// int 0/1; 0 (vibration on)
inline constexpr const char* Vibr_Set = "Vibr_Set";
// int 0/1; 0 (off): every liquid layer carries its colour's symbol, for players who cannot tell some apart
inline constexpr const char* Symbols_set = "Symbols_set";
// int, set once
inline constexpr const char* StartAppAudio = "StartAppAudio";
// int 0/1; 0
inline constexpr const char* Rate = "Rate";
// int 0/1; 1 (the "No way to win from here" notice is shown)
inline constexpr const char* Warnings_Set = "Warnings_Set";

// ---- Hints and the daily puzzle
// int; 3 (free hints left on this installation)
inline constexpr const char* Hints_Free = "Hints_Free";
// int; 0 (the daily save slot holds a board in progress; the main level's "DataIsSave" is its own)
inline constexpr const char* Daily_IsSave = "Daily_IsSave";
// int; 0 (local day number, days since 1970-01-01, of the last daily puzzle won; 0 = never)
inline constexpr const char* Daily_Last_Won = "Daily_Last_Won";
// int; 0 (daily puzzles won on consecutive days, ending on Daily_Last_Won)
inline constexpr const char* Daily_Streak = "Daily_Streak";
// int; 0 (bit k: the daily puzzle of day Daily_Last_Won - k was won)
inline constexpr const char* Daily_Won_Mask = "Daily_Won_Mask";
// int; 0 (local day number of the daily puzzle the save slot holds)
inline constexpr const char* Daily_Day = "Daily_Day";

// ---- A one-off puzzle opened from its code
// int; 0 (the puzzle save slot holds a board in progress)
inline constexpr const char* Puzzle_IsSave = "Puzzle_IsSave";
// int; 0 (a hash of the code of the puzzle the save slot holds)
inline constexpr const char* Puzzle_Board = "Puzzle_Board";
// int; 0 and float; 0: finished pours and seconds of the puzzle in progress
inline constexpr const char* Puzzle_Pours = "Puzzle_Pours";
inline constexpr const char* Puzzle_Time = "Puzzle_Time";

// ---- The level in progress, for its personal bests
// int; 0 (finished pours so far; a back step does not take one back)
inline constexpr const char* Play_Pours = "Play_Pours";
// float; 0 (seconds of play so far, panels and pauses not counted)
inline constexpr const char* Play_Time = "Play_Time";
// int; 0 and float; 0: the same for the daily puzzle in progress
inline constexpr const char* Daily_Pours = "Daily_Pours";
inline constexpr const char* Daily_Time = "Daily_Time";

// ---- Services and start-up
// int, set once (consent given)
inline constexpr const char* GDRP = "GDRP";
// int, set once (install event sent)
inline constexpr const char* FirstLaunch = "FirstLaunch";
// int, set once
inline constexpr const char* first_launch_interstitial = "first_launch_interstitial";
// int, set once per run (first remote fetch done)
inline constexpr const char* GetKey = "GetKey";
// int, set once (push token received)
inline constexpr const char* token = "token";
// int 0/1; no reader
inline constexpr const char* Market = "Market";

// "Bonus_{kind}" for a bonus kind (EmptyBottle 0, MixColor 1, Restart 2, Return 3).
inline std::string BonusKey(int kind) {
    return "Bonus_" + std::to_string(kind);
}

// The per-run keys the start-up loader deletes, when present, before anything else runs .
inline constexpr std::array<const char*, 3> PerRunKeys = {StartSpin, GetKey, Timer};

// Every key above, grouped as above.
// clang-format off
inline constexpr std::array<const char*, 59> AllKeys = {
    current_Level_Index, openLevels, lastlvlnewbutton, DataIsSave, current_tutorial_Index, Tutorial_Complete,
    Coins, last_coins, Bonus_0, Bonus_1, Bonus_2, Bonus_3, Filled, Filled_Gift, Next_Bonus, Next_Bonus_Gift,
    Setter, Setter_gift,
    Selected_tube, Selected_Back, Selected_Cork, openTubes, openBack, openCork,
    StyleGrant_3, StyleGrant_10, StyleGrant_15, BonusTutorial_7, BonusTutorial_9,
    Timer, StartSpin, OpenSpinAgain,
    Audio_set, Volume_Effects_set, Vibr_Set, StartAppAudio, Rate, Warnings_Set, Symbols_set,
    Hints_Free, Daily_IsSave, Daily_Last_Won, Daily_Streak, Daily_Won_Mask, Daily_Day,
    Puzzle_IsSave, Puzzle_Board, Puzzle_Pours, Puzzle_Time,
    Play_Pours, Play_Time, Daily_Pours, Daily_Time,
    GDRP, FirstLaunch, first_launch_interstitial, GetKey, token, Market};
// clang-format on

}  // namespace decant::common::keys
