// The charts' colours: one per weekday from the Okabe-Ito palette, which readers with any common
// colour vision deficiency still tell apart, and the greys of text, axes and grid.
//   ChartColour monday = weekday_colours[0];
#pragma once

#include <array>

#include "analysis/chart_picture.h"

namespace tovmira {

// Monday ... Friday: blue, orange, bluish green, vermillion, reddish purple.
inline constexpr std::array<ChartColour, 5> weekday_colours = {{
    {0, 114, 178},
    {230, 159, 0},
    {0, 158, 115},
    {213, 94, 0},
    {204, 121, 167},
}};

inline constexpr ChartColour text_colour{0, 0, 0};
inline constexpr ChartColour axis_colour{64, 64, 64};
inline constexpr ChartColour grid_colour{221, 221, 221};
inline constexpr ChartColour whisker_colour{0, 0, 0};
inline constexpr ChartColour overall_colour{80, 80, 80};
inline constexpr ChartColour muted_text_colour{96, 96, 96};

}  // namespace tovmira
