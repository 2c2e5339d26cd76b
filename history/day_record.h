// DayRecord: one day of a fund's history as every source yields it (its date, whether it rose or
// fell, its change where known), and the one rule that turns a change into a rise or a fall.
//   DayRecord day{.day = day_of_date(text_to_date("2020-04-24")), .rise = true, .change = 0.85};
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "text/dates.h"

namespace tovmira {

// The day of a record whose date could not be read: such a record is counted nowhere.
inline constexpr std::int32_t no_day = std::numeric_limits<std::int32_t>::min();

struct DayRecord {
    std::int32_t day = no_day;  // days since 1899-12-30, as DateTime's whole part
    bool rise = false;
    bool fall = false;  // a listing row may mark both; a change from a number marks one at most
    double change = std::numeric_limits<double>::quiet_NaN();  // percent; NaN when unknown
};

using DayRecords = std::vector<DayRecord>;

// The whole day of `date`, or no_day for null_date and dates outside 0100-01-01..9999-12-31.
std::int32_t day_of_date(DateTime date);

// 1 Sunday, 2 Monday ... 7 Saturday of a day (not no_day).
int weekday_of_day(std::int32_t day);

// A day's change in percent made into a record: a rise when it rounds to above zero at two
// decimals, a fall when below; 0.004 and -0.004 are neither, as the service's two-decimal
// figure shows them. NaN is neither.
DayRecord record_of_change(std::int32_t day, double change_percent);

// The day given as milliseconds since 1970 at midnight Beijing time (UTC+8); no_day when not
// finite or out of range.
std::int32_t day_of_beijing_milliseconds(double milliseconds);

// Today's date in Beijing (UTC+8), where the service dates its days, by the system clock.
std::int32_t beijing_today();

// A change written as text: "-1.35", "+0.85", "0.85%", with spaces around; nullopt for anything
// else, "" included.
std::optional<double> change_of_text(std::string_view text);

// Removes the later records of a day already listed, keeping the first of each day and the
// order; records without a day all stay. Linear in the count.
void drop_repeated_days(DayRecords& records);

}  // namespace tovmira
