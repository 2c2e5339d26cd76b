/*
 * Checks how read_trend_file_script turns the service's script into a TrendFile and how
 * fund_name_text makes a fund's name. Most cases wrap a series statement with script(), which sets
 * other statements around it, so the array must be found by its exact name. Record cases open with
 * first_day because the reader blanks the oldest record's change, leaving the record under test
 * second.
 */
#include "history/trend_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "text/codepage.h"
#include "text/dates.h"

namespace tovmira {
namespace {

// A date as the day number the records carry, so that expectations are written as dates, not
// millisecond stamps.
std::int32_t day(const char* date) {
    return day_of_date(text_to_date(date));
}

// The script with `series` as the statement after the fund's name.
std::string script(std::string series, std::string name = "中欧时代先锋股票A") {
    return "/*2021-07-23 16:46:38*/var ishb = false;var fS_name = \"" + name +
           "\";var fS_code = \"001938\";" + series + "var Data_ACWorthTrend = [[1,null]];";
}

// Four days, each 86400000 ms after the last; the third holds a dividend note in unitMoney, which
// does not stop its change from counting as a fall.
TEST(ReadTrendFile, ReadsNameAndEveryDayOldestFirst) {
    TrendFile file = read_trend_file_script(script(
        "/*单位净值走势 equityReturn-净值回报 unitMoney-每份派送金*/var Data_netWorthTrend = "
        "[{\"x\":1446480000000,\"y\":1.0,\"equityReturn\":0,\"unitMoney\":\"\"},"
        "{\"x\":1446566400000,\"y\":1.01,\"equityReturn\":1.0,\"unitMoney\":\"\"},"
        "{\"x\":1446652800000,\"y\":1.0,\"equityReturn\":-0.9901,\"unitMoney\":\"分红：每份派现金0."
        "08元\"},"
        "{\"x\":1446739200000,\"y\":1.0,\"equityReturn\":0.004,\"unitMoney\":\"\"}];"));
    EXPECT_EQ(file.kind, TrendFile::Kind::history);
    EXPECT_EQ(gbk_to_utf8(file.fund_name), "中欧时代先锋股票A");
    ASSERT_EQ(file.records.size(), 4u);
    // The stamps are not whole UTC days: 1446480000000 ms is 16:00 UTC on 2015-11-02, and the
    // expected day is 2015-11-03, the date eight hours later; three steps of 86400000 ms reach
    // 2015-11-06.
    EXPECT_EQ(file.records[0].day, day("2015-11-03"));
    EXPECT_EQ(file.records[3].day, day("2015-11-06"));
    // The fund's first day: the file's 0 is no change, and no mean counts it.
    EXPECT_FALSE(file.records[0].rise || file.records[0].fall);
    // The reset leaves the change NaN, not the file's 0, so it can enter no mean.
    EXPECT_TRUE(std::isnan(file.records[0].change));
    EXPECT_TRUE(file.records[1].rise);
    EXPECT_TRUE(file.records[2].fall);
    EXPECT_DOUBLE_EQ(file.records[2].change, -0.9901);
    EXPECT_FALSE(file.records[3].rise || file.records[3].fall);  // 0.004 shows as 0.00
}

// The fund's first day, before each case's record.
constexpr std::string_view first_day = R"({"x":1446393600000,"equityReturn":0},)";

// Whatever shape a record takes, it is read by name, and what cannot be read counts nowhere.
TEST(ReadTrendFile, ReadsFieldsByNameAndTakesAnyShapeWithoutCountingTheUnreadable) {
    // Each case gives the second record, the day it must read as and whether it must count as a
    // rise or a fall.
    struct Case {
        const char* name;
        const char* record;
        std::int32_t day;
        bool rise, fall;
    } cases[] = {
        {"fields in another order", R"({"equityReturn":1.5,"unitMoney":"","x":1446480000000})",
         day("2015-11-03"), true, false},
        {"numbers as strings", R"({"x":"1446480000000","equityReturn":"-0.5"})", day("2015-11-03"),
         false, true},
        {"float milliseconds", R"({"x":1.44648e12,"equityReturn":2})", day("2015-11-03"), true,
         false},
        {"null change", R"({"x":1446480000000,"equityReturn":null})", day("2015-11-03"), false,
         false},
        {"empty change", R"({"x":1446480000000,"equityReturn":""})", day("2015-11-03"), false,
         false},
        {"missing change", R"({"x":1446480000000})", day("2015-11-03"), false, false},
        {"change as object", R"({"x":1446480000000,"equityReturn":{"v":1}})", day("2015-11-03"),
         false, false},
        {"null day", R"({"x":null,"equityReturn":1})", no_day, true, false},
        {"day as text", R"({"x":"2015-11-03","equityReturn":1})", no_day, true, false},
        {"day out of range", R"({"x":1e18,"equityReturn":1})", no_day, true, false},
        {"negative day out of range", R"({"x":-1e17,"equityReturn":1})", no_day, true, false},
        {"nested x ignored", R"({"extra":{"x":1446480000000},"equityReturn":1})", no_day, true,
         false},
        {"added fields", R"({"x":1446480000000,"y":1,"equityReturn":-3,"FHFCZ10":[1,{"a":null}]})",
         day("2015-11-03"), false, true},
    };
    for (const Case& c : cases) {
        TrendFile file = read_trend_file_script(
            script("var Data_netWorthTrend = [" + std::string(first_day) + c.record + "];"));
        // ASSERT, not EXPECT: when a case gives fewer records, the lines below would index past
        // the end.
        ASSERT_EQ(file.kind, TrendFile::Kind::history) << c.name;
        ASSERT_EQ(file.records.size(), 2u) << c.name;
        // A null, textual, nested or out-of-range x gives no_day, yet the record stays and its
        // change still counts; a number, even as a string or a float, becomes a day.
        EXPECT_EQ(file.records[1].day, c.day) << c.name;
        EXPECT_EQ(file.records[1].rise, c.rise) << c.name;
        EXPECT_EQ(file.records[1].fall, c.fall) << c.name;
    }
}

// Only a Data_millionCopiesIncome statement makes a money fund; an empty series alone, an error
// page or a broken array is unreadable, since a history needs at least one record.
TEST(ReadTrendFile, TellsMoneyFundsAndAnswersThatAreNoHistory) {
    struct Case {
        const char* name;
        std::string body;
        TrendFile::Kind kind;
    } cases[] = {
        {"money fund",
         script("var Data_millionCopiesIncome = [[1446480000000,0.65]];var "
                "Data_sevenDaysYearIncome = [];"),
         TrendFile::Kind::money_fund},
        {"money fund with an empty series",
         script("var Data_netWorthTrend = [];var Data_millionCopiesIncome = [[1,0.6]];"),
         TrendFile::Kind::money_fund},
        {"empty series", script("var Data_netWorthTrend = [];"), TrendFile::Kind::unreadable},
        {"html error page", "<html><body>404 页面不存在</body></html>",
         TrendFile::Kind::unreadable},
        {"empty", "", TrendFile::Kind::unreadable},
        {"array cut short",
         script("var Data_netWorthTrend = [{\"x\":1446480000000,\"equityReturn\":1},{\"x\":14"),
         TrendFile::Kind::unreadable},
        {"series is null", script("var Data_netWorthTrend = null;"), TrendFile::Kind::unreadable},
        {"series is an object", script("var Data_netWorthTrend = {\"x\":1};"),
         TrendFile::Kind::unreadable},
        {"not json", script("var Data_netWorthTrend = [{x:1446480000000}];"),
         TrendFile::Kind::unreadable},
        {"name only inside another name", script("var my_Data_netWorthTrend = [{\"x\":1}];"),
         TrendFile::Kind::unreadable},
        {"deep nesting", script("var Data_netWorthTrend = " + std::string(100000, '[')),
         TrendFile::Kind::unreadable},
    };
    for (const Case& c : cases) {
        TrendFile file = read_trend_file_script(c.body);
        EXPECT_EQ(file.kind, c.kind) << c.name;
        // No kind but history may carry records, even when a cut-short array parsed some before it
        // broke.
        if (c.kind != TrendFile::Kind::history) {
            EXPECT_TRUE(file.records.empty()) << c.name;
        }
    }
}

// 1446480000000 comes twice: the earlier record, a rise, is kept and the later fall dropped,
// leaving three records: first_day, that day and the next.
TEST(ReadTrendFile, CountsARepeatedDayOnce) {
    TrendFile file = read_trend_file_script(script(
        "var Data_netWorthTrend = [" + std::string(first_day) +
        "{\"x\":1446480000000,\"equityReturn\":1},"
        "{\"x\":1446480000000,\"equityReturn\":-1},{\"x\":1446566400000,\"equityReturn\":1}];"));
    ASSERT_EQ(file.records.size(), 3u);
    EXPECT_TRUE(file.records[1].rise);
}

TEST(FundNameText, ConvertsToGbkWithSubstitutesAndNeverBreaksTheLine) {
    EXPECT_EQ(gbk_to_utf8(fund_name_text("华夏现金增利货币A")), "华夏现金增利货币A");
    EXPECT_EQ(gbk_to_utf8(fund_name_text("基金\n名\t字")), "基金 名 字");
    // Characters GBK lacks and bytes that are no UTF-8 come out as substitutes of one byte.
    Text odd = fund_name_text(
        "A\xF0\x9F\x98\x80"
        "B\xFF");
    EXPECT_EQ(odd.front(), 'A');
    EXPECT_NE(odd.find('B'), Text::npos);
    // Every byte, substitutes included, is at least 0x20, so no name can break a line.
    for (char c : odd) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    // 300 one-byte characters give 64: the cut counts start bytes and stops at the 65th, so a
    // multi-byte character is never split.
    EXPECT_EQ(gbk_to_utf8(fund_name_text(std::string(300, 'x'))), std::string(64, 'x'));
    // A name from a script whose string escapes are JSON's.
    TrendFile file = read_trend_file_script(
        "var fS_name = \"\\u534e\\u590f \\\"A\\\"\";var Data_netWorthTrend = [{\"x\":1}];");
    EXPECT_EQ(gbk_to_utf8(file.fund_name), "华夏 \"A\"");
}

}  // namespace
}  // namespace tovmira
