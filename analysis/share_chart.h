// The chart of the chosen period's rise shares: per weekday a bar with its 95% interval as a
// whisker and its share written over it, and a line at the share of all five weekdays together.
//   ChartPicture picture = rise_share_chart(report, {.width = 400, .height = 280});
#pragma once

#include <optional>

#include "analysis/chart_picture.h"
#include "analysis/fund_report.h"

namespace tovmira {

// The rise share of all five weekdays together, in percent: their rises over their rises and
// falls; none when no weekday rose or fell.
std::optional<double> overall_rise_share(const WeekdayReport& details);

// The chart of `report` laid out for `size`. The value axis starts at 0% (bars start there) and
// ends at the first round tick above every bar and whisker. A weekday without a share has no bar
// and says "无数据"; a report without details says only that.
ChartPicture rise_share_chart(const FundReport& report, ChartSize size);

}  // namespace tovmira
