#include "app/period.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "app/period_count.h"
#include "history/day_record.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

// Days since 1899-12-30 by the standard library's calendar, independent of the code under test.
std::int32_t day(const std::chrono::year_month_day& date) {
    using namespace std::chrono;
    return static_cast<std::int32_t>(
        (sys_days{date} - sys_days{year{1899} / December / 30}).count());
}

std::int32_t day(const char* date) {
    int y = 0;
    unsigned m = 0, d = 0;
    EXPECT_EQ(std::sscanf(date, "%d-%u-%u", &y, &m, &d), 3) << date;
    return day(std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d});
}

// The local calendar date now, from the C library's clock and time zone.
std::int32_t local_date_now() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    return day(std::chrono::year{local.tm_year + 1900} /
               std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
               std::chrono::day{static_cast<unsigned>(local.tm_mday)});
}

TEST(PeriodFirstDay, CountsBackCalendarMonthsAndClampsToTheMonthsEnd) {
    struct Case {
        const char* today;
        Period period;
        const char* first;
    } cases[] = {
        {"2025-05-10", Period::six_months, "2024-11-10"},
        {"2025-05-10", Period::one_year, "2024-05-10"},
        {"2025-05-10", Period::two_years, "2023-05-10"},
        {"2025-05-10", Period::three_years, "2022-05-10"},
        {"2025-05-10", Period::five_years, "2020-05-10"},
        {"2025-01-15", Period::six_months, "2024-07-15"},  // back over a new year
        {"2024-08-31", Period::six_months, "2024-02-29"},  // into a leap February
        {"2023-08-31", Period::six_months, "2023-02-28"},  // into a common February
        {"2025-03-31", Period::six_months, "2024-09-30"},  // into a 30-day month
        {"2024-12-31", Period::three_years, "2021-12-31"},
        {"2024-02-29", Period::one_year, "2023-02-28"},  // 29 February to a common year
        {"2024-02-29", Period::two_years, "2022-02-28"},
        {"2024-02-29", Period::five_years, "2019-02-28"},
        {"2028-02-29", Period::three_years, "2025-02-28"},
        {"2025-02-28", Period::one_year, "2024-02-28"},  // not the leap year's 29th
        {"2024-03-01", Period::one_year, "2023-03-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(period_first_day(c.period, day(c.today)), day(c.first))
            << c.today << " period " << static_cast<int>(c.period);
    EXPECT_EQ(period_first_day(Period::since_inception, day("2025-05-10")), no_day);
}

TEST(PeriodName, NamesEveryPeriodButSinceInception) {
    const char* expected[] = {"近6月", "近一年", "近两年", "近三年", "近五年", ""};
    for (int p = 0; p < period_count; ++p)
        EXPECT_EQ(gbk_to_utf8(period_name(static_cast<Period>(p))), expected[p]);
}

TEST(LocalToday, IsTheLocalDate) {
    std::int32_t before = local_date_now();
    std::int32_t today = local_today();
    std::int32_t after = local_date_now();
    EXPECT_TRUE(today == before || today == after) << today;
}

DayRecord record(const char* date, bool rise, bool fall, double change) {
    return DayRecord{.day = day(date), .rise = rise, .fall = fall, .change = change};
}

// Four weeks around a one-year boundary counted from Wednesday 2025-05-14: the period starts on
// Tuesday 2024-05-14.
TEST(CountPeriod, CountsTheDaysOnOrAfterThePeriodsFirstDay) {
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    const DayRecords records = {
        record("2025-05-12", true, false, 0.5),     // Monday
        record("2025-05-13", false, true, -1.0),    // Tuesday
        record("2024-05-18", true, false, 2.0),     // a Saturday: in the period, on no weekday
        record("2024-05-14", false, false, 0.0),    // the first day: in
        record("2024-05-13", true, false, 9.0),     // the day before: out
        DayRecord{},                                // no readable date: since inception only
        record("2024-05-20", true, true, unknown),  // a listing row marking both, change unknown
    };
    const std::int32_t query_day = day("2025-05-14");

    PeriodCount year = count_period(records, Period::one_year, query_day);
    EXPECT_EQ(year.period, Period::one_year);
    EXPECT_EQ(year.records, 5);
    EXPECT_EQ(year.tally.mon_rise, 1 + 1);
    EXPECT_EQ(year.tally.mon_fall, 1);
    EXPECT_EQ(year.tally.tue_rise, 0);
    EXPECT_EQ(year.tally.tue_fall, 1);
    EXPECT_EQ(year.weekdays[0].days, 2);
    EXPECT_EQ(year.weekdays[0].unchanged, 0);
    EXPECT_EQ(year.weekdays[0].changes_known, 1);
    EXPECT_EQ(year.weekdays[0].change_sum, 0.5);
    EXPECT_EQ(year.weekdays[1].days, 2);
    EXPECT_EQ(year.weekdays[1].unchanged, 1);
    EXPECT_EQ(year.weekdays[1].changes_known, 2);
    EXPECT_EQ(year.weekdays[1].change_sum, -1.0);

    PeriodCount all = count_period(records, Period::since_inception, query_day);
    EXPECT_EQ(all.records, 7);
    EXPECT_EQ(all.tally.mon_rise, 3);
    EXPECT_EQ(all.weekdays[0].change_sum, 9.5);

    // Six months back from a query on 2026-05-15 is 2025-11-15: none of these days.
    PeriodCount empty = count_period(records, Period::six_months, day("2026-05-15"));
    EXPECT_EQ(empty.records, 0);
    for (const WeekdayDays& days : empty.weekdays) EXPECT_EQ(days.days, 0);
}

}  // namespace
}  // namespace tovmira
