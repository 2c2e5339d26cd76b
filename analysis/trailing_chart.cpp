/*
 * Draws each weekday's trailing rise share over time. trailing_share_chart first checks that there
 * is data, then sets a title and an accessible description built by lines_description. It then
 * lays out a plot area, with a value axis over every share and a day axis linear in days. Onto
 * that it appends date ticks, the dashed period-start line, one series per weekday through
 * add_series, the axes and a legend through add_legend. A report without trailing shares or
 * without points gets only a title and a message; a size too small for the plot keeps the title
 * and description.
 */
#include "analysis/trailing_chart.h"

#include <algorithm>
#include <limits>

#include "analysis/chart_axes.h"
#include "analysis/chart_parts.h"
#include "analysis/chart_style.h"
#include "analysis/report_numbers.h"
#include "app/weekday_description.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

// The legend name of the dashed period-start line; its key is added only when that line is drawn.
constexpr char period_start_name[] = "期间起点";

// Shared by the title and the description so both name the same window length.
std::string window_text(const TrailingShares& trailing) {
    return "近 " + std::to_string(trailing.window_days) + " 个交易日";
}

// "周一 从 50.00% 到 55.00%" for each weekday: its first and its last point with a share.
std::string lines_description(const FundReport& report, const TrailingShares& trailing) {
    // Reads the front and back of points, so the caller must only call this when points is not
    // empty; trailing_share_chart checks that first.
    std::string text = "每月末" + window_text(trailing) + "的上涨比例，" +
                       date_text(trailing.points.front().day) + " 至 " +
                       date_text(trailing.points.back().day) + "：";
    for (std::size_t weekday = 0; weekday < 5; ++weekday) {
        std::optional<double> first, last;
        // first keeps the earliest share and last is overwritten by each later one. A weekday with
        // no share in any point gets the no-data text. The test's Monday, 40, 50, 60 and 55, gives
        // from 40.00% to 55.00%.
        for (const TrailingPoint& point : trailing.points) {
            if (!point.rise_share[weekday]) continue;
            if (!first) first = point.rise_share[weekday];
            last = point.rise_share[weekday];
        }
        text += gbk_to_utf8(weekday_name(static_cast<int>(weekday))) + " ";
        text += first ? "从 " + percent_text(first) + " 到 " + percent_text(last) : "无数据";
        // Weekdays are separated by one mark, and the fifth ends the sentence.
        text += weekday < 4 ? "；" : "。";
    }
    // This sentence is added whenever the period has a first day, whether or not that day falls
    // inside the history where the line is drawn.
    if (report.period_first_day != no_day)
        text += "所选期间自 " + date_text(report.period_first_day) + " 起。";
    return text;
}

// The weekdays' keys and the period start's, in a row along the bottom.
void add_legend(ChartPicture& picture, const PlotArea& plot, bool with_period_start, double font,
                double line_width) {
    // The legend uses the bottom room kept below the plot, centred 0.9 font above the picture's
    // lower edge.
    const double y = picture.height - 0.9 * font;
    double x = plot.left;
    // Each key is a 1.6-font stroke with its name starting 2 fonts from the key's left. x then
    // moves past the name's measured width plus a 1-font gap, so the next key starts after the
    // previous name.
    const auto add_key = [&](const std::string& name, ChartColour colour, bool dashed, int series) {
        picture.primitives.push_back(
            ChartLine{.from = {x, y},
                      .to = {x + 1.6 * font, y},
                      .colour = colour,
                      .width = dashed ? std::max(1.0, font / 8) : line_width,
                      .dashed = dashed,
                      .part = ChartPart::legend,
                      .series = series});
        picture.primitives.push_back(ChartText{.text = name,
                                               .at = {x + 2.0 * font, y},
                                               .horizontal = HorizontalAnchor::left,
                                               .vertical = VerticalAnchor::middle,
                                               .colour = text_colour,
                                               .size = 0.9 * font,
                                               .part = ChartPart::legend,
                                               .series = series});
        x += 2.0 * font + text_width(name, 0.9 * font) + 1.0 * font;
    };
    for (std::size_t weekday = 0; weekday < 5; ++weekday)
        add_key(gbk_to_utf8(weekday_name(static_cast<int>(weekday))), weekday_colours[weekday],
                false, static_cast<int>(weekday));
    // Series -1 marks the one key that belongs to no weekday.
    if (with_period_start) add_key(period_start_name, axis_colour, true, -1);
}

// A weekday's line, broken where a month end has no share for it; a point alone is a dot.
void add_series(ChartPicture& picture, std::vector<ChartPoint>& run, int series, double width) {
    // A single point cannot form a line, so it becomes a square of side 2 * width centred on it.
    if (run.size() == 1) {
        picture.primitives.push_back(
            ChartRect{.left = run[0].x - width,
                      .top = run[0].y - width,
                      .width = 2 * width,
                      .height = 2 * width,
                      .fill = weekday_colours[static_cast<std::size_t>(series)],
                      .part = ChartPart::series,
                      .series = series});
    } else if (run.size() > 1) {
        picture.primitives.push_back(
            ChartPolyline{.points = std::move(run),
                          .colour = weekday_colours[static_cast<std::size_t>(series)],
                          .width = width,
                          .part = ChartPart::series,
                          .series = series});
    }
    // Clearing after the move leaves run empty and ready for the next stretch. An empty run adds
    // nothing, so calling this at consecutive gaps draws nothing extra.
    run.clear();
}

}  // namespace

ChartPicture trailing_share_chart(const FundReport& report, ChartSize size) {
    ChartPicture picture;
    picture.width = size.width;
    picture.height = size.height;
    picture.accessible_name = "上涨比例随时间变化图";
    const double font = size.font_size;
    // No trailing shares: a title and the no-data message, with the description equal to the
    // message.
    if (!report.trailing) {
        add_title(picture, "随时间变化", font);
        picture.accessible_description = "无数据";
        add_message(picture, picture.accessible_description, font);
        return picture;
    }
    const TrailingShares& trailing = *report.trailing;
    add_title(picture, "随时间变化：每月末" + window_text(trailing) + "的上涨比例", font);
    // Fewer dated records than the window leave points empty. The message gives both counts, for
    // example 250 needed and 180 kept.
    if (trailing.points.empty()) {
        picture.accessible_description =
            "历史不足 " + std::to_string(trailing.window_days) + " 个交易日（只有 " +
            std::to_string(trailing.history_days) + " 个），画不出随时间的变化";
        add_message(picture, picture.accessible_description, font);
        return picture;
    }
    // The description is set before the size check below, so a picture too small to plot still
    // carries it.
    picture.accessible_description = lines_description(report, trailing);

    // The line is drawn only for a first day after the history's first and not after its last. A
    // since-inception period has no_day and so gets no line.
    const bool with_period_start = report.period_first_day != no_day &&
                                   report.period_first_day > trailing.first_day &&
                                   report.period_first_day <= trailing.last_day;
    // Room above for the title, left for the ticks, below for the dates and the legend.
    const PlotArea plot{.left = value_label_room(font),
                        .top = 2.4 * font,
                        .right = size.width - 1.2 * font,
                        .bottom = size.height - 3.4 * font};
    // Smaller than one font either way: the title and description alone.
    if (plot.width() < font || plot.height() < font) return picture;

    // Range over every share of every weekday; starting at +inf and -inf lets the first share set
    // both ends.
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (const TrailingPoint& point : trailing.points)
        for (const std::optional<double>& share : point.rise_share)
            if (share) {
                lowest = std::min(lowest, *share);
                highest = std::max(highest, *share);
            }
    // The ends are still inverted only when no share was seen; 0 to 100 then gives the axis a
    // range.
    if (lowest > highest) lowest = 0, highest = 100;  // no weekday ever rose or fell
    const ValueAxis axis = value_axis(lowest, highest, 4);
    add_value_grid(picture, plot, axis, font);

    // At least 1, so a history whose first and last days coincide does not divide by zero. As a
    // double it also makes x_of's division fractional. From 2016-01-01 to 2020-01-01 is 1461 days,
    // so 2018-01-01, 731 days in, lands just past the middle.
    const double days = std::max(trailing.last_day - trailing.first_day, 1);
    const auto x_of = [&](std::int32_t day) {
        return plot.left + (day - trailing.first_day) / days * plot.width();
    };
    for (const DateTick& tick :
         date_ticks(trailing.first_day, trailing.last_day, plot.width(), 0.9 * font)) {
        // Each date tick gets a 0.3-font mark below the bottom axis and its label 0.4 font under
        // the plot, hung from its top.
        const double x = x_of(tick.day);
        picture.primitives.push_back(ChartLine{.from = {x, plot.bottom},
                                               .to = {x, plot.bottom + 0.3 * font},
                                               .colour = axis_colour,
                                               .part = ChartPart::frame});
        picture.primitives.push_back(ChartText{.text = tick.label,
                                               .at = {x, plot.bottom + 0.4 * font},
                                               .horizontal = HorizontalAnchor::centre,
                                               .vertical = VerticalAnchor::top,
                                               .colour = muted_text_colour,
                                               .size = 0.9 * font,
                                               .part = ChartPart::tick_label});
    }

    if (with_period_start) {
        const double x = x_of(report.period_first_day);
        picture.primitives.push_back(ChartLine{.from = {x, plot.top},
                                               .to = {x, plot.bottom},
                                               .colour = axis_colour,
                                               .width = std::max(1.0, font / 8),
                                               .dashed = true,
                                               .part = ChartPart::period_start});
    }

    // Grows with the font but stays at least 1; the legend keys reuse it.
    const double line_width = std::max(1.0, font / 7);
    // Each weekday's points gather into runs of consecutive month ends that have a share. A point
    // without one closes the run, so a gap breaks the line instead of bridging it. In the tests,
    // Wednesday's missing second point yields a dot and a two-point line.
    for (std::size_t weekday = 0; weekday < 5; ++weekday) {
        std::vector<ChartPoint> run;
        for (const TrailingPoint& point : trailing.points) {
            if (point.rise_share[weekday])
                run.push_back({x_of(point.day), plot.y_of(*point.rise_share[weekday], axis)});
            else
                add_series(picture, run, static_cast<int>(weekday), line_width);
        }
        // Flushes the run still open after the newest point.
        add_series(picture, run, static_cast<int>(weekday), line_width);
    }

    // The left and bottom axes are added after the series.
    picture.primitives.push_back(ChartLine{
        .from = {plot.left, plot.top}, .to = {plot.left, plot.bottom}, .colour = axis_colour});
    picture.primitives.push_back(ChartLine{
        .from = {plot.left, plot.bottom}, .to = {plot.right, plot.bottom}, .colour = axis_colour});
    add_legend(picture, plot, with_period_start, font, line_width);
    return picture;
}

}  // namespace tovmira
