/*
 * Checks the report's number formats, its three sentences and its three outputs (aligned text,
 * tab-separated rows, JSON) against fixed expectations. The sentence tests build WeekdayTest and
 * WeekdayReport values by hand through small helpers. The format tests run fund_report over a
 * ten-day history and read the same report through report_tsv, report_text and report_json. The
 * last test feeds histories without records and checks that each output falls back to the status,
 * while the JSON keeps its keys with null values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/fund_report.h"
#include "analysis/report_json.h"
#include "analysis/report_numbers.h"
#include "analysis/report_sentences.h"
#include "analysis/report_text.h"
#include "analysis/test_days.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

// 53.846 rounds to 53.85. A negative value that rounds to zero loses its sign in fixed_text, and
// signed_percent_text adds no plus because the text is exactly 0.00.
TEST(ReportNumbers, WritesFiguresTheSameInEveryLocale) {
    EXPECT_EQ(percent_text(53.846), "53.85%");
    EXPECT_EQ(percent_text(std::nullopt), "--");
    EXPECT_EQ(signed_percent_text(0.04), "+0.04%");
    EXPECT_EQ(signed_percent_text(-1.2), "-1.20%");
    EXPECT_EQ(signed_percent_text(-0.001), "0.00%");  // no "-0.00"
    EXPECT_EQ(interval_text(Interval{47.2, 60.37}, false), "47.20% ~ 60.37%");
    EXPECT_EQ(interval_text(Interval{-0.1, 0.18}, true), "-0.10% ~ +0.18%");
    EXPECT_EQ(interval_text(std::nullopt, true), "--");
}

// Traced through p_value_text: 0.0496 reads 0.05 at two decimals and 0.050 at three, both on the
// wrong side, so four decimals are used. 0.0512 reads 0.05, which agrees with its not being
// significant. 0.0042 starts at three decimals because it is below 0.01.
TEST(ReportNumbers, WritesPValuesOnTheRightSideOfFivePercent) {
    struct Case {
        double p;
        const char* shown;
    } cases[] = {
        {0.5213, "= 0.52"},  {0.05, "= 0.05"},
        {0.0512, "= 0.05"},  {0.0496, "= 0.0496"},  // "0.05" would read as not significant
        {0.0449, "= 0.04"},  {0.0042, "= 0.004"},
        {0.0009, "< 0.001"}, {1.0, "= 1.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(p_value_text(c.p), c.shown) << c.p;
}

// Builds a test that ran with these figures; no_test keeps its default and is not read while a
// result exists.
WeekdayTest tested(double statistic, int df, double p) {
    return WeekdayTest{.result = TestResult{.statistic = statistic, .df = df, .p = p}};
}

// Builds a test that could not run, so the sentence shows the reason instead of figures.
WeekdayTest untested(NoTest reason) {
    return WeekdayTest{.result = std::nullopt, .no_test = reason};
}

// The statistic keeps one decimal (12.44 → 12.4, 2.06 → 2.1) and the p-value follows p_value_text,
// so 0.0144 shows as 0.01; significance is decided on the unrounded p.
TEST(ReportSentences, SayWhetherTheWeekdaysDiffer) {
    EXPECT_EQ(rise_fall_sentence(tested(3.2, 4, 0.52)),
              "涨跌比例在星期之间的差别不显著（χ² = 3.2，p = 0.52），可能只是随机波动");
    EXPECT_EQ(rise_fall_sentence(tested(12.44, 4, 0.0144)),
              "涨跌比例在星期之间的差别显著（χ² = 12.4，p = 0.01），不太可能只是随机波动");
    EXPECT_EQ(change_sentence(tested(2.06, 4, 0.7249)),
              "涨跌幅在星期之间的差别不显著（H = 2.1，p = 0.72），可能只是随机波动");
    EXPECT_EQ(rise_fall_sentence(untested(NoTest::no_rise_or_no_fall)),
              "涨跌比例在星期之间的差别无法检验：期间没有上涨日或没有下跌日");
    EXPECT_EQ(change_sentence(untested(NoTest::fewer_than_two_weekdays)),
              "涨跌幅在星期之间的差别无法检验：不到两个星期几有可比的交易日");
    EXPECT_EQ(change_sentence(untested(NoTest::all_changes_equal)),
              "涨跌幅在星期之间的差别无法检验：每天的涨跌幅都相同");
}

// Sets only the plan returns of the first returns.size() weekdays; the rest keep their default
// return, which the empty case relies on being absent.
WeekdayReport with_returns(std::vector<std::optional<double>> returns) {
    WeekdayReport report;
    for (std::size_t weekday = 0; weekday < returns.size(); ++weekday)
        report.weekdays[weekday].plan.return_percent = returns[weekday];
    return report;
}

TEST(ReportSentences, NameTheBestAndTheWorstPlan) {
    struct Case {
        std::vector<std::optional<double>> returns;
        const char* sentence;
    } cases[] = {
        {{3.10, 3.25, 3.52, 3.10, 3.20}, "每周定投：周三最好，收益率比最差的周一高 0.42 个百分点"},
        {{-1.0, -2.5, -0.5, -3.0, -2.0}, "每周定投：周三最好，收益率比最差的周四高 2.50 个百分点"},
        {{1.0, 1.0, 1.0, 1.001, 1.0}, "每周定投：各星期几的收益率没有差别"},
        {{std::nullopt, std::nullopt, 5.0}, "每周定投：只有周三买入过"},
        {{}, "每周定投：期间没有买入"},
    };
    for (const Case& c : cases) EXPECT_EQ(plan_sentence(with_returns(c.returns)), c.sentence);
}

// Two weeks of April 2020 with the fund's first day on Monday the 13th; six months from
// 2020-06-01 hold them all.
History counted_history() {
    History history;
    history.outcome = History::Outcome::counted;
    // The name is stored in GBK; the reports give it back in UTF-8, as the expectations below
    // show.
    history.fund_name = utf8_to_gbk("示例成长混合A");
    // Ten trading days, two for each weekday: both Tuesdays and both Fridays rise, and Monday
    // holds the first day's 0 and a -1.0 fall.
    const std::pair<const char*, double> days[] = {
        {"2020-04-13", 0},    {"2020-04-14", 1.0},  {"2020-04-15", -0.5}, {"2020-04-16", 0.3},
        {"2020-04-17", 2.0},  {"2020-04-20", -1.0}, {"2020-04-21", 0.5},  {"2020-04-22", 0.0},
        {"2020-04-23", -0.2}, {"2020-04-24", 1.5},
    };
    for (const auto& [date, change] : days)
        history.records.push_back(record_of_change(test_day(date), change));
    return history;
}

// Six months back from 2020-06-01 covers every record, so the status counts all 10.
TEST(ReportFormats, CarryTheTableAndTheSentences) {
    const FundReport report =
        fund_report(Text("000001"), counted_history(), Period::six_months, test_day("2020-06-01"));
    ASSERT_TRUE(report.details);
    EXPECT_EQ(report.status, "示例成长混合A：近6月 共 10 条净值记录");
    EXPECT_EQ(report.labels[0], "0%");  // Monday: the first day and a fall
    EXPECT_EQ(report.labels[5], "100%");
    EXPECT_EQ(report.labels[1], "100%");  // Tuesday: two rises

    // TSV: the header and five rows of eleven cells, then the three sentences.
    const std::string tsv = report_tsv(report);
    std::istringstream lines(tsv);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // One header, five weekday rows and three sentences; the TSV puts no empty lines between its
    // blocks, unlike the text form.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(
        rows[0],
        "星期\t交易日\t涨\t跌\t平\t上涨比例\t上涨比例区间\t平均涨跌\t平均涨跌区间\t定投收益率\t"
        "定投年化");
    // Row 2 is Tuesday. 周二 takes six UTF-8 bytes, so the tab found from byte 20 is the one at byte
    // 22 that closes the rise-share cell.
    EXPECT_EQ(rows[2].substr(0, rows[2].find("\t", 20)), "周二\t2\t2\t0\t0\t100.00%");
    // Eleven cells per row mean ten tabs, in the header and in all five weekday rows.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(std::count(rows[row].begin(), rows[row].end(), '\t'), 10) << rows[row];
    const std::array<std::string, 3> sentences = report_sentences(*report.details);
    EXPECT_EQ(rows[6], sentences[0]);
    EXPECT_EQ(rows[7], sentences[1]);
    EXPECT_EQ(rows[8], sentences[2]);

    // Text: the code and status, the aligned table, the same sentences.
    const std::string text = report_text(report);
    EXPECT_EQ(text.substr(0, text.find('\n')), "000001  示例成长混合A：近6月 共 10 条净值记录");
    // 周二 and the header 星期 are both four columns wide, so the name gets no padding and the
    // two-space gap follows it directly.
    EXPECT_NE(text.find("\n周二  "), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + sentences[2] + "\n"), std::string::npos) << text;
}

// The name comes back in UTF-8 although the history holds GBK, the period appears as its short key
// and weekdays are numbered from 1.
TEST(ReportFormats, WriteTheJsonObjectScriptsRead) {
    const FundReport report =
        fund_report(Text("000001"), counted_history(), Period::six_months, test_day("2020-06-01"));
    const nlohmann::json json = nlohmann::json::parse(report_json(report));
    EXPECT_EQ(json["code"], "000001");
    EXPECT_EQ(json["name"], "示例成长混合A");
    EXPECT_EQ(json["period"], "6m");
    EXPECT_EQ(json["status"], report.status);
    ASSERT_EQ(json["labels"].size(), 10u);
    EXPECT_EQ(json["labels"][5], "100%");
    ASSERT_EQ(json["weekdays"].size(), 5u);
    const nlohmann::json& monday = json["weekdays"][0];
    EXPECT_EQ(monday["weekday"], 1);
    // Monday's two days are the flat first day and the -1.0 fall, so its rise share is 0 of one
    // moving day.
    EXPECT_EQ(monday["days"], 2);
    EXPECT_EQ(monday["flat"], 1);
    EXPECT_EQ(monday["rise_share"], 0.0);
    EXPECT_EQ(monday["mean_change"], -1.0);            // the first day's 0 counts in no mean
    EXPECT_TRUE(monday["mean_change_low"].is_null());  // one known change: no interval
    EXPECT_EQ(monday["plan_buys"], 2);
    // Two weekly buys costing 200 in all.
    EXPECT_EQ(monday["plan_invested"], 200.0);
    const nlohmann::json& friday = json["weekdays"][4];
    // Friday's two rises give 100%, and its interval reaches 100 as well.
    EXPECT_EQ(friday["rise_share"], 100.0);
    EXPECT_EQ(friday["rise_share_high"], 100.0);
    EXPECT_EQ(friday["plan_buys"], 2);  // the second on the last day
    EXPECT_TRUE(friday["plan_annual"].is_number());
    // Wednesday's two known changes, -0.5 and 0.0, are enough for an interval, whereas Monday's
    // single known change is not.
    EXPECT_TRUE(json["weekdays"][2]["mean_change_low"].is_number());
    // Five weekdays give four degrees of freedom in both tests.
    EXPECT_EQ(json["rise_fall_test"]["df"], 4);
    EXPECT_EQ(json["change_test"]["df"], 4);
}

TEST(ReportFormats, ShowOnlyTheStatusWithoutAHistory) {
    struct Case {
        History::Outcome outcome;
        const char* status;
    } cases[] = {
        {History::Outcome::money_fund, "货币基金没有涨跌可统计"},
        {History::Outcome::not_found, "没有找到该基金的净值记录"},
        {History::Outcome::failed, "查询失败：404 Not Found"},
    };
    for (const Case& c : cases) {
        // The failure text is set in each case but shows only in the failed status.
        History history;
        history.outcome = c.outcome;
        history.failure = Text("404 Not Found");
        const FundReport report =
            fund_report(Text("000009"), history, Period::one_year, test_day("2020-06-01"));
        EXPECT_FALSE(report.details);
        EXPECT_EQ(report.status, c.status);
        // Without details the text keeps the code in front of the status, while the TSV has the
        // status alone.
        EXPECT_EQ(report_text(report), std::string("000009  ") + c.status + "\n");
        EXPECT_EQ(report_tsv(report), std::string(c.status) + "\n");
        const nlohmann::json json = nlohmann::json::parse(report_json(report));
        EXPECT_EQ(json["period"], "1y");
        // Labels still exist without details and read --, while the weekday and test keys stay
        // present as nulls.
        EXPECT_EQ(json["labels"][0], "--");
        EXPECT_TRUE(json["weekdays"].is_null());
        EXPECT_TRUE(json["rise_fall_test"].is_null());
        EXPECT_TRUE(json["change_test"].is_null());
    }
}

}  // namespace
}  // namespace tovmira
