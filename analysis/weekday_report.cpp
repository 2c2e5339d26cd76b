/*
 * Builds the per-weekday report for one period from two views of the same days. The labels' count,
 * computed first, supplies each weekday's days, rises, falls and flat figures and the rise/fall
 * table for the chi-square test. The period's days supply the known changes, which feed the means
 * and the Kruskal-Wallis test, and the value index that each weekday's weekly plan buys at.
 */
#include "analysis/weekday_report.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/period_days.h"
#include "app/weekday_tally.h"

namespace tovmira {

WeekdayReport weekday_report(const DayRecords& records, Period period, std::int32_t query_day) {
    WeekdayReport report;
    report.count = count_period(records, period, query_day);
    const std::vector<PeriodDay> days = period_days(records, PeriodSpan(period, query_day));

    std::array<std::vector<double>, 5> changes;  // the known changes of each weekday
    // A day with a negative weekday or a non-finite change joins no weekday's list, so it weighs
    // in neither the mean nor the Kruskal-Wallis test.
    for (const PeriodDay& day : days)
        if (day.weekday >= 0 && std::isfinite(day.change))
            changes[static_cast<std::size_t>(day.weekday)].push_back(day.change);

    const std::vector<double> index = value_index(days);
    std::array<RiseFall, 5> table;
    for (int weekday = 0; weekday < 5; ++weekday) {
        const std::size_t at = static_cast<std::size_t>(weekday);
        WeekdayFigures& figures = report.weekdays[at];
        const WeekdayDays& counted = report.count.weekdays[at];
        figures.days = counted.days;
        figures.rises = rises_of(report.count.tally, weekday);
        figures.falls = falls_of(report.count.tally, weekday);
        figures.flat = counted.unchanged;
        // Summed in 64 bits so two large int32 counts cannot overflow before the test.
        const std::int64_t moved = std::int64_t{figures.rises} + figures.falls;
        // Without a rise or a fall the share and its interval stay empty rather than dividing by
        // zero. For example, Friday with 0 rises of 3 moves gets a share of 0.
        if (moved > 0) {
            figures.rise_share = 100.0 * figures.rises / static_cast<double>(moved);
            const Interval interval = *wilson_interval(figures.rises, moved);
            // The interval comes as fractions and is scaled to percent like the share.
            figures.rise_share_interval = Interval{interval.low * 100, interval.high * 100};
        }
        figures.mean_change = mean_with_interval(changes[at]);
        figures.plan = weekly_plan(days, index, weekday);
        table[at] = RiseFall{.rises = figures.rises, .falls = figures.falls, .flat = figures.flat};
    }
    report.rise_fall_test = chi_square_test(table);
    report.change_test = kruskal_wallis_test(changes);
    return report;
}

}  // namespace tovmira
