// Reports for the details windows' tests: two counted funds whose tables differ, one with years
// of history for the charts over time, and a money fund without details.
// window.show_report(testing::first_details_report());
#pragma once

#include <array>
#include <cstddef>

#include "analysis/fund_report.h"
#include "analysis/test_days.h"
#include "text/codepage.h"

namespace tovmira::testing {

// Two weeks of April 2020 from a fund's first day, Monday the 13th, with the given changes;
// six months from 2020-06-01 hold them all.
inline FundReport counted_details_report(const char* name, const std::array<double, 10>& changes) {
    History history;
    history.outcome = History::Outcome::counted;
    history.fund_name = utf8_to_gbk(name);
    const char* days[] = {"2020-04-13", "2020-04-14", "2020-04-15", "2020-04-16", "2020-04-17",
                          "2020-04-20", "2020-04-21", "2020-04-22", "2020-04-23", "2020-04-24"};
    for (std::size_t i = 0; i < changes.size(); ++i)
        history.records.push_back(record_of_change(test_day(days[i]), changes[i]));
    return fund_report(Text("000001"), history, Period::six_months, test_day("2020-06-01"));
}

inline FundReport first_details_report() {
    return counted_details_report("示例成长混合A",
                                  {0, 1.0, -0.5, 0.3, 2.0, -1.0, 0.5, 0.0, -0.2, 1.5});
}

inline FundReport second_details_report() {
    return counted_details_report("示例价值股票B",
                                  {0, -2.0, 1.5, 1.0, -0.4, 0.8, -0.6, 2.2, 0.1, -1.1});
}

// Every weekday from 2016-01-04 to 2020-06-01: changes that repeat every 13 days, with Monday
// rising more often in the first two years and Friday less often in the last two, so that the
// weekdays' trailing shares part and cross; a one-year period, so the period's start is marked.
inline FundReport long_details_report() {
    History history;
    history.outcome = History::Outcome::counted;
    history.fund_name = utf8_to_gbk("示例长期混合C");
    const double changes[13] = {0.8, -0.3, 1.2, -1.5, 0.1, 0.4, -0.6,
                                2.1, -0.9, 0.3, -0.2, 0.7, -1.1};
    const std::int32_t turn = test_day("2018-01-01");
    std::size_t next = 0;
    for (std::int32_t day = test_day("2016-01-04"); day <= test_day("2020-06-01"); ++day) {
        const int weekday = weekday_of_day(day);  // 1 Sunday ... 7 Saturday
        if (weekday == 1 || weekday == 7) continue;
        double change = changes[next++ % 13];
        if (weekday == 2 && day < turn) change += 0.5;
        if (weekday == 6 && day >= turn) change -= 0.5;
        history.records.push_back(record_of_change(day, change));
    }
    return fund_report(Text("000003"), history, Period::one_year, test_day("2020-06-01"));
}

// "货币基金没有涨跌可统计", no details.
inline FundReport money_fund_details_report() {
    History history;
    history.outcome = History::Outcome::money_fund;
    return fund_report(Text("000009"), history, Period::one_year, test_day("2020-06-01"));
}

}  // namespace tovmira::testing
