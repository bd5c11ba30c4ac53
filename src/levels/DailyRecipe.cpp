/*
 * Turns calendar dates into generator seeds, day numbers and text, and reads dates back from text.
 * DayNumber and DateOfDay undo each other for real dates, and ParseDate relies on that to refuse
 * days the calendar does not have.
 */
#include "levels/DailyRecipe.h"

#include <cstdio>

namespace decant::levels {

// 2026-12-30 with attempt 2 gives 20261230002. Attempts must stay below 1000, or they would run
// into the next date's seeds.
std::uint64_t DailySeed(const CivilDate& date, int attempt) {
    const auto ymd = static_cast<std::uint64_t>(date.year * 10000 + date.month * 100 + date.day);
    return ymd * 1000 + static_cast<std::uint64_t>(attempt);
}

// Days from civil, after the well-known era-based formula.
int DayNumber(const CivilDate& date) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    // Integer division rounds towards zero, so negative years are shifted first to round down.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // March becomes 0 and February 11.
    const int mp = (date.month + 9) % 12;
    // The fraction gives the days before the month: April (mp 1) gives 155 / 5 = 31.
    const int doy = (153 * mp + 2) / 5 + date.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

CivilDate DateOfDay(int z) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Takes the leap days out before dividing, so the last day of a leap year does not count as
    // the next year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

std::string DateText(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string ShortDateText(const CivilDate& date) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Guards the table index; such a month is shown as digits instead.
    if (date.month < 1 || date.month > 12) return DateText(date);
    return std::to_string(date.day) + " " + kMonths[date.month - 1];
}

std::optional<CivilDate> ParseDate(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<CivilDate> {
        if (why) *why = reason;
        return std::nullopt;
    };
    constexpr const char* kShape = "is not written as YYYY-MM-DD";
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return fail(kShape);
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            const char c = text[starts[i] + k];
            if (c < '0' || c > '9') return fail(kShape);
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    // 2027-02-29 gets the day number of 2027-03-01 and comes back as that date, so the comparison
    // below fails.
    const CivilDate date{parts[0], parts[1], parts[2]};
    if (date.year < 1970) return fail("is before 1970");
    // 2027-02-29, 2026-13-01 and the like
    if (date.month < 1 || date.month > 12 || date.day < 1 || !(DateOfDay(DayNumber(date)) == date))
        return fail("is not a real date");
    return date;
}

}  // namespace decant::levels
