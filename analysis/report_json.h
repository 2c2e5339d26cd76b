// The report as one JSON object for scripts, UTF-8.
//   std::cout << report_json(fund_report(code, history, Period::one_year, today));
#pragma once

#include <string>

#include "analysis/fund_report.h"

namespace tovmira {

// One JSON object: code, name, period, status, labels, weekdays (five objects, or null without
// details), rise_fall_test and change_test (statistic, df, p, or null); every percentage a number
// in percent and null where a figure does not exist. Ends in "\n".
std::string report_json(const FundReport& report);

}  // namespace tovmira
