#pragma once

// The daily puzzle's recipe: one board a day, the same on every device and offline. The board of a local
// date is made by the level generator with the settings below from the seed of (date, attempt), attempt 0
// first; a candidate the exact solver does not prove winnable within kProofStates is passed over for the
// next attempt's seed.
//   seed(date, attempt) = (year * 10000 + month * 100 + day) * 1000 + attempt
//   12 colours, 14 bottles (2 empty), of the coloured bottles 2 with two runs of colour, 4 with three runs
//   and 6 with four: the budget of the catalogue's hard levels at 12 colours.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace decant::levels {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

struct DailyRecipe {
    static constexpr int kColours = 12;
    static constexpr int kBottles = 14;
    static constexpr int kTwoRuns = 2;
    static constexpr int kThreeRuns = 4;
    static constexpr int kFourRuns = 6;
    static constexpr int kMaxAttempts = 50;
    static constexpr std::int64_t kProofStates = 400'000;
    static constexpr int kLevelNumber = 1000;  // what the generator is told: a level beyond the catalogue
};

std::uint64_t DailySeed(const CivilDate& date, int attempt);

// Days since 1970-01-01 (proleptic Gregorian); consecutive dates differ by one.
int DayNumber(const CivilDate& date);
CivilDate DateOfDay(int dayNumber);
// "2026-12-30".
std::string DateText(const CivilDate& date);
// The date as a player reads it beside the board: day and short month name, "4 Jan" (no order of day and
// month to guess).
std::string ShortDateText(const CivilDate& date);
// A real date written as above, else nothing, with `why` saying what is wrong ("is not a real date", ...).
std::optional<CivilDate> ParseDate(std::string_view text, std::string* why = nullptr);

}  // namespace decant::levels
