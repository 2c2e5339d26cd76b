// What each share stands on, as the result labels' tooltips and accessible descriptions carry
// it: "周一：涨 412 天，跌 371 天，平 18 天，平均涨跌 +0.04%" (GBK).
//   write_descriptions(window, count_period(history.records, period, query_day));
#pragma once

#include <cstdint>

#include "app/period_count.h"
#include "app/query_window.h"
#include "text/types.h"

namespace tovmira {

// "周一" ... "周五" for index 0 ... 4 (GBK).
const Text& weekday_name(int index);

// A mean change in percent with two decimals and its sign ("+0.04%", "-1.20%"); "0.00%" when it
// rounds to zero; "--" when no day's change is known (`known` is 0).
Text mean_change_text(double change_sum, std::int32_t known);

// The description of weekday `index` (0 Monday ... 4 Friday) in `count`: its rises, falls,
// unchanged days and mean change, or "周一：没有可统计的交易日" when the period has none of its
// days.
Text weekday_description(const PeriodCount& count, int index);

// Gives both result labels of each weekday that weekday's description.
void write_descriptions(QueryWindow& window, const PeriodCount& count);

// Removes the description of every result label, as when nothing was counted.
void clear_descriptions(QueryWindow& window);

}  // namespace tovmira
