/*
 * Tests whether weekdays differ: chi_square_test compares each weekday's rise and fall counts, and
 * kruskal_wallis_test compares the ranks of daily changes across weekday groups. Both first return
 * a NoTest reason when there is nothing to compare. Otherwise they pass their statistic and kept -
 * 1 degrees of freedom to tested, which takes the upper tail of Boost's chi-squared distribution
 * as p.
 */
#include "analysis/difference_tests.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cstddef>
#include <utility>

namespace tovmira {
namespace {

WeekdayTest no_test(NoTest reason) {
    return WeekdayTest{.result = std::nullopt, .no_test = reason};
}

WeekdayTest tested(double statistic, int df) {
    const boost::math::chi_squared distribution(df);
    // A statistic of 0 (or a hair below, from rounding) is no evidence at all.
    const double p =
        statistic <= 0 ? 1.0 : boost::math::cdf(boost::math::complement(distribution, statistic));
    return WeekdayTest{.result = TestResult{.statistic = statistic, .df = df, .p = p}};
}

}  // namespace

WeekdayTest chi_square_test(std::span<const RiseFall> rows) {
    double rises = 0;
    double falls = 0;
    int with_days = 0;
    int kept = 0;
    for (const RiseFall& row : rows) {
        rises += static_cast<double>(row.rises);
        falls += static_cast<double>(row.falls);
        if (row.rises + row.falls + row.flat > 0) ++with_days;
        if (row.rises + row.falls > 0) ++kept;
    }
    // The checks run in this order. A weekday with only flat days counts here but not in kept, and
    // all rises or all falls is caught before an expected count of zero would be divided by.
    if (with_days < 2) return no_test(NoTest::fewer_than_two_weekdays);
    if (rises == 0 || falls == 0) return no_test(NoTest::no_rise_or_no_fall);
    if (kept < 2) return no_test(NoTest::fewer_than_two_weekdays);
    const double total = rises + falls;
    double statistic = 0;
    for (const RiseFall& row : rows) {
        const double days = static_cast<double>(row.rises + row.falls);
        if (days == 0) continue;
        // Each weekday's expected counts share the overall rise rate. Rows (6, 4) and (4, 6)
        // expect 5 and 5 each, giving 4 × 1/5 = 0.8 on 1 degree of freedom.
        const double expected_rises = days * rises / total;
        const double expected_falls = days * falls / total;
        const double rise_gap = static_cast<double>(row.rises) - expected_rises;
        const double fall_gap = static_cast<double>(row.falls) - expected_falls;
        statistic += rise_gap * rise_gap / expected_rises + fall_gap * fall_gap / expected_falls;
    }
    return tested(statistic, kept - 1);
}

WeekdayTest kruskal_wallis_test(std::span<const std::vector<double>> groups) {
    std::vector<std::pair<double, std::size_t>> values;  // value and its group
    int kept = 0;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (groups[group].empty()) continue;
        ++kept;
        for (double value : groups[group]) values.emplace_back(value, group);
    }
    if (kept < 2) return no_test(NoTest::fewer_than_two_weekdays);
    std::ranges::sort(values);
    // values holds at least two entries here. Equal ends after the sort mean every change ties,
    // which would also make the tie correction's denominator zero.
    if (values.front().first == values.back().first) return no_test(NoTest::all_changes_equal);

    // Each run of equal values shares the mean of the ranks it spans (1-based).
    std::vector<double> rank_sums(groups.size(), 0.0);
    double tie_term = 0;  // the sum of t^3 - t over the runs of t equal values
    for (std::size_t start = 0; start < values.size();) {
        std::size_t end = start + 1;
        while (end < values.size() && values[end].first == values[start].first) ++end;
        const double run = static_cast<double>(end - start);
        // Positions start..end-1 hold the 1-based ranks start+1..end, so sorted 1, 2, 2, 3 gives
        // both 2s the rank (2 + 3) / 2 = 2.5.
        const double mid_rank = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2;
        for (std::size_t i = start; i < end; ++i) rank_sums[values[i].second] += mid_rank;
        tie_term += run * run * run - run;
        start = end;
    }
    const double n = static_cast<double>(values.size());
    double spread = 0;
    for (std::size_t group = 0; group < groups.size(); ++group)
        if (!groups[group].empty())
            spread +=
                rank_sums[group] * rank_sums[group] / static_cast<double>(groups[group].size());
    const double statistic =
        (12 / (n * (n + 1)) * spread - 3 * (n + 1)) / (1 - tie_term / (n * n * n - n));
    return tested(statistic, kept - 1);
}

}  // namespace tovmira
