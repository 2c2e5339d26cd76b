#include "analysis/intervals.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovmira {
namespace {

// Wilson score intervals (method 3, no continuity correction) from Newcombe, "Two-sided
// confidence intervals for the single proportion: comparison of seven methods", Statistics in
// Medicine 17 (1998) 857-872, Table II, given there to four decimals.
TEST(WilsonInterval, MatchesNewcombesPublishedTable) {
    struct Case {
        int successes, trials;
        double low, high;
    } cases[] = {
        {81, 263, 0.2553, 0.3662},
        {15, 148, 0.0624, 0.1605},
        {0, 20, 0.0000, 0.1611},
        {1, 29, 0.0061, 0.1718},
    };
    for (const Case& c : cases) {
        const std::optional<Interval> interval = wilson_interval(c.successes, c.trials);
        ASSERT_TRUE(interval) << c.successes << "/" << c.trials;
        EXPECT_NEAR(interval->low, c.low, 0.00005) << c.successes << "/" << c.trials;
        EXPECT_NEAR(interval->high, c.high, 0.00005) << c.successes << "/" << c.trials;
    }
}

TEST(WilsonInterval, StaysWithinZeroAndOneAndNeedsATrial) {
    // 0/20 mirrored: every trial a success ends at exactly 1.
    const std::optional<Interval> all = wilson_interval(20, 20);
    ASSERT_TRUE(all);
    EXPECT_NEAR(all->low, 1 - 0.1611, 0.00005);
    EXPECT_EQ(all->high, 1.0);
    EXPECT_EQ(wilson_interval(0, 20)->low, 0.0);
    EXPECT_FALSE(wilson_interval(0, 0));
}

// Student's sleep data (Cushny and Peebles, as in Student 1908): the ten extra hours of sleep
// of drug 2 over drug 1. R's t.test on them gives mean 1.58 and the 95% interval
// 0.7001142 .. 2.4598858.
TEST(MeanWithInterval, MatchesTheClassicPairedSleepExample) {
    const std::vector<double> differences = {1.2, 2.4, 1.3, 1.3, 0.0, 1.0, 1.8, 0.8, 4.6, 1.4};
    const MeanEstimate estimate = mean_with_interval(differences);
    EXPECT_EQ(estimate.count, 10);
    ASSERT_TRUE(estimate.mean);
    EXPECT_NEAR(*estimate.mean, 1.58, 1e-12);
    ASSERT_TRUE(estimate.interval);
    EXPECT_NEAR(estimate.interval->low, 0.7001142, 1e-6);
    EXPECT_NEAR(estimate.interval->high, 2.4598858, 1e-6);
}

// 1..5: mean 3, standard error sqrt(2.5 / 5); t(0.975, 4) = 2.776 in every printed t table.
TEST(MeanWithInterval, UsesTheTQuantileOfItsDegreesOfFreedom) {
    const std::vector<double> values = {1, 2, 3, 4, 5};
    const MeanEstimate estimate = mean_with_interval(values);
    ASSERT_TRUE(estimate.interval);
    EXPECT_NEAR(estimate.interval->high - 3, 2.776 * 0.70710678, 0.0005);
    EXPECT_NEAR(3 - estimate.interval->low, 2.776 * 0.70710678, 0.0005);
}

TEST(MeanWithInterval, NeedsTwoValuesForAnInterval) {
    const std::vector<double> none;
    EXPECT_FALSE(mean_with_interval(none).mean);
    const std::vector<double> one = {0.5};
    const MeanEstimate single = mean_with_interval(one);
    EXPECT_EQ(single.mean, 0.5);
    EXPECT_FALSE(single.interval);
    const std::vector<double> zeros = {0, 0, 0};  // no spread: the interval is the mean itself
    const MeanEstimate flat = mean_with_interval(zeros);
    ASSERT_TRUE(flat.interval);
    EXPECT_EQ(flat.interval->low, 0.0);
    EXPECT_EQ(flat.interval->high, 0.0);
}

}  // namespace
}  // namespace tovmira
