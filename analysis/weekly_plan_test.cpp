#include "analysis/weekly_plan.h"

#include <gtest/gtest.h>

#include <cmath>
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

std::vector<PeriodDay> days_of(const std::vector<Day>& list) {
    std::vector<PeriodDay> days;
    for (const Day& d : list)
        days.push_back(PeriodDay{.day = test_day(d.date), .change = d.change});
    return days;
}

// Two weeks of April 2020 with Wednesday the 22nd a holiday. The index by hand:
// Mon 20 1 | Tue 21 1.25 | Thu 23 1 | Fri 24 1.25 | Mon 27 1.25 | Tue 28 1 | Wed 29 1.25 | Thu
// 30 2.
const std::vector<Day> two_weeks = {
    {"2020-04-20", unknown}, {"2020-04-21", 25},  {"2020-04-23", -20}, {"2020-04-24", 25},
    {"2020-04-27", 0},       {"2020-04-28", -20}, {"2020-04-29", 25},  {"2020-04-30", 60},
};

TEST(ValueIndex, StepsOnEveryKnownChangeAfterTheFirstDay) {
    const std::vector<PeriodDay> days = days_of(
        {{"2020-04-20", 3}, {"2020-04-21", 10}, {"2020-04-22", unknown}, {"2020-04-23", -50}});
    EXPECT_EQ(value_index(days), (std::vector<double>{1, 1.1, 1.1, 0.55}));
}

// Each case worked by hand from the index above: units = 100 / index on the day bought, value =
// units * 2 on Thursday the 30th.
TEST(WeeklyPlan, BuysOnThePlannedDayOrTheNextDayWithARecord) {
    struct Case {
        const char* name;
        std::vector<Day> days;
        int weekday;
        int purchases;
        double value;
    } cases[] = {
        {"Monday: 100 + 80 units", two_weeks, 0, 2, 360},
        {"Tuesday: 80 + 100 units", two_weeks, 1, 2, 360},
        {"Wednesday: the holiday buys on Thursday, 100 + 80 units", two_weeks, 2, 2, 360},
        {"Thursday: 100 + 50 units, the last on the last day", two_weeks, 3, 2, 300},
        {"Friday: 80 units; May 1 is after the last day", two_weeks, 4, 1, 160},
        // The period starts on Wednesday the 22nd (index 1, then 1.25 on the 24th): Monday the
        // 20th is before it and buys nothing, not even on the 22nd.
        {"Monday before the first day",
         {{"2020-04-22", unknown}, {"2020-04-24", 25}, {"2020-04-27", 0}, {"2020-04-28", 60}},
         0,
         1,
         160},
        // A long holiday: the plans of Friday 24 January and Friday 31 January 2020 both buy on
        // Monday 3 February, at 0.5 after the Thursday's -50%.
        {"two planned days in one holiday",
         {{"2020-01-22", unknown}, {"2020-01-23", 0}, {"2020-02-03", -50}, {"2020-02-04", 0}},
         4,
         2,
         200},
        {"no days", {}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<PeriodDay> days = days_of(c.days);
        const PlanResult plan = weekly_plan(days, value_index(days), c.weekday);
        EXPECT_EQ(plan.purchases, c.purchases) << c.name;
        EXPECT_EQ(plan.invested, 100.0 * c.purchases) << c.name;
        EXPECT_NEAR(plan.value, c.value, 1e-9) << c.name;
        if (c.purchases == 0) {
            EXPECT_FALSE(plan.return_percent) << c.name;
            EXPECT_FALSE(plan.annual_percent) << c.name;
        } else {
            ASSERT_TRUE(plan.return_percent) << c.name;
            EXPECT_NEAR(*plan.return_percent, (c.value / (100.0 * c.purchases) - 1) * 100, 1e-9)
                << c.name;
        }
    }
}

// Where every purchase but those on the last day falls on one day, the annual rate has a closed
// form: what those purchases grew to, to the power 365 over the days they were held.
TEST(WeeklyPlan, AnnualisesTheReturnByTheDaysHeld) {
    const std::vector<PeriodDay> days = days_of(two_weeks);
    const std::vector<double> index = value_index(days);

    // Friday: 100 on the 24th is 160 on the 30th, six days later.
    const PlanResult friday = weekly_plan(days, index, 4);
    ASSERT_TRUE(friday.annual_percent);
    EXPECT_NEAR(*friday.annual_percent / ((std::pow(1.6, 365.0 / 6) - 1) * 100), 1, 1e-9);

    // Thursday: 100 on the 23rd is 200 on the 30th; the 100 bought on the 30th is worth 100.
    const PlanResult thursday = weekly_plan(days, index, 3);
    ASSERT_TRUE(thursday.annual_percent);
    EXPECT_NEAR(*thursday.annual_percent / ((std::pow(2.0, 365.0 / 7) - 1) * 100), 1, 1e-9);

    // A single purchase on the last day has no time to annualise over.
    const std::vector<PeriodDay> one_week =
        days_of({{"2020-04-20", unknown}, {"2020-04-21", 5}, {"2020-04-22", 5}});
    const PlanResult wednesday = weekly_plan(one_week, value_index(one_week), 2);
    EXPECT_EQ(wednesday.purchases, 1);
    EXPECT_EQ(wednesday.return_percent, 0.0);
    EXPECT_FALSE(wednesday.annual_percent);
}

}  // namespace
}  // namespace tovmira
