// PeriodCount: the weekday tally of the days in one period of a history, with what each weekday
// stands on (its days, unchanged days and the sum of the known changes) and the period's days.
//   PeriodCount count = count_period(history.records, Period::one_year, query_day);
#pragma once

#include <array>
#include <cstdint>

#include "app/period.h"
#include "app/weekday_tally.h"
#include "history/day_record.h"

namespace tovmira {

// One weekday's days in a period beyond its rise and fall counters.
struct WeekdayDays {
    std::int32_t days = 0;           // every day of this weekday in the period
    std::int32_t unchanged = 0;      // days that neither rose nor fell
    std::int32_t changes_known = 0;  // days whose change is known
    double change_sum = 0;           // the sum of those changes, in percent
};

struct PeriodCount {
    Period period = Period::since_inception;
    WeekdayTally tally;                   // the shares' counters over the period's days
    std::array<WeekdayDays, 5> weekdays;  // Monday ... Friday
    std::int32_t records = 0;  // the period's records: every record for since_inception, else
                               // the dated ones on or after its first day, weekends included
};

// Counts, in one pass, the records of `period` for a query that ran on `query_day`. A record
// without a readable date belongs to since_inception only, and even there counts on no weekday.
PeriodCount count_period(const DayRecords& records, Period period, std::int32_t query_day);

}  // namespace tovmira
