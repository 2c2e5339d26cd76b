/*
 * Replays a weekly purchase of plan_instalment over a period's days. value_index compounds the
 * daily changes into a unit value per day. weekly_plan steps through the planned weekdays week by
 * week and buys units at the index of the first day with a record on or after each planned day. It
 * then values the units at the index's last entry and annualises the dated cash flows through
 * xirr, so `index` must have one entry per day.
 */
#include "analysis/weekly_plan.h"

#include <cmath>
#include <cstddef>

#include "analysis/xirr.h"
#include "history/day_record.h"

namespace tovmira {
namespace {

// The Monday of the week of `day`.
std::int32_t monday_of(std::int32_t day) {
    // For example, a Wednesday is 4, so (4 + 5) % 7 = 2 and its Monday is two days earlier.
    const int from_monday = (weekday_of_day(day) + 5) % 7;  // 2 Monday ... 1 Sunday to 0 ... 6
    return day - from_monday;
}

}  // namespace

std::vector<double> value_index(std::span<const PeriodDay> days) {
    std::vector<double> index;
    index.reserve(days.size());
    double value = 1;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // The first day stays at 1 whatever its change, since that change moved the value before
        // the period began. For example, changes 3, 10, unknown, -50 give 1, 1.1, 1.1, 0.55.
        if (i > 0 && std::isfinite(days[i].change)) value *= 1 + days[i].change / 100;
        index.push_back(value);
    }
    return index;
}

PlanResult weekly_plan(std::span<const PeriodDay> days, std::span<const double> index,
                       int weekday) {
    PlanResult plan;
    if (days.empty()) return plan;
    const std::int32_t first = days.front().day;
    const std::int32_t last = days.back().day;

    double units = 0;
    std::vector<CashFlow> flows;
    std::size_t next = 0;  // the first day not before the planned day
    for (std::int32_t planned = monday_of(first) + weekday; planned <= monday_of(last) + 6;
         planned += 7) {
        if (planned < first) continue;
        while (next < days.size() && days[next].day < planned) ++next;
        // A planned day after the last record buys nothing, and every later one would fail the
        // same way.
        if (next == days.size()) break;
        ++plan.purchases;
        units += plan_instalment / index[next];
        flows.push_back(CashFlow{.day = days[next].day, .amount = -plan_instalment});
    }
    // With no purchase the return and the annual rate stay empty instead of dividing by a zero
    // investment.
    if (plan.purchases == 0) return plan;
    plan.invested = plan_instalment * plan.purchases;
    plan.value = units * index.back();
    plan.return_percent = (plan.value - plan.invested) / plan.invested * 100;
    // The final value is paid out on the last day. When every purchase also falls on that day,
    // xirr finds no span of time and the annual rate stays empty.
    flows.push_back(CashFlow{.day = last, .amount = plan.value});
    if (const std::optional<double> rate = xirr(flows)) plan.annual_percent = *rate * 100;
    return plan;
}

}  // namespace tovmira
