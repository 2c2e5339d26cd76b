// The charts' axes: round value ticks over a range, ticks at the first day of months or years
// that fit a width, dates as text, and the width a text takes.
//   ValueAxis axis = value_axis(42.5, 61.0, 5);  // 40, 45, ... 65
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovmira {

struct ValueAxis {
    double low = 0;
    double high = 1;
    double step = 1;
    std::vector<double> ticks;  // low, low + step, ... high
};

// The axis of round ticks that holds [low, high]: its step is 1, 2 or 5 times a power of ten and
// at least `min_step`, chosen so that the range takes about `intervals` steps, and its ends are
// multiples of the step. An empty range (low == high) is widened by one step upward.
ValueAxis value_axis(double low, double high, int intervals, double min_step = 1);

struct DateTick {
    std::int32_t day = 0;  // days since 1899-12-30, the first day of a month
    std::string label;     // "2020" at a year's start when whole years are the step, else "2020-04"
};

// Ticks at the first days of months between `first_day` and `last_day` (both included) for an
// axis `width` pixels long: every 1, 2, 3 or 6 months or 1, 2, 5, 10 ... years, the smallest step
// whose labels, each `label_width(label)` wide, stay apart. Empty when no month starts inside.
std::vector<DateTick> date_ticks(std::int32_t first_day, std::int32_t last_day, double width,
                                 double font_size);

// "2020-04-24" for a day since 1899-12-30.
std::string date_text(std::int32_t day);

// About how wide `utf8` is in a font `size` pixels high: Latin letters and figures take six
// tenths of the size, every other character (Chinese) the whole size.
double text_width(std::string_view utf8, double size);

}  // namespace tovmira
