/*
 * Draws the rise-share chart: a bar for each weekday at its share of rising days, a whisker for
 * its 95% interval, and a dashed line with a key for the share of all five weekdays together.
 * rise_share_chart adds the title first and falls back to a no-data message when no day moved.
 * Otherwise it sizes a plot area and a value axis from the highest share or interval bound. Bars
 * and whiskers are pushed as they are made, while text labels are gathered and pushed after the
 * axes, so they come last among the primitives. An accessible name and a description of every
 * share go with the picture.
 */
#include "analysis/share_chart.h"

#include <algorithm>

#include "analysis/chart_axes.h"
#include "analysis/chart_parts.h"
#include "analysis/chart_style.h"
#include "analysis/report_numbers.h"
#include "app/weekday_description.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

constexpr char no_data_text[] = "无数据";
constexpr char overall_name[] = "五天合计";

// A period whose name converts to empty text is titled 成立以来.
std::string period_title(Period period) {
    const std::string name = gbk_to_utf8(period_name(period));
    return name.empty() ? "成立以来" : name;
}

// "周一 52.30%（95% 区间 47.20% 至 60.37%）" for each weekday, then the five together.
std::string shares_description(const WeekdayReport& details) {
    std::string text = "各星期几的上涨比例及其 95% 区间：";
    for (std::size_t weekday = 0; weekday < 5; ++weekday) {
        const WeekdayFigures& figures = details.weekdays[weekday];
        text += gbk_to_utf8(weekday_name(static_cast<int>(weekday))) + " ";
        if (!figures.rise_share) {
            text += no_data_text;
        } else {
            text += percent_text(figures.rise_share);
            if (figures.rise_share_interval)
                text += "（95% 区间 " + percent_text(figures.rise_share_interval->low) + " 至 " +
                        percent_text(figures.rise_share_interval->high) + "）";
        }
        text += "；";
    }
    return text + overall_name + " " + percent_text(overall_rise_share(details)) + "。";
}

// The dashed line's key and the share of all five weekdays, at the title's height on the right.
void add_overall_key(ChartPicture& picture, const PlotArea& plot, double share, double font) {
    const std::string label = std::string(overall_name) + " " + percent_text(share);
    const double y = 0.4 * font + 0.5 * font;
    const double text_left = plot.right - text_width(label, 0.9 * font);
    picture.primitives.push_back(ChartLine{.from = {text_left - 2.2 * font, y},
                                           .to = {text_left - 0.4 * font, y},
                                           .colour = overall_colour,
                                           .width = std::max(1.0, font / 8),
                                           .dashed = true,
                                           .part = ChartPart::overall});
    picture.primitives.push_back(ChartText{.text = label,
                                           .at = {plot.right, y},
                                           .horizontal = HorizontalAnchor::right,
                                           .vertical = VerticalAnchor::middle,
                                           .colour = text_colour,
                                           .size = 0.9 * font,
                                           .part = ChartPart::overall});
}

}  // namespace

// Flat days count neither way, so 5 rises and 3 falls give 62.5. Counts are summed in 64 bits, and
// with no rise or fall anywhere there is no share.
std::optional<double> overall_rise_share(const WeekdayReport& details) {
    std::int64_t rises = 0, moved = 0;
    for (const WeekdayFigures& figures : details.weekdays) {
        rises += figures.rises;
        moved += std::int64_t{figures.rises} + figures.falls;
    }
    if (moved == 0) return std::nullopt;
    return 100.0 * static_cast<double>(rises) / static_cast<double>(moved);
}

ChartPicture rise_share_chart(const FundReport& report, ChartSize size) {
    ChartPicture picture;
    picture.width = size.width;
    picture.height = size.height;
    picture.accessible_name = "上涨比例图（" + period_title(report.period) + "）";
    const double font = size.font_size;
    add_title(picture, "上涨比例（" + period_title(report.period) + "）", font);

    // Without details, or with no day that moved, the picture keeps only the title and 无数据.
    const std::optional<double> overall =
        report.details ? overall_rise_share(*report.details) : std::nullopt;
    if (!overall) {
        picture.accessible_description = no_data_text;
        add_message(picture, no_data_text, font);
        return picture;
    }
    const WeekdayReport& details = *report.details;
    picture.accessible_description = shares_description(details);

    // Room above for the title and the bars' labels, left for the ticks, below for the weekdays.
    const PlotArea plot{.left = value_label_room(font),
                        .top = 3.2 * font,
                        .right = size.width - 0.8 * font,
                        .bottom = size.height - 1.8 * font};
    // A plot smaller than one font size returns the title and description with no bars or axes.
    if (plot.width() < font || plot.height() < font) return picture;

    // The axis top must hold the overall line, every bar and every whisker top; 100 caps it,
    // because a share of days cannot exceed 100%.
    double highest = *overall;
    for (const WeekdayFigures& figures : details.weekdays) {
        if (figures.rise_share) highest = std::max(highest, *figures.rise_share);
        if (figures.rise_share_interval)
            highest = std::max(highest, figures.rise_share_interval->high);
    }
    const ValueAxis axis = value_axis(0, std::min(highest, 100.0), 5);
    add_value_grid(picture, plot, axis, font);

    // Each weekday gets a fifth of the width, its bar half of that, and each cap 0.3 bar widths on
    // either side. A 500-wide plot gives slots of 100, bars of 50 and caps 30 across.
    const double slot = plot.width() / 5;
    const double bar_width = 0.5 * slot;
    const double cap_width = 0.3 * bar_width;
    // Bars run from the y of their share down to the y of zero, which lies below it, so their
    // height is zero - top.
    const double zero = plot.y_of(0, axis);
    // Labels wait here so that they are pushed after every shape.
    std::vector<ChartText> labels;
    for (std::size_t weekday = 0; weekday < 5; ++weekday) {
        const int series = static_cast<int>(weekday);
        const WeekdayFigures& figures = details.weekdays[weekday];
        const double centre = plot.left + slot * (static_cast<double>(weekday) + 0.5);
        labels.push_back(ChartText{.text = gbk_to_utf8(weekday_name(series)),
                                   .at = {centre, plot.bottom + 0.3 * font},
                                   .horizontal = HorizontalAnchor::centre,
                                   .vertical = VerticalAnchor::top,
                                   .colour = text_colour,
                                   .size = font,
                                   .part = ChartPart::category,
                                   .series = series});
        // A weekday without a share gets no bar, only a muted 无数据 just above the zero line.
        if (!figures.rise_share) {
            labels.push_back(ChartText{.text = no_data_text,
                                       .at = {centre, zero - 0.3 * font},
                                       .horizontal = HorizontalAnchor::centre,
                                       .vertical = VerticalAnchor::bottom,
                                       .colour = muted_text_colour,
                                       .size = 0.9 * font,
                                       .part = ChartPart::no_data,
                                       .series = series});
            continue;
        }
        const double top = plot.y_of(*figures.rise_share, axis);
        picture.primitives.push_back(ChartRect{.left = centre - bar_width / 2,
                                               .top = top,
                                               .width = bar_width,
                                               .height = zero - top,
                                               .fill = weekday_colours[weekday],
                                               .part = ChartPart::bar,
                                               .series = series});
        // The percentage sits above the bar top or the whisker top, whichever is higher on screen,
        // meaning the smaller y.
        double label_bottom = top;
        if (const std::optional<Interval>& interval = figures.rise_share_interval) {
            const double low = plot.y_of(interval->low, axis);
            const double high = plot.y_of(interval->high, axis);
            // The whisker is a vertical line from low to high, then a cap across each end.
            for (const auto& [from, to] :
                 {std::pair<ChartPoint, ChartPoint>{{centre, low}, {centre, high}},
                  {{centre - cap_width, low}, {centre + cap_width, low}},
                  {{centre - cap_width, high}, {centre + cap_width, high}}})
                picture.primitives.push_back(ChartLine{.from = from,
                                                       .to = to,
                                                       .colour = whisker_colour,
                                                       .width = std::max(1.0, font / 8),
                                                       .part = ChartPart::whisker,
                                                       .series = series});
            label_bottom = std::min(label_bottom, high);
        }
        labels.push_back(ChartText{.text = percent_text(figures.rise_share),
                                   .at = {centre, label_bottom - 0.2 * font},
                                   .horizontal = HorizontalAnchor::centre,
                                   .vertical = VerticalAnchor::bottom,
                                   .colour = text_colour,
                                   .size = 0.85 * font,
                                   .part = ChartPart::bar_label,
                                   .series = series});
    }

    // The dashed overall line spans the whole plot at the five-day share.
    const double overall_y = plot.y_of(*overall, axis);
    picture.primitives.push_back(ChartLine{.from = {plot.left, overall_y},
                                           .to = {plot.right, overall_y},
                                           .colour = overall_colour,
                                           .width = std::max(1.0, font / 8),
                                           .dashed = true,
                                           .part = ChartPart::overall});
    // The left and bottom axes both meet at zero's y.
    picture.primitives.push_back(
        ChartLine{.from = {plot.left, plot.top}, .to = {plot.left, zero}, .colour = axis_colour});
    picture.primitives.push_back(
        ChartLine{.from = {plot.left, zero}, .to = {plot.right, zero}, .colour = axis_colour});
    // The labels go in after the axes, and the key goes last.
    for (ChartText& label : labels) picture.primitives.push_back(std::move(label));
    add_overall_key(picture, plot, *overall, font);
    return picture;
}

}  // namespace tovmira
