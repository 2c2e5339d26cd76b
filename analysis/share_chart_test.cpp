/*
 * Tests the rise-share chart against a report built by hand. Each check finds parts of the picture
 * by their ChartPart, such as tick labels, bars, whiskers, the overall line, labels and messages.
 * Positions are compared in the picture's own units, turned from percent through the y of the 0%
 * and 100% grid lines. The last test covers a report without details, one where no weekday moved,
 * and a size too small to plot in.
 */
#include "analysis/share_chart.h"

#include <gtest/gtest.h>

#include <set>

#include "analysis/chart_test_support.h"

namespace tovmira {
namespace {

// A year's shares: Monday 60%, Tuesday without a rise or a fall, Wednesday 45%, Thursday 50% and
// Friday 75%, each with an interval (the chart shows the figures it is given).
FundReport shares_report() {
    FundReport report;
    report.period = Period::one_year;
    // Details must exist for any bar to be drawn; a report without them is the no-data case in the
    // last test.
    report.details.emplace();
    struct Figures {
        int rises, falls;
        double low, high;
    };
    const Figures figures[] = {{60, 40, 50.2, 69.1},
                               {0, 0, 0, 0},
                               {45, 55, 35.6, 54.8},
                               {50, 50, 40.4, 59.6},
                               {30, 10, 59.8, 85.8}};
    for (std::size_t i = 0; i < 5; ++i) {
        WeekdayFigures& day = report.details->weekdays[i];
        day.rises = figures[i].rises;
        day.falls = figures[i].falls;
        // Tuesday's 0 rises and 0 falls skip this step, so its share and interval stay unset and
        // there is no division by zero. The chart then gets a weekday without a share.
        if (day.rises + day.falls == 0) continue;
        // Each row but Friday's has 100 moving days, so its share equals its rises; Friday gives
        // 100 * 30 / 40 = 75.
        day.rise_share = 100.0 * day.rises / (day.rises + day.falls);
        day.rise_share_interval = Interval{figures[i].low, figures[i].high};
    }
    return report;
}

TEST(RiseShareChart, BarsAndWhiskersStandOnARoundPercentAxis) {
    // Two sizes and fonts: the checks below use only distances read from the picture, so they must
    // hold at either scale.
    for (const ChartSize size : {ChartSize{400, 280, 12}, ChartSize{800, 500, 24}}) {
        const ChartPicture picture = rise_share_chart(shares_report(), size);
        EXPECT_EQ(picture.width, size.width);
        expect_inside(picture);

        // The highest whisker ends at 85.8%: ticks every 20% up to 100%.
        std::vector<std::string> labels;
        for (const ChartText& tick : parts_of<ChartText>(picture, ChartPart::tick_label))
            labels.push_back(tick.text);
        EXPECT_EQ(labels, (std::vector<std::string>{"0%", "20%", "40%", "60%", "80%", "100%"}));
        const double zero = grid_y(picture, "0%");
        // Picture units per percent, measured between the 0% and 100% grid lines, so no layout
        // constant is assumed here.
        const double per_percent = (zero - grid_y(picture, "100%")) / 100;
        ASSERT_GT(per_percent, 0);

        // Four bars from the zero line up to their shares, Monday's exactly to the 60% line.
        const std::vector<ChartRect> bars = parts_of<ChartRect>(picture, ChartPart::bar);
        ASSERT_EQ(bars.size(), 4u);
        // Series numbers skip 1 because Tuesday has no share and so no bar; bars[3] is therefore
        // Friday's.
        const std::pair<int, double> expected[] = {{0, 60}, {2, 45}, {3, 50}, {4, 75}};
        std::set<std::tuple<int, int, int>> colours;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].series, expected[i].first);
            // Each bar's bottom edge sits on the zero line.
            EXPECT_NEAR(bars[i].top + bars[i].height, zero, 1e-9);
            EXPECT_NEAR(bars[i].height, expected[i].second * per_percent, 1e-9);
            colours.insert({bars[i].fill.red, bars[i].fill.green, bars[i].fill.blue});
            if (i > 0) {
                // Bars run left to right with a gap between neighbours.
                EXPECT_GT(bars[i].left, bars[i - 1].left + bars[i - 1].width);
            }
        }
        // Four distinct fills: no two bars share a colour.
        EXPECT_EQ(colours.size(), 4u);
        EXPECT_NEAR(bars[0].top, grid_y(picture, "60%"), 1e-9);

        // Friday's whisker runs from 59.8% to 85.8% through the middle of its bar.
        double low = 0, high = picture.height;
        for (const ChartLine& line : parts_of<ChartLine>(picture, ChartPart::whisker))
            if (line.series == 4 && line.from.x == line.to.x) {
                EXPECT_NEAR(line.from.x, bars[3].left + bars[3].width / 2, 1e-9);
                // A larger y is lower in the picture, so the larger end is the 59.8% bound and the
                // smaller end the 85.8% one.
                low = std::max(line.from.y, line.to.y);
                high = std::min(line.from.y, line.to.y);
            }
        EXPECT_NEAR(zero - low, 59.8 * per_percent, 1e-9);
        EXPECT_NEAR(zero - high, 85.8 * per_percent, 1e-9);

        // The five together: 185 rises in 340 days that moved, a dashed line across the plot.
        const std::vector<ChartLine> overall = parts_of<ChartLine>(picture, ChartPart::overall);
        ASSERT_FALSE(overall.empty());
        EXPECT_TRUE(overall[0].dashed);
        // 185 rises over 185 + 155 = 340 days that moved: 100 * 185 / 340 ≈ 54.41, the value the
        // label shows to two decimals.
        EXPECT_NEAR(zero - overall[0].from.y, 18500.0 / 340 * per_percent, 1e-9);
        std::vector<std::string> overall_texts;
        for (const ChartText& text : parts_of<ChartText>(picture, ChartPart::overall))
            overall_texts.push_back(text.text);
        EXPECT_EQ(overall_texts, std::vector<std::string>{"五天合计 54.41%"});
    }
}

TEST(RiseShareChart, LabelsEachBarAndSaysWhereAWeekdayHasNoData) {
    const ChartPicture picture = rise_share_chart(shares_report(), {400, 280, 12});
    std::vector<std::string> shares, weekdays;
    for (const ChartText& text : parts_of<ChartText>(picture, ChartPart::bar_label))
        shares.push_back(text.text);
    for (const ChartText& text : parts_of<ChartText>(picture, ChartPart::category))
        weekdays.push_back(text.text);
    EXPECT_EQ(shares, (std::vector<std::string>{"60.00%", "45.00%", "50.00%", "75.00%"}));
    EXPECT_EQ(weekdays, (std::vector<std::string>{"周一", "周二", "周三", "周四", "周五"}));
    const std::vector<ChartText> no_data = parts_of<ChartText>(picture, ChartPart::no_data);
    ASSERT_EQ(no_data.size(), 1u);
    EXPECT_EQ(no_data[0].text, "无数据");
    EXPECT_EQ(no_data[0].series, 1);
    // A bar's label stands above its whisker.
    const ChartText friday = parts_of<ChartText>(picture, ChartPart::bar_label)[3];
    for (const ChartLine& line : parts_of<ChartLine>(picture, ChartPart::whisker))
        if (line.series == 4) {
            // A smaller y is higher, so the label's anchor must lie above the whisker's upper end.
            EXPECT_LT(friday.at.y, std::min(line.from.y, line.to.y));
        }

    // The name carries the period; the since-inception report below gets a different one.
    EXPECT_EQ(picture.accessible_name, "上涨比例图（近一年）");
    // Weekdays in order, each with its share and interval to two decimals or the no-data text,
    // then the share of all five together.
    EXPECT_EQ(picture.accessible_description,
              "各星期几的上涨比例及其 95% 区间：周一 60.00%（95% 区间 50.20% 至 69.10%）；"
              "周二 无数据；周三 45.00%（95% 区间 35.60% 至 54.80%）；"
              "周四 50.00%（95% 区间 40.40% 至 59.60%）；"
              "周五 75.00%（95% 区间 59.80% 至 85.80%）；五天合计 54.41%。");
}

TEST(RiseShareChart, WithoutDetailsSaysOnlyThatThereIsNoData) {
    // No details at all.
    FundReport money_fund;
    money_fund.period = Period::since_inception;
    FundReport flat = shares_report();
    // Every weekday keeps 3 days, all flat, so details exist but no weekday rose or fell and there
    // is no overall share. The chart falls back to the same single message as without details.
    for (WeekdayFigures& day : flat.details->weekdays) {
        day = WeekdayFigures{};
        day.days = day.flat = 3;
    }
    for (const FundReport& report : {money_fund, flat}) {
        const ChartPicture picture = rise_share_chart(report, {400, 280, 12});
        EXPECT_TRUE(parts_of<ChartRect>(picture, ChartPart::bar).empty());
        const std::vector<ChartText> message = parts_of<ChartText>(picture, ChartPart::message);
        ASSERT_EQ(message.size(), 1u);
        EXPECT_EQ(message[0].text, "无数据");
        EXPECT_EQ(picture.accessible_description, "无数据");
    }
    EXPECT_EQ(rise_share_chart(money_fund, {400, 280, 12}).accessible_name,
              "上涨比例图（成立以来）");
    // Too small to draw in: the title alone, nothing outside the picture.
    const ChartPicture tiny = rise_share_chart(shares_report(), {30, 20, 12});
    EXPECT_TRUE(parts_of<ChartRect>(tiny, ChartPart::bar).empty());
}

}  // namespace
}  // namespace tovmira
