/*
 * Lays out chart axes: value_axis stretches a range to whole multiples of a 1-2-5 step, and
 * date_ticks tries month and year steps from finest to coarsest, keeping the first whose labels
 * fit the pixels one step spans. Label widths come from text_width. All days count from 1899-12-30
 * and are converted through std::chrono dates.
 */
#include "analysis/chart_axes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tovmira {
namespace {

using namespace std::chrono;

constexpr sys_days day_zero = sys_days{year{1899} / December / 30};

year_month_day calendar_of(std::int32_t day) {
    return year_month_day{day_zero + days{day}};
}

std::int32_t day_of(year_month_day date) {
    return static_cast<std::int32_t>((sys_days{date} - day_zero).count());
}

// Months since year 0, so that a step of whole years falls on Januaries.
std::int32_t month_index(year_month_day date) {
    return static_cast<std::int32_t>(int{date.year()}) * 12 +
           static_cast<std::int32_t>(unsigned{date.month()}) - 1;
}

// Index 24243 gives year 2020 and month 3 + 1, so the label is "2020-04", or "2020" for years
// only.
std::string month_label(std::int32_t index, bool years_only) {
    char text[16];
    const int year_number = index / 12;
    if (years_only)
        std::snprintf(text, sizeof text, "%04d", year_number);
    else
        std::snprintf(text, sizeof text, "%04d-%02d", year_number, index % 12 + 1);
    return text;
}

}  // namespace

ValueAxis value_axis(double low, double high, int intervals, double min_step) {
    if (high < low) std::swap(low, high);
    const double span = high - low;
    const double raw = span > 0 ? span / std::max(intervals, 1) : min_step;
    // For 0..62 over 5 intervals, raw is 12.4 and magnitude 10. Since 1 × 10 falls short, the step
    // is 20 and the ticks run 0 to 80.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= raw * (1 - 1e-9)) {
            step = factor * magnitude;
            break;
        }
    step = std::max(step, min_step);

    ValueAxis axis;
    axis.step = step;
    // The ends as whole numbers of steps, so that every tick is k * step exactly.
    const double first = std::floor(low / step + 1e-9);
    // The 1e-9 nudges keep a bound that already lies on a multiple, such as 100 / 20 = 5, from
    // rounding outward.
    double last = std::ceil(high / step - 1e-9);
    // An empty range such as 50..50 would give a single tick, so it becomes 50..51.
    if (last <= first) last = first + 1;
    axis.low = first * step;
    axis.high = last * step;
    for (double k = first; k <= last; ++k) axis.ticks.push_back(k * step);
    return axis;
}

std::vector<DateTick> date_ticks(std::int32_t first_day, std::int32_t last_day, double width,
                                 double font_size) {
    if (last_day < first_day) std::swap(first_day, last_day);
    const double pixels_per_day = width / std::max(last_day - first_day, 1);
    constexpr std::array<std::int32_t, 13> month_steps = {1,   2,   3,   6,    12,   24,  60,
                                                          120, 240, 600, 1200, 2400, 6000};
    const std::int32_t first_month = month_index(calendar_of(first_day));
    const std::int32_t last_month = month_index(calendar_of(last_day));
    for (const std::int32_t step : month_steps) {
        const bool years_only = step >= 12;
        // A month's label, a gap of one character and the next must fit one step's width.
        const double needed = text_width(years_only ? "2020" : "2020-04", font_size) + font_size;
        // A step is skipped while its width in pixels is less than needed, but the coarsest step
        // is always taken. For 2015-03-10..2020-04-24 at width 300 and font 12 (0.16 px per day),
        // six months span 29 px against the 62.4 needed. A year spans 58.5 px against 40.8, so
        // years are taken.
        if (step != month_steps.back() && step * 30.44 * pixels_per_day < needed) continue;
        std::vector<DateTick> ticks;
        // Rounds up to a multiple of the step, so 2015-03 with step 12 starts at 2016-01.
        for (std::int32_t month = (first_month + step - 1) / step * step; month <= last_month;
             month += step) {
            const std::int32_t day =
                day_of(year{month / 12} / static_cast<unsigned>(month % 12 + 1) / 1);
            // A range starting 2020-04-02 still rounds to 2020-04-01, which lies before it and is
            // dropped here.
            if (day >= first_day && day <= last_day)
                ticks.push_back({day, month_label(month, years_only)});
        }
        return ticks;
    }
    return {};
}

std::string date_text(std::int32_t day) {
    const year_month_day date = calendar_of(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int{date.year()}, unsigned{date.month()},
                  unsigned{date.day()});
    return text;
}

double text_width(std::string_view utf8, double size) {
    double width = 0;
    // Only lead bytes count; continuation bytes (0x80 to 0xBF) add nothing, so "周一" measures 2 ×
    // size.
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            width += 0.6 * size;
        else if (byte >= 0xC0)
            width += size;  // the lead byte of a character beyond ASCII
    }
    return width;
}

}  // namespace tovmira
