/*
 * Checks the day and change rules against known dates and edge values: how a change rounds into
 * rise or fall, where Beijing midnight falls, weekdays compared with the date library's
 * weekday_of, reading change text, and keeping the first record of each repeated day.
 */
#include "history/day_record.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/dates.h"

namespace tovmira {
namespace {

// The day number of a date written as text, so that results are compared with dates rather than
// serial numbers.
std::int32_t day(const char* date) {
    return day_of_date(text_to_date(date));
}

// Two-decimal rounding decides the flags: 0.005 times 100 is 0.5, which rounds away from zero to 1
// and rises, while 0.0049 gives 0.49 and rounds to 0; NaN rounds to NaN and compares false both
// ways.
TEST(RecordOfChange, RisesAndFallsByTheChangeRoundedToTwoDecimals) {
    struct Case {
        double change;
        bool rise, fall;
    } cases[] = {
        {1.35, true, false},          {-1.35, false, true},   {0.0, false, false},
        {0.004, false, false},        {-0.004, false, false}, {0.0049, false, false},
        {-0.0049, false, false},      {0.005, true, false},   {-0.005, false, true},
        {0.01, true, false},          {1e300, true, false},   {-1e300, false, true},
        {std::nan(""), false, false},
    };
    for (const Case& c : cases) {
        DayRecord record = record_of_change(42, c.change);
        EXPECT_EQ(record.rise, c.rise) << c.change;
        EXPECT_EQ(record.fall, c.fall) << c.change;
        EXPECT_EQ(record.day, 42);
    }
}

TEST(DayOfBeijingMilliseconds, MidnightInBeijingIsTheDayItNames) {
    // 1446480000000 plus eight hours is exactly 16742 days of 86400000 ms; floor plus 25569 gives
    // the named day, and one millisecond less floors to the day before.
    EXPECT_EQ(day_of_beijing_milliseconds(1446480000000.0), day("2015-11-03"));
    EXPECT_EQ(day_of_beijing_milliseconds(1446480000000.0 - 1), day("2015-11-02"));
    EXPECT_EQ(day_of_beijing_milliseconds(1446480000000.0 + 86399999), day("2015-11-03"));
    EXPECT_EQ(day_of_beijing_milliseconds(-8 * 3600000.0), day("1970-01-01"));
    // 3e14 ms is about 3472222 days after 1970, beyond last_day once 25569 is added; -7e13 falls
    // below first_day the same way.
    for (double bad :
         {std::nan(""), double(INFINITY), double(-INFINITY), 1e300, -1e300, 3e14, -7e13})
        EXPECT_EQ(day_of_beijing_milliseconds(bad), no_day) << bad;
}

TEST(DayOfDate, WeekdaysAgreeWithTheDateLibraryAndUnreadableDatesHaveNoDay) {
    for (const char* date : {"2020-04-20", "2020-04-24", "2020-04-25", "1900-03-01", "1899-12-30",
                             "1850-06-15", "9999-12-31", "0100-01-02", "2024-02-29"}) {
        DateTime whole = text_to_date(date);
        ASSERT_NE(whole, null_date) << date;
        EXPECT_EQ(weekday_of_day(day_of_date(whole)), weekday_of(whole)) << date;
    }
    // An impossible calendar date gets no day, as null_date and NaN do.
    EXPECT_EQ(day_of_date(text_to_date("2020-02-30")), no_day);
    EXPECT_EQ(day_of_date(null_date), no_day);
    EXPECT_EQ(day_of_date(std::nan("")), no_day);
    // A time of day belongs to its day, also before 1899-12-30, where the day counts down and
    // the time still counts up.
    EXPECT_EQ(day_of_date(text_to_date("2020-04-24 23:59:59")), day("2020-04-24"));
    EXPECT_EQ(day_of_date(text_to_date("1008-08-20 08:08:29")), day("1008-08-20"));
    // trunc keeps -1.25 on day -1, where floor would give -2.
    EXPECT_EQ(day_of_date(-1.25), -1);
}

// from_chars parses "nan" and "inf", which are then refused as not finite; "1e999" overflows and
// reports an error; "+-1" is caught by the sign check before parsing.
TEST(ChangeOfText, ReadsTheServiceFiguresAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"-1.35", -1.35},        {"0.85", 0.85},        {"+0.85", 0.85},
        {"0.85%", 0.85},         {" 2.10 ", 2.1},       {"0.00", 0.0},
        {"", std::nullopt},      {"--", std::nullopt},  {"abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"+-1", std::nullopt},   {"-+1", std::nullopt}, {"%", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(change_of_text(c.text), c.value) << c.text;
}

// Days 5, 6, 5 change direction, so the set is used: the second 5 and the last 6 go, while both
// no_day records stay in their places.
TEST(DropRepeatedDays, KeepsTheFirstOfEachDayInOrder) {
    DayRecords records = {{.day = 5, .rise = true}, {.day = 6}, {.day = 5, .fall = true},
                          {.day = no_day},          {.day = 7}, {.day = no_day},
                          {.day = 6, .rise = true}};
    drop_repeated_days(records);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].day, 5);
    EXPECT_TRUE(records[0].rise);
    EXPECT_EQ(records[1].day, 6);
    EXPECT_FALSE(records[1].rise);
    EXPECT_EQ(records[2].day, no_day);
    EXPECT_EQ(records[3].day, 7);
    EXPECT_EQ(records[4].day, no_day);
}

}  // namespace
}  // namespace tovmira
