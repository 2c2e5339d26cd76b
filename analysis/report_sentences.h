// The three plain sentences under the details' table (UTF-8): whether the rise shares differ
// between weekdays, whether the daily changes do, and which weekday the weekly plan favours.
//   std::string first = rise_fall_sentence(report.rise_fall_test);
#pragma once

#include <array>
#include <string>

#include "analysis/weekday_report.h"

namespace tovmira {

// "涨跌比例在星期之间的差别不显著（χ² = 3.2，p = 0.52），可能只是随机波动", "…差别显著…"
// at p < 0.05, or why there is no test.
std::string rise_fall_sentence(const WeekdayTest& test);

// The same for the daily changes, with the Kruskal-Wallis H: "涨跌幅在星期之间的差别…".
std::string change_sentence(const WeekdayTest& test);

// "每周定投：周三最好，收益率比最差的周四高 0.42 个百分点"; the earlier weekday where two tie.
// Otherwise says that fewer than two weekdays bought or that their returns do not differ.
std::string plan_sentence(const WeekdayReport& report);

// The three, in that order.
std::array<std::string, 3> report_sentences(const WeekdayReport& report);

}  // namespace tovmira
