// The details of one period of a fund's history, per weekday and across them: intervals, the two
// tests and the weekly plan.   WeekdayReport report = weekday_report(records, period, query_day);
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "analysis/difference_tests.h"
#include "analysis/intervals.h"
#include "analysis/weekly_plan.h"
#include "app/period.h"
#include "app/period_count.h"
#include "history/day_record.h"

namespace tovmira {

// One weekday's figures; every share and change in percent.
struct WeekdayFigures {
    std::int32_t days = 0;
    std::int32_t rises = 0;
    std::int32_t falls = 0;
    std::int32_t flat = 0;                        // neither a rise nor a fall
    std::optional<double> rise_share;             // rises / (rises + falls); none without either
    std::optional<Interval> rise_share_interval;  // Wilson, 95%
    MeanEstimate mean_change;  // over the days whose change is known, zeros included
    PlanResult plan;
};

struct WeekdayReport {
    PeriodCount count;  // the labels' count of the same days: the shares and the status stand on it
    std::array<WeekdayFigures, 5> weekdays;  // Monday ... Friday
    WeekdayTest rise_fall_test;              // chi-square on the weekdays x (rises, falls) table
    WeekdayTest change_test;                 // Kruskal-Wallis on the daily changes by weekday
};

// The details of `period` for a query that ran on `query_day`, over exactly the days the labels
// count. The fund's oldest record counts as a day but in no mean, test or index step.
WeekdayReport weekday_report(const DayRecords& records, Period period, std::int32_t query_day);

}  // namespace tovmira
