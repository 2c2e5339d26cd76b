// The parts both charts share: the plot's area and its value scale, the grid of value ticks, the
// title, and a message in place of the drawing.
//   add_value_grid(picture, plot, value_axis(0, 62, 5), size.font_size);
#pragma once

#include <string>

#include "analysis/chart_axes.h"
#include "analysis/chart_picture.h"

namespace tovmira {

// The rectangle the data is drawn in, in pixels, and where a value of an axis lies in it.
struct PlotArea {
    double left = 0, top = 0, right = 0, bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    // The height of `value` on `axis`: the bottom edge at axis.low, the top edge at axis.high.
    double y_of(double value, const ValueAxis& axis) const {
        return bottom - (value - axis.low) / (axis.high - axis.low) * height();
    }
};

// The width a value axis's labels need left of the plot: "100%" and a gap.
double value_label_room(double font_size);

// A light line across the plot at each of `axis`'s ticks, with the tick's value in percent
// ("40%") left of the plot.
void add_value_grid(ChartPicture& picture, const PlotArea& plot, const ValueAxis& axis,
                    double font_size);

// The chart's title at its top left.
void add_title(ChartPicture& picture, const std::string& title, double font_size);

// `text` in the middle of the picture, in place of a drawing.
void add_message(ChartPicture& picture, const std::string& text, double font_size);

// A tick's value as its label: "40%", "2.5%".
std::string tick_text(double percent);

}  // namespace tovmira
