#include "app/period_count.h"

#include <cmath>

namespace tovmira {

PeriodCount count_period(const DayRecords& records, Period period, std::int32_t query_day) {
    PeriodCount count;
    count.period = period;
    const bool whole_history = period == Period::since_inception;
    const std::int32_t first_day = period_first_day(period, query_day);
    for (const DayRecord& record : records) {
        if (!whole_history && (record.day == no_day || record.day < first_day)) continue;
        ++count.records;
        if (record.day == no_day) continue;
        const int weekday = weekday_of_day(record.day) - 2;  // 0 Monday ... 4 Friday
        if (weekday < 0 || weekday > 4) continue;
        count_record(count.tally, record);
        WeekdayDays& days = count.weekdays[static_cast<std::size_t>(weekday)];
        ++days.days;
        if (!record.rise && !record.fall) ++days.unchanged;
        if (std::isfinite(record.change)) {
            ++days.changes_known;
            days.change_sum += record.change;
        }
    }
    return count;
}

}  // namespace tovmira
