/*
 * Checks details_content against report_table, report_tsv and report_sentences on a hand-built
 * report. It then checks the screen-reader names of chosen cells, and finally a report without
 * details. Monday gets every figure and Tuesday only flat days, so both full and missing cells are
 * covered.
 */
#include "analysis/details_content.h"

#include <gtest/gtest.h>

#include "analysis/report_sentences.h"
#include "analysis/report_text.h"

namespace tovmira {
namespace {

// A counted report with figures set by hand: Monday has every figure, Tuesday none but its days.
FundReport counted_report() {
    FundReport report;
    report.code = "000001";
    report.status = "示例成长混合A：近一年 共 243 条净值记录";
    WeekdayReport details;
    WeekdayFigures& monday = details.weekdays[0];
    monday.days = 50;
    monday.rises = 26;
    monday.falls = 23;
    monday.flat = 1;
    // 26 rises out of 26 + 23 counted days gives 53.06%; the flat day is left out.
    monday.rise_share = 53.06;
    monday.rise_share_interval = Interval{39.4, 66.3};
    monday.mean_change = {.count = 50, .mean = 0.04, .interval = Interval{-0.1, 0.18}};
    monday.plan.return_percent = 3.1;
    // Three flat days and no rises or falls give Tuesday days but no share.
    details.weekdays[1].days = 3;
    details.weekdays[1].flat = 3;
    details.rise_fall_test.result = TestResult{.statistic = 3.2, .df = 4, .p = 0.52};
    report.details = details;
    return report;
}

TEST(DetailsContent, ShowsTheReportsTableAndSentences) {
    const FundReport report = counted_report();
    const DetailsContent content = details_content(report);
    EXPECT_EQ(content.title, "Tovmira - 详细分析");
    EXPECT_EQ(content.status, report.status);
    EXPECT_EQ(content.copied_text, report_tsv(report));

    // The cells are report_table's, under its header; every column says what it holds.
    const std::array<ReportRow, 6> table = report_table(*report.details);
    // There are eleven columns and five weekday rows, whatever figures the report holds.
    ASSERT_EQ(content.columns.size(), 11u);
    ASSERT_EQ(content.rows.size(), 5u);
    for (std::size_t column = 0; column < 11; ++column) {
        EXPECT_EQ(content.columns[column].header, table[0][column]);
        EXPECT_FALSE(content.columns[column].description.empty()) << column;
    }
    EXPECT_EQ(content.columns[5].description, "上涨日在涨跌日中的比例");
    EXPECT_EQ(content.columns[10].header, "定投年化");
    // Every cell shows exactly report_table's text at the same column, one row lower, since the
    // table's row 0 is its header.
    for (std::size_t row = 0; row < 5; ++row) {
        ASSERT_EQ(content.rows[row].size(), 11u);
        for (std::size_t column = 0; column < 11; ++column)
            EXPECT_EQ(content.rows[row][column].text, table[row + 1][column]) << row << column;
    }
    const std::array<std::string, 3> sentences = report_sentences(*report.details);
    EXPECT_EQ(content.sentences, std::vector<std::string>(sentences.begin(), sentences.end()));
}

TEST(DetailsContent, NamesEveryCellForAScreenReader) {
    const DetailsContent content = details_content(counted_report());
    struct Case {
        std::size_t row, column;
        const char* name;
    } cases[] = {
        {0, 0, "周一"},
        {0, 1, "周一 交易日 50"},
        {0, 4, "周一 平 1"},
        {0, 5, "周一 上涨比例 53.06%（95% 区间 39.40% 至 66.30%）"},
        {0, 6, "周一 上涨比例区间 39.40% 至 66.30%"},
        {0, 7, "周一 平均涨跌 +0.04%（95% 区间 -0.10% 至 +0.18%）"},
        {0, 9, "周一 定投收益率 +3.10%"},
        {0, 10, "周一 定投年化 无"},  // "--" on the screen
        {1, 5, "周二 上涨比例 无"},   // no interval to add
        {1, 6, "周二 上涨比例区间 无"},
        {4, 1, "周五 交易日 0"},
    };
    // A share or a mean names its interval with "至". The interval column names itself without one,
    // and a "--" figure is read as "无".
    for (const Case& c : cases)
        EXPECT_EQ(content.rows[c.row][c.column].accessible_name, c.name) << c.row << c.column;
}

TEST(DetailsContent, ShowsOnlyTheStatusWithoutDetails) {
    FundReport report;
    report.code = "000009";
    report.status = "货币基金没有涨跌可统计";
    const DetailsContent content = details_content(report);
    EXPECT_EQ(content.status, "货币基金没有涨跌可统计");
    EXPECT_EQ(content.columns.size(), 11u);  // the empty table keeps its headers
    EXPECT_EQ(content.columns[0].header, "星期");
    EXPECT_TRUE(content.rows.empty());
    EXPECT_TRUE(content.sentences.empty());
    // Without details, the copied text is the status line alone, ended by a newline.
    EXPECT_EQ(content.copied_text, "货币基金没有涨跌可统计\n");
}

}  // namespace
}  // namespace tovmira
