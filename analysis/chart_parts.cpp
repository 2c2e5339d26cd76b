/*
 * Builds the chart pieces both charts share by appending primitives to a ChartPicture. The picture
 * paints primitives in order, so whatever is added after the grid lies over it. Each routine
 * scales its offsets and text size from font_size.
 */
#include "analysis/chart_parts.h"

#include <cmath>

#include "analysis/chart_style.h"
#include "analysis/report_numbers.h"

namespace tovmira {

double value_label_room(double font_size) {
    // "100%" is four ASCII characters, 2.4 × size, plus a gap of 0.6 × size, giving 36 px at font
    // 12.
    return text_width("100%", font_size) + 0.6 * font_size;
}

void add_value_grid(ChartPicture& picture, const PlotArea& plot, const ValueAxis& axis,
                    double font_size) {
    for (const double tick : axis.ticks) {
        // The line and its label share this y, so each label sits centred on its own grid line.
        const double y = plot.y_of(tick, axis);
        picture.primitives.push_back(ChartLine{.from = {plot.left, y},
                                               .to = {plot.right, y},
                                               .colour = grid_colour,
                                               .part = ChartPart::grid});
        // Right-anchored 0.3 × font_size left of the plot, so labels end just short of the plot's
        // edge, drawn at 0.9 of the font size.
        picture.primitives.push_back(ChartText{.text = tick_text(tick),
                                               .at = {plot.left - 0.3 * font_size, y},
                                               .horizontal = HorizontalAnchor::right,
                                               .vertical = VerticalAnchor::middle,
                                               .colour = muted_text_colour,
                                               .size = 0.9 * font_size,
                                               .part = ChartPart::tick_label});
    }
}

void add_title(ChartPicture& picture, const std::string& title, double font_size) {
    // Anchored at its top left by ChartText's defaults, inset from the picture's corner.
    picture.primitives.push_back(ChartText{.text = title,
                                           .at = {0.6 * font_size, 0.4 * font_size},
                                           .colour = text_colour,
                                           .size = font_size,
                                           .bold = true,
                                           .part = ChartPart::title});
}

void add_message(ChartPicture& picture, const std::string& text, double font_size) {
    // Centred on the picture as a whole, not on any plot area.
    picture.primitives.push_back(ChartText{.text = text,
                                           .at = {picture.width / 2.0, picture.height / 2.0},
                                           .horizontal = HorizontalAnchor::centre,
                                           .vertical = VerticalAnchor::middle,
                                           .colour = muted_text_colour,
                                           .size = font_size,
                                           .part = ChartPart::message});
}

std::string tick_text(double percent) {
    // Ticks are whole percents but for the finest steps of a narrow axis.
    const bool whole = std::abs(percent - std::round(percent)) < 1e-9;
    return fixed_text(percent, whole ? 0 : 1) + "%";
}

}  // namespace tovmira
