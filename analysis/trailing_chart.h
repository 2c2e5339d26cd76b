// The chart of how each weekday's rise share moved over the fund's whole kept history: a line
// per weekday of its share over the trailing 250 trading days at each month end, with a legend
// and the chosen period's first day marked.
//   ChartPicture picture = trailing_share_chart(report, {.width = 400, .height = 280});
#pragma once

#include "analysis/chart_picture.h"
#include "analysis/fund_report.h"

namespace tovmira {

// The chart of `report.trailing` laid out for `size`: time runs left to right from the oldest to
// the newest day of the history, the value axis holds every point between round ticks, and the
// period's first day is a dashed vertical line where it falls after the history's first day (a
// period that holds the whole history has none). A report without the trailing shares says
// "无数据"; a history shorter than the window says so instead of drawing.
ChartPicture trailing_share_chart(const FundReport& report, ChartSize size);

}  // namespace tovmira
