// Looking at a laid-out chart in the tests: its primitives of one part, and a check that every
// primitive lies inside the picture.   auto bars = parts_of<ChartRect>(picture, ChartPart::bar);
#pragma once

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "analysis/chart_picture.h"

namespace tovmira {

template <typename Shape>
std::vector<Shape> parts_of(const ChartPicture& picture, ChartPart part) {
    std::vector<Shape> found;
    for (const ChartPrimitive& primitive : picture.primitives)
        if (const auto* shape = std::get_if<Shape>(&primitive); shape && shape->part == part)
            found.push_back(*shape);
    return found;
}

// The grid line of a value axis at the tick labelled `label` ("60%"): its height in the plot.
inline double grid_y(const ChartPicture& picture, const std::string& label) {
    const std::vector<ChartLine> lines = parts_of<ChartLine>(picture, ChartPart::grid);
    for (const ChartText& text : parts_of<ChartText>(picture, ChartPart::tick_label))
        if (text.text == label)
            for (const ChartLine& line : lines)
                if (line.from.y == text.at.y) return line.from.y;
    ADD_FAILURE() << "no grid line labelled " << label;
    return -1;
}

inline void expect_inside(const ChartPicture& picture) {
    const auto inside = [&](ChartPoint point) {
        EXPECT_GE(point.x, 0);
        EXPECT_LE(point.x, picture.width);
        EXPECT_GE(point.y, 0);
        EXPECT_LE(point.y, picture.height);
    };
    for (const ChartPrimitive& primitive : picture.primitives) {
        if (const auto* rect = std::get_if<ChartRect>(&primitive)) {
            inside({rect->left, rect->top});
            inside({rect->left + rect->width, rect->top + rect->height});
        } else if (const auto* line = std::get_if<ChartLine>(&primitive)) {
            inside(line->from);
            inside(line->to);
        } else if (const auto* polyline = std::get_if<ChartPolyline>(&primitive)) {
            for (ChartPoint point : polyline->points) inside(point);
        } else if (const auto* text = std::get_if<ChartText>(&primitive)) {
            inside(text->at);
        }
    }
}

}  // namespace tovmira
