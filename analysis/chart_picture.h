// ChartPicture: a chart laid out in pixels for one size, free of any toolkit, as a list of
// primitives (rectangles, lines, polylines, texts) that a window only paints in order.
//   for (const ChartPrimitive& shape : picture.primitives) std::visit(painter, shape);
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tovmira {

struct ChartColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const ChartColour&, const ChartColour&) = default;
};

// Pixels from the picture's top left corner.
struct ChartPoint {
    double x = 0;
    double y = 0;
};

// What a primitive draws, for whoever looks at a picture's parts (tests, the descriptions);
// painters go by the primitive alone.
enum class ChartPart {
    title,
    frame,         // the axes
    grid,          // a line at a tick across the plot
    tick_label,    // a tick's value under or beside the axis
    bar,           // a weekday's rise share
    whisker,       // its 95% interval
    bar_label,     // the share written over the bar
    category,      // a weekday's name under its bar
    no_data,       // "无数据" in place of a bar
    overall,       // the share of all five weekdays together, and its label
    series,        // a weekday's line over time
    legend,        // a key's sample and name
    period_start,  // the chosen period's first day, and its label
    message,       // what the chart says instead of drawing
};

// A filled rectangle without an outline.
struct ChartRect {
    double left = 0, top = 0, width = 0, height = 0;
    ChartColour fill;
    ChartPart part = ChartPart::frame;
    int series = -1;  // the weekday, 0 Monday ... 4 Friday, where it belongs to one
};

struct ChartLine {
    ChartPoint from, to;
    ChartColour colour;
    double width = 1;
    bool dashed = false;
    ChartPart part = ChartPart::frame;
    int series = -1;
};

struct ChartPolyline {
    std::vector<ChartPoint> points;
    ChartColour colour;
    double width = 1;
    ChartPart part = ChartPart::series;
    int series = -1;
};

enum class HorizontalAnchor { left, centre, right };
enum class VerticalAnchor { top, middle, bottom };

// UTF-8 text whose box touches `at` as the anchors say: left/top puts its top left corner there.
struct ChartText {
    std::string text;
    ChartPoint at;
    HorizontalAnchor horizontal = HorizontalAnchor::left;
    VerticalAnchor vertical = VerticalAnchor::top;
    ChartColour colour;
    double size = 12;  // the font's pixel height
    bool bold = false;
    ChartPart part = ChartPart::tick_label;
    int series = -1;
};

using ChartPrimitive = std::variant<ChartRect, ChartLine, ChartPolyline, ChartText>;

// The size a chart is laid out for, and the pixel height of its text (which scales with the
// display as the window's font does).
struct ChartSize {
    int width = 400;
    int height = 280;
    double font_size = 12;
};

struct ChartPicture {
    int width = 0;
    int height = 0;
    ChartColour background{255, 255, 255};
    std::vector<ChartPrimitive> primitives;  // painted in order, later over earlier
    std::string accessible_name;             // what a screen reader names the chart
    std::string accessible_description;      // and what it reads as the chart's figures
};

}  // namespace tovmira
