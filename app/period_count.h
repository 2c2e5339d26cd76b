// PeriodSpan, which records one period of a history holds, and PeriodCount, their weekday tally
// with what each weekday stands on (its days, unchanged days and known changes).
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

// The span of records a period counts for a query that ran on a given day, and the weekday each
// of its records counts on: the one selection the labels and the details share.
struct PeriodSpan {
    Period period = Period::since_inception;
    std::int32_t first_day = no_day;  // period_first_day(period, query_day)

    PeriodSpan(Period chosen, std::int32_t query_day)
        : period(chosen), first_day(period_first_day(chosen, query_day)) {}

    // Every record for since_inception, else a dated record on or after first_day.
    bool holds(const DayRecord& record) const {
        return period == Period::since_inception ||
               (record.day != no_day && record.day >= first_day);
    }
};

// The weekday a record of a period counts on, 0 Monday ... 4 Friday; -1 for a weekend day and
// for a record without a readable date, which count on no weekday.
int counted_weekday(const DayRecord& record);

// Counts, in one pass, the records of `period` for a query that ran on `query_day`. A record
// without a readable date belongs to since_inception only, and even there counts on no weekday.
PeriodCount count_period(const DayRecords& records, Period period, std::int32_t query_day);

}  // namespace tovmira
