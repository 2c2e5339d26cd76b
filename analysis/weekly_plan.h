// The weekly plan: 100 元 bought every week on one weekday over a period's days, at a value index
// built from the daily changes.   PlanResult plan = weekly_plan(days, value_index(days), 2);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/period_days.h"

namespace tovmira {

// What every purchase of the plan invests, in 元.
inline constexpr double plan_instalment = 100;

struct PlanResult {
    std::int32_t purchases = 0;
    double invested = 0;                   // 元
    double value = 0;                      // 元, on the period's last day
    std::optional<double> return_percent;  // (value - invested) / invested; none without purchases
    std::optional<double> annual_percent;  // XIRR, actual/365; none when every purchase falls
                                           // on the last day
};

// The value of one unit on each of `days` (in day order): 1 on the first, then times
// (1 + change / 100) on each later day; a day whose change is unknown keeps the value.
std::vector<double> value_index(std::span<const PeriodDay> days);

// The plan buying on `weekday` (0 Monday ... 4 Friday) of every week from the one of the first
// day to the one of the last, weeks starting on Monday. A planned day before the first day buys
// nothing; one without a record buys on the next day that has one, and none after the last day.
// `index` is value_index(days). Linear in the days.
PlanResult weekly_plan(std::span<const PeriodDay> days, std::span<const double> index, int weekday);

}  // namespace tovmira
