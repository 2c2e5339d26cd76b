// Whether the weekdays differ: Pearson's chi-square test on their rises and falls, and the
// Kruskal-Wallis test on their daily changes.   WeekdayTest test = chi_square_test(rows);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tovmira {

// Why a test was not made.
enum class NoTest {
    fewer_than_two_weekdays,  // fewer than two weekdays have anything to compare
    no_rise_or_no_fall,       // the table has no rise or no fall at all
    all_changes_equal,        // every daily change is the same
};

struct TestResult {
    double statistic = 0;
    int df = 0;
    double p = 1;  // the chi-square distribution's upper tail at the statistic
};

struct WeekdayTest {
    std::optional<TestResult> result;                  // nullopt: no test, for `no_test`
    NoTest no_test = NoTest::fewer_than_two_weekdays;  // read only without a result
};

// One weekday's row of the table, with its days that moved neither way.
struct RiseFall {
    std::int64_t rises = 0;
    std::int64_t falls = 0;
    std::int64_t flat = 0;
};

// Pearson's chi-square test of independence on the rows x (rises, falls) table, without
// continuity correction; rows with neither a rise nor a fall are left out, df = rows kept - 1.
// No test when fewer than two rows have a day, when no row has a rise or none a fall, or when
// fewer than two rows are kept.
WeekdayTest chi_square_test(std::span<const RiseFall> rows);

// The Kruskal-Wallis test on values in groups, with mid-ranks for ties and the tie correction;
// empty groups are left out, df = groups kept - 1, p from the chi-square distribution. The
// values are finite. No test when fewer than two groups have a value or every value is the same.
// O(n log n) in the number of values.
WeekdayTest kruskal_wallis_test(std::span<const std::vector<double>> groups);

}  // namespace tovmira
