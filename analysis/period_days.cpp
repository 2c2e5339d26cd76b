/*
 * Collects a period's dated days for the details and returns them in ascending day order.
 */
#include "analysis/period_days.h"

#include <algorithm>
#include <limits>

namespace tovmira {

std::vector<PeriodDay> period_days(const DayRecords& records, const PeriodSpan& span) {
    // The oldest dated day is sought over all records, not only the period's, so only the fund's
    // first day ever gets a NaN change.
    std::int32_t oldest = std::numeric_limits<std::int32_t>::max();
    for (const DayRecord& record : records)
        if (record.day != no_day) oldest = std::min(oldest, record.day);

    std::vector<PeriodDay> days;
    for (const DayRecord& record : records) {
        if (record.day == no_day || !span.holds(record)) continue;
        days.push_back(PeriodDay{
            .day = record.day,
            .weekday = counted_weekday(record),
            .change =
                record.day == oldest ? std::numeric_limits<double>::quiet_NaN() : record.change,
        });
    }
    const auto by_day = [](const PeriodDay& a, const PeriodDay& b) { return a.day < b.day; };
    // Ascending input is kept as it is and descending input is reversed in linear time; only mixed
    // input pays for the stable sort.
    if (!std::ranges::is_sorted(days, by_day)) {
        std::ranges::reverse(days);  // newest first is the other order the sources give
        if (!std::ranges::is_sorted(days, by_day)) std::ranges::stable_sort(days, by_day);
    }
    return days;
}

}  // namespace tovmira
