/*
 * Walks the records once and keeps those the period's span holds. Each kept record that falls on a
 * weekday adds to the shared tally and to that weekday's days, unchanged days and known-change
 * sum.
 */
#include "app/period_count.h"

#include <cmath>

namespace tovmira {

int counted_weekday(const DayRecord& record) {
    if (record.day == no_day) return -1;
    const int weekday = weekday_of_day(record.day) - 2;  // 0 Monday ... 4 Friday
    return weekday >= 0 && weekday <= 4 ? weekday : -1;
}

PeriodCount count_period(const DayRecords& records, Period period, std::int32_t query_day) {
    PeriodCount count;
    count.period = period;
    const PeriodSpan span(period, query_day);
    for (const DayRecord& record : records) {
        if (!span.holds(record)) continue;
        // Counted before the weekday check, so weekend and undated records still add to records.
        ++count.records;
        const int weekday = counted_weekday(record);
        if (weekday < 0) continue;
        count_record(count.tally, record);
        WeekdayDays& days = count.weekdays[static_cast<std::size_t>(weekday)];
        ++days.days;
        if (!record.rise && !record.fall) ++days.unchanged;
        // A NaN change adds to neither changes_known nor change_sum.
        if (std::isfinite(record.change)) {
            ++days.changes_known;
            days.change_sum += record.change;
        }
    }
    return count;
}

}  // namespace tovmira
