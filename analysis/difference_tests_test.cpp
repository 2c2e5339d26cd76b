#include "analysis/difference_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tovmira {
namespace {

// Agresti, An Introduction to Categorical Data Analysis (2nd ed., 2007), section 2.4: party
// identification by gender, 2 x 3, with X^2 = 30.07, df = 2 (R's chisq.test example gives
// p = 2.954e-07). Here as three rows of two columns, as the weekdays' (rises, falls).
TEST(ChiSquareTest, MatchesAgrestisPartyIdentificationExample) {
    const RiseFall rows[] = {{762, 484}, {327, 239}, {468, 477}};
    const WeekdayTest test = chi_square_test(rows);
    ASSERT_TRUE(test.result);
    EXPECT_NEAR(test.result->statistic, 30.07, 0.005);
    EXPECT_EQ(test.result->df, 2);
    EXPECT_NEAR(test.result->p, 2.954e-07, 0.0005e-07);
}

// Worked by hand: (30, 10) against (10, 30) expects 20 in each cell, so X^2 = 4 * 10^2 / 20 = 20
// with df 1, whose upper tail is erfc(sqrt(20 / 2)). A weekday without a rise or fall is left
// out of the table and of df.
TEST(ChiSquareTest, LeavesOutEmptyRowsAndTakesTheUpperTail) {
    const RiseFall rows[] = {{30, 10}, {0, 0}, {10, 30}, {0, 0}, {0, 0}};
    const WeekdayTest test = chi_square_test(rows);
    ASSERT_TRUE(test.result);
    EXPECT_NEAR(test.result->statistic, 20.0, 1e-12);
    EXPECT_EQ(test.result->df, 1);
    EXPECT_NEAR(test.result->p / std::erfc(std::sqrt(10.0)), 1.0, 1e-9);

    // Equal shares everywhere: nothing to see.
    const RiseFall even[] = {{5, 5}, {10, 10}, {1, 1}};
    EXPECT_EQ(chi_square_test(even).result->p, 1.0);
}

TEST(ChiSquareTest, SaysWhyThereIsNoTest) {
    struct Case {
        std::vector<RiseFall> rows;
        NoTest reason;
    } cases[] = {
        {{{4, 3, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, NoTest::fewer_than_two_weekdays},
        {{}, NoTest::fewer_than_two_weekdays},
        {{{0, 0, 0}, {0, 0, 0}}, NoTest::fewer_than_two_weekdays},
        {{{3, 2, 0}, {0, 0, 4}}, NoTest::fewer_than_two_weekdays},  // one weekday moved
        {{{0, 0, 3}, {0, 0, 2}}, NoTest::no_rise_or_no_fall},
        {{{4, 0, 1}, {2, 0, 0}, {7, 0, 0}}, NoTest::no_rise_or_no_fall},
        {{{0, 1, 0}, {0, 9, 0}}, NoTest::no_rise_or_no_fall},
    };
    for (const Case& c : cases) {
        const WeekdayTest test = chi_square_test(c.rows);
        EXPECT_FALSE(test.result) << c.rows.size();
        EXPECT_EQ(test.no_test, c.reason) << c.rows.size();
    }
}

// Hollander and Wolfe (1973), p. 116, as in R's kruskal.test example: lung clearance of normal
// subjects, obstructive airway disease and asbestosis; Kruskal-Wallis chi-squared = 0.77143,
// df = 2, p-value = 0.68 (exp(-H / 2) for df 2).
TEST(KruskalWallisTest, MatchesHollanderAndWolfesExample) {
    const std::vector<double> groups[] = {
        {2.9, 3.0, 2.5, 2.6, 3.2}, {3.8, 2.7, 4.0, 2.4}, {2.8, 3.4, 3.7, 2.2, 2.0}};
    const WeekdayTest test = kruskal_wallis_test(groups);
    ASSERT_TRUE(test.result);
    EXPECT_NEAR(test.result->statistic, 0.77143, 0.000005);
    EXPECT_EQ(test.result->df, 2);
    EXPECT_NEAR(test.result->p, std::exp(-0.77143 / 2), 0.000005);
}

// Worked by hand, with ties: {0, 0, 1} against {1, 2, 2}. Mid-ranks 1.5 1.5 3.5 | 3.5 5.5 5.5, rank
// sums 6.5 and 14.5; H = 12 / 42 * (6.5^2 + 14.5^2) / 3 - 21 = 3.047619; three pairs of ties
// correct it by 1 - 3 * 6 / 210, giving 10/3, df 1, p = erfc(sqrt(5/3)) = 0.0679. Empty groups
// (weekdays without a known change) are left out.
TEST(KruskalWallisTest, CorrectsForTiesAndLeavesOutEmptyGroups) {
    const std::vector<double> groups[] = {{0, 0, 1}, {}, {1, 2, 2}, {}, {}};
    const WeekdayTest test = kruskal_wallis_test(groups);
    ASSERT_TRUE(test.result);
    EXPECT_NEAR(test.result->statistic, 10.0 / 3, 1e-12);
    EXPECT_EQ(test.result->df, 1);
    EXPECT_NEAR(test.result->p, std::erfc(std::sqrt(5.0 / 3)), 1e-9);
}

TEST(KruskalWallisTest, SaysWhyThereIsNoTest) {
    struct Case {
        std::vector<std::vector<double>> groups;
        NoTest reason;
    } cases[] = {
        {{{0.5, -1, 2}, {}, {}, {}, {}}, NoTest::fewer_than_two_weekdays},
        {{{}, {}, {}, {}, {}}, NoTest::fewer_than_two_weekdays},
        {{{0, 0}, {0}, {0, 0, 0}}, NoTest::all_changes_equal},
        {{{1.5}, {1.5}}, NoTest::all_changes_equal},
    };
    for (const Case& c : cases) {
        const WeekdayTest test = kruskal_wallis_test(c.groups);
        EXPECT_FALSE(test.result);
        EXPECT_EQ(test.no_test, c.reason);
    }
}

}  // namespace
}  // namespace tovmira
