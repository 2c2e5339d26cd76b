#include "analysis/chart_axes.h"

#include <gtest/gtest.h>

#include "analysis/test_days.h"

namespace tovmira {
namespace {

TEST(ValueAxis, HoldsTheRangeBetweenRoundTicks) {
    struct Case {
        double low, high;
        int intervals;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {0, 62, 5, {0, 20, 40, 60, 80}},
        {0, 85.8, 5, {0, 20, 40, 60, 80, 100}},
        {0, 100, 5, {0, 20, 40, 60, 80, 100}},
        {42.5, 61, 4, {40, 45, 50, 55, 60, 65}},
        {40, 60, 4, {40, 45, 50, 55, 60}},
        {0, 3, 5, {0, 1, 2, 3}},                  // never finer than 1%
        {50, 50, 4, {50, 51}},                    // one value: widened upward
        {61, 42.5, 4, {40, 45, 50, 55, 60, 65}},  // ends given the wrong way round
    };
    for (const Case& c : cases) {
        const ValueAxis axis = value_axis(c.low, c.high, c.intervals);
        EXPECT_EQ(axis.ticks, c.ticks) << c.low << " " << c.high;
        EXPECT_EQ(axis.low, c.ticks.front());
        EXPECT_EQ(axis.high, c.ticks.back());
    }
}

TEST(DateTicks, FallOnMonthOrYearStartsThatFitTheWidth) {
    const std::int32_t first = test_day("2015-03-10");
    const std::int32_t last = test_day("2020-04-24");
    // Narrow: whole years, labelled by the year, on 1 January.
    const std::vector<DateTick> years = date_ticks(first, last, 300, 12);
    ASSERT_EQ(years.size(), 5u);
    EXPECT_EQ(years[0].day, test_day("2016-01-01"));
    EXPECT_EQ(years[0].label, "2016");
    EXPECT_EQ(years[4].day, test_day("2020-01-01"));
    // Wide: every six months.
    const std::vector<DateTick> halves = date_ticks(first, last, 1000, 12);
    ASSERT_EQ(halves.size(), 10u);
    EXPECT_EQ(halves[0].day, test_day("2015-07-01"));
    EXPECT_EQ(halves[0].label, "2015-07");
    EXPECT_EQ(halves[1].label, "2016-01");
    // A fortnight holds one month start, or none.
    const std::vector<DateTick> one =
        date_ticks(test_day("2020-04-24"), test_day("2020-05-08"), 300, 12);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].label, "2020-05");
    EXPECT_TRUE(date_ticks(test_day("2020-04-02"), test_day("2020-04-24"), 300, 12).empty());
    // A very long span in a small width still gives few ticks.
    EXPECT_LE(date_ticks(test_day("1900-01-01"), test_day("2020-01-01"), 100, 12).size(), 3u);
}

TEST(DateText, WritesTheCalendarDate) {
    EXPECT_EQ(date_text(test_day("2020-04-24")), "2020-04-24");
    EXPECT_EQ(date_text(test_day("1999-12-31")), "1999-12-31");
    EXPECT_EQ(date_text(test_day("2016-02-29")), "2016-02-29");
}

}  // namespace
}  // namespace tovmira
