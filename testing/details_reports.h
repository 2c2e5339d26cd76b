// Reports for the details windows' tests: two counted funds whose tables differ, and a money
// fund without details.   window.show_report(testing::first_details_report());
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

// "货币基金没有涨跌可统计", no details.
inline FundReport money_fund_details_report() {
    History history;
    history.outcome = History::Outcome::money_fund;
    return fund_report(Text("000009"), history, Period::one_year, test_day("2020-06-01"));
}

}  // namespace tovmira::testing
