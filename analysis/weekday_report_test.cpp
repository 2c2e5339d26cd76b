#include "analysis/weekday_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/test_days.h"

namespace tovmira {
namespace {

const double unknown = std::numeric_limits<double>::quiet_NaN();

struct Day {
    const char* date;
    double change;
};

// Records as a source yields them, each a rise or fall by the one rule.
DayRecords records_of(const std::vector<Day>& list) {
    DayRecords records;
    for (const Day& d : list) records.push_back(record_of_change(test_day(d.date), d.change));
    return records;
}

// Three weeks of April 2020, oldest first, as the one-file history gives them: its first record
// carries a change of 0 that is no change at all.
const std::vector<Day> three_weeks = {
    {"2020-04-06", 0},    {"2020-04-07", 1.0},  {"2020-04-08", -0.5}, {"2020-04-09", 0.004},
    {"2020-04-10", -2.0}, {"2020-04-13", 2.0},  {"2020-04-14", -1.0}, {"2020-04-15", 0.5},
    {"2020-04-16", 1.5},  {"2020-04-17", -1.0}, {"2020-04-18", 3.0},  // a Saturday record
    {"2020-04-20", 4.0},  {"2020-04-21", 0.0},  {"2020-04-22", 1.0},  {"2020-04-23", unknown},
    {"2020-04-24", -3.0},
};
const std::int32_t query_day = test_day("2020-04-25");

TEST(WeekdayReport, CountsTheLabelsDaysAndLeavesTheOldestRecordOutOfTheMeans) {
    const WeekdayReport report =
        weekday_report(records_of(three_weeks), Period::since_inception, query_day);
    const WeekdayFigures& monday = report.weekdays[0];
    EXPECT_EQ(monday.days, 3);
    EXPECT_EQ(monday.rises, 2);
    EXPECT_EQ(monday.falls, 0);
    EXPECT_EQ(monday.flat, 1);  // the oldest record
    EXPECT_EQ(monday.mean_change.count, 2);
    EXPECT_EQ(monday.mean_change.mean, 3.0);  // (2 + 4) / 2, the oldest's 0 left out
    EXPECT_EQ(monday.rise_share, 100.0);

    const WeekdayFigures& thursday = report.weekdays[3];
    EXPECT_EQ(thursday.days, 3);
    EXPECT_EQ(thursday.rises, 1);
    EXPECT_EQ(thursday.flat, 2);  // 0.004 shows as 0.00; the 23rd's change is unknown
    EXPECT_EQ(thursday.mean_change.count, 2);
    EXPECT_DOUBLE_EQ(*thursday.mean_change.mean, (0.004 + 1.5) / 2);

    // The Friday shares: 0 rises of 3 moves.
    const WeekdayFigures& friday = report.weekdays[4];
    EXPECT_EQ(friday.rise_share, 0.0);
    ASSERT_TRUE(friday.rise_share_interval);
    EXPECT_EQ(friday.rise_share_interval->low, 0.0);

    // The labels' own count of the same days.
    for (int weekday = 0; weekday < 5; ++weekday) {
        const WeekdayFigures& figures = report.weekdays[static_cast<std::size_t>(weekday)];
        EXPECT_EQ(figures.rises, rises_of(report.count.tally, weekday));
        EXPECT_EQ(figures.falls, falls_of(report.count.tally, weekday));
        EXPECT_EQ(figures.days, figures.rises + figures.falls + figures.flat);
    }
    EXPECT_EQ(report.count.records, 16);
}

TEST(WeekdayReport, IsTheSameWhicheverOrderTheSourceGives) {
    DayRecords newest_first = records_of(three_weeks);
    std::ranges::reverse(newest_first);
    // The pages of 20 write nothing for the oldest day's change.
    newest_first.back().change = unknown;
    const WeekdayReport a =
        weekday_report(records_of(three_weeks), Period::since_inception, query_day);
    const WeekdayReport b = weekday_report(newest_first, Period::since_inception, query_day);
    for (std::size_t weekday = 0; weekday < 5; ++weekday) {
        EXPECT_EQ(a.weekdays[weekday].mean_change.mean, b.weekdays[weekday].mean_change.mean);
        EXPECT_EQ(a.weekdays[weekday].plan.value, b.weekdays[weekday].plan.value);
        EXPECT_EQ(a.weekdays[weekday].plan.annual_percent, b.weekdays[weekday].plan.annual_percent);
    }
    EXPECT_EQ(a.change_test.result->statistic, b.change_test.result->statistic);
}

// Six months back from 2020-10-15 is 2020-04-15, a Wednesday: the days before it count nowhere,
// and the index starts on the 15th. The Monday plan buys once, on the 20th; after it the value
// moves with the 22nd (+1%) and the 24th (-3%).
TEST(WeekdayReport, TakesOnlyThePeriodsDays) {
    const WeekdayReport report =
        weekday_report(records_of(three_weeks), Period::six_months, test_day("2020-10-15"));
    EXPECT_EQ(report.count.records, 9);
    EXPECT_EQ(report.weekdays[0].days, 1);
    EXPECT_EQ(report.weekdays[0].mean_change.mean, 4.0);
    EXPECT_EQ(report.weekdays[2].days, 2);
    EXPECT_EQ(report.weekdays[2].mean_change.mean, 0.75);  // (0.5 + 1) / 2: the 15th counts
    const PlanResult& monday = report.weekdays[0].plan;
    EXPECT_EQ(monday.purchases, 1);  // the 13th is before the period
    EXPECT_NEAR(monday.value, 100 * 1.01 * 0.97, 1e-9);
}

TEST(WeekdayReport, SaysWhyThereIsNoTestAtTheEdges) {
    struct Case {
        const char* name;
        std::vector<Day> days;
        Period period;
        NoTest rise_fall, change;
    } cases[] = {
        {"Mondays only",
         {{"2020-04-06", 0}, {"2020-04-13", 1}, {"2020-04-20", -1}, {"2020-04-27", 2}},
         Period::since_inception,
         NoTest::fewer_than_two_weekdays,
         NoTest::fewer_than_two_weekdays},
        {"no days in the period", three_weeks, Period::six_months, NoTest::fewer_than_two_weekdays,
         NoTest::fewer_than_two_weekdays},
        {"every change zero",
         {{"2020-04-06", 0},
          {"2020-04-07", 0},
          {"2020-04-08", 0},
          {"2020-04-09", 0},
          {"2020-04-13", 0}},
         Period::since_inception,
         NoTest::no_rise_or_no_fall,
         NoTest::all_changes_equal},
    };
    for (const Case& c : cases) {
        // Six months back from 2021-06-01 holds none of these days.
        const WeekdayReport report =
            weekday_report(records_of(c.days), c.period, test_day("2021-06-01"));
        EXPECT_FALSE(report.rise_fall_test.result) << c.name;
        EXPECT_EQ(report.rise_fall_test.no_test, c.rise_fall) << c.name;
        EXPECT_FALSE(report.change_test.result) << c.name;
        EXPECT_EQ(report.change_test.no_test, c.change) << c.name;
    }
}

TEST(WeekdayReport, HasNoFiguresForAPeriodWithoutDays) {
    const WeekdayReport report =
        weekday_report(records_of(three_weeks), Period::six_months, test_day("2021-06-01"));
    for (const WeekdayFigures& figures : report.weekdays) {
        EXPECT_EQ(figures.days, 0);
        EXPECT_FALSE(figures.rise_share);
        EXPECT_FALSE(figures.mean_change.mean);
        EXPECT_EQ(figures.plan.purchases, 0);
        EXPECT_FALSE(figures.plan.return_percent);
    }
}

TEST(WeekdayReport, KeepsAFlatFundFlat) {
    const WeekdayReport report = weekday_report(records_of({{"2020-04-06", 0},
                                                            {"2020-04-07", 0},
                                                            {"2020-04-08", 0},
                                                            {"2020-04-13", 0},
                                                            {"2020-04-14", 0},
                                                            {"2020-04-15", 0}}),
                                                Period::since_inception, query_day);
    const WeekdayFigures& tuesday = report.weekdays[1];
    EXPECT_EQ(tuesday.flat, 2);
    EXPECT_FALSE(tuesday.rise_share);
    EXPECT_EQ(tuesday.mean_change.mean, 0.0);
    EXPECT_EQ(tuesday.plan.value, 200.0);
    EXPECT_EQ(tuesday.plan.return_percent, 0.0);
    EXPECT_NEAR(*tuesday.plan.annual_percent, 0.0, 1e-9);
}

}  // namespace
}  // namespace tovmira
