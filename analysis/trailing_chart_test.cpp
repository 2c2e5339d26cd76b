#include "analysis/trailing_chart.h"

#include <gtest/gtest.h>

#include "analysis/chart_test_support.h"
#include "analysis/test_days.h"

namespace tovmira {
namespace {

// Four years of history from 2016-01-01 with a point at each new year: Monday 40%, 50%, 60%,
// 55%; Wednesday without a share at the second; the others between. A one-year period from
// 2018-01-01.
FundReport trailing_report() {
    FundReport report;
    report.period = Period::two_years;
    report.period_first_day = test_day("2018-01-01");
    TrailingShares trailing;
    trailing.history_days = 1000;
    trailing.first_day = test_day("2016-01-01");
    trailing.last_day = test_day("2020-01-01");
    const char* days[] = {"2017-01-01", "2018-01-01", "2019-01-01", "2020-01-01"};
    const double monday[] = {40, 50, 60, 55};
    for (std::size_t i = 0; i < 4; ++i) {
        TrailingPoint point{.day = test_day(days[i]), .rise_share = {}};
        point.rise_share = {monday[i], 52, 48, 51 + static_cast<double>(i), 49};
        if (i == 1) point.rise_share[2].reset();
        trailing.points.push_back(point);
    }
    report.trailing = trailing;
    return report;
}

TEST(TrailingShareChart, PlacesEachPointAtItsDateAndShare) {
    for (const ChartSize size : {ChartSize{400, 280, 12}, ChartSize{900, 420, 18}}) {
        const ChartPicture picture = trailing_share_chart(trailing_report(), size);
        expect_inside(picture);
        // Shares from 40% to 60%: ticks every 5%.
        // The dates: whole years in the narrow chart, half years in the wide one.
        std::vector<std::string> values, dates;
        std::vector<double> year_x;  // where each January is, 2016 ... 2020
        for (const ChartText& tick : parts_of<ChartText>(picture, ChartPart::tick_label)) {
            if (tick.text.back() == '%') {
                values.push_back(tick.text);
                continue;
            }
            dates.push_back(tick.text);
            if (tick.text.size() == 4 || tick.text.ends_with("-01")) year_x.push_back(tick.at.x);
        }
        EXPECT_EQ(values, (std::vector<std::string>{"40%", "45%", "50%", "55%", "60%"}));
        const std::vector<std::string> years = {"2016", "2017", "2018", "2019", "2020"};
        const std::vector<std::string> half_years = {"2016-01", "2016-07", "2017-01",
                                                     "2017-07", "2018-01", "2018-07",
                                                     "2019-01", "2019-07", "2020-01"};
        EXPECT_EQ(dates, size.width < 600 ? years : half_years);
        ASSERT_EQ(year_x.size(), 5u);

        // Monday's line: one point per new year, under its year's label, at its share's line.
        const std::vector<ChartPolyline> lines =
            parts_of<ChartPolyline>(picture, ChartPart::series);
        ASSERT_FALSE(lines.empty());
        const ChartPolyline& monday = lines[0];
        EXPECT_EQ(monday.series, 0);
        ASSERT_EQ(monday.points.size(), 4u);
        const char* monday_shares[] = {"40%", "50%", "60%", "55%"};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(monday.points[i].x, year_x[i + 1], 1e-9);
            EXPECT_NEAR(monday.points[i].y, grid_y(picture, monday_shares[i]), 1e-9);
        }
        // Time runs over the whole history: its first day at the axis, its last at the right.
        EXPECT_NEAR(year_x[0], parts_of<ChartLine>(picture, ChartPart::grid)[0].from.x, 1e-9);
        EXPECT_NEAR(monday.points[3].x, parts_of<ChartLine>(picture, ChartPart::grid)[0].to.x,
                    1e-9);

        // Wednesday's gap splits its line: a dot, then a line of the last two points.
        int wednesday_lines = 0, wednesday_dots = 0;
        for (const ChartPolyline& line : lines) wednesday_lines += line.series == 2;
        for (const ChartRect& dot : parts_of<ChartRect>(picture, ChartPart::series))
            wednesday_dots += dot.series == 2;
        EXPECT_EQ(wednesday_lines, 1);
        EXPECT_EQ(wednesday_dots, 1);

        // The period's first day, 2018-01-01, a dashed line at that year's label.
        const std::vector<ChartLine> start = parts_of<ChartLine>(picture, ChartPart::period_start);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_TRUE(start[0].dashed);
        EXPECT_NEAR(start[0].from.x, year_x[2], 1e-9);
        EXPECT_NEAR(start[0].to.x, year_x[2], 1e-9);
    }
}

TEST(TrailingShareChart, HasALegendOfDistinctColoursAndADescription) {
    const ChartPicture picture = trailing_share_chart(trailing_report(), {400, 280, 12});
    std::vector<std::string> names;
    for (const ChartText& text : parts_of<ChartText>(picture, ChartPart::legend))
        names.push_back(text.text);
    EXPECT_EQ(names,
              (std::vector<std::string>{"周一", "周二", "周三", "周四", "周五", "期间起点"}));
    // Each weekday's key has its line's colour, and no two weekdays share one.
    const std::vector<ChartLine> keys = parts_of<ChartLine>(picture, ChartPart::legend);
    for (const ChartPolyline& line : parts_of<ChartPolyline>(picture, ChartPart::series))
        EXPECT_EQ(line.colour, keys[static_cast<std::size_t>(line.series)].colour);
    for (std::size_t a = 0; a < 5; ++a)
        for (std::size_t b = a + 1; b < 5; ++b) EXPECT_NE(keys[a].colour, keys[b].colour);

    EXPECT_EQ(picture.accessible_name, "上涨比例随时间变化图");
    EXPECT_EQ(picture.accessible_description,
              "每月末近 250 个交易日的上涨比例，2017-01-01 至 2020-01-01：周一 从 40.00% 到 "
              "55.00%；周二 从 52.00% 到 52.00%；周三 从 48.00% 到 48.00%；周四 从 51.00% 到 "
              "54.00%；周五 从 49.00% 到 49.00%。所选期间自 2018-01-01 起。");

    // Since inception: no period line, and none in the legend.
    FundReport whole = trailing_report();
    whole.period_first_day = no_day;
    const ChartPicture since = trailing_share_chart(whole, {400, 280, 12});
    EXPECT_TRUE(parts_of<ChartLine>(since, ChartPart::period_start).empty());
    EXPECT_EQ(parts_of<ChartText>(since, ChartPart::legend).size(), 5u);
}

TEST(TrailingShareChart, SaysSoInsteadOfDrawingAShortHistory) {
    FundReport short_history;
    short_history.trailing.emplace();
    short_history.trailing->history_days = 180;
    FundReport money_fund;
    const std::pair<FundReport, std::string> cases[] = {
        {short_history, "历史不足 250 个交易日（只有 180 个），画不出随时间的变化"},
        {money_fund, "无数据"},
    };
    for (const auto& [report, message] : cases) {
        const ChartPicture picture = trailing_share_chart(report, {400, 280, 12});
        EXPECT_TRUE(parts_of<ChartPolyline>(picture, ChartPart::series).empty());
        const std::vector<ChartText> shown = parts_of<ChartText>(picture, ChartPart::message);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, message);
        EXPECT_EQ(picture.accessible_description, message);
    }
}

}  // namespace
}  // namespace tovmira
