// A long generated history for the benchmarks of the details: weekdays back from a query day with
// the daily changes of a typical equity fund.   tovmira::History h = equity_history(10000, 43945);
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "history/day_record.h"
#include "history/read_history.h"

namespace tovmira::bench {

// `days` weekdays back from `query_day`, newest first as the pages of 20 give them, with daily
// changes of about 1.3% a day (a fixed seed) at four decimals.
inline History equity_history(int days, std::int32_t query_day) {
    History history;
    history.outcome = History::Outcome::counted;
    history.fund_name = "fund";
    std::mt19937 random(7);
    std::normal_distribution<double> change(0.03, 1.3);
    for (std::int32_t day = query_day; static_cast<int>(history.records.size()) < days; --day)
        if (weekday_of_day(day) != 1 && weekday_of_day(day) != 7)
            history.records.push_back(
                record_of_change(day, std::round(change(random) * 1e4) / 1e4));
    return history;
}

}  // namespace tovmira::bench
