// The report as text, UTF-8: as a person reads it, and tab-separated as the details window copies
// it; the table's cells and sentences for a window to show.   std::cout << report_text(report);
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/fund_report.h"
#include "analysis/weekday_report.h"

namespace tovmira {

// The details' table: a header row (星期, 交易日, 涨, 跌, 平, 上涨比例 and its interval, 平均涨跌
// and its interval, 定投收益率, 定投年化), then 周一 ... 周五; "--" where a figure does not exist.
using ReportRow = std::vector<std::string>;
std::array<ReportRow, 6> report_table(const WeekdayReport& report);

// The code and the status line; then, where there are details, the table in aligned columns and
// the three sentences, each block after an empty line. Lines end in "\n".
std::string report_text(const FundReport& report);

// The table's rows with their cells tab-separated, then the three sentences, one a line; only
// the status line where there are no details.
std::string report_tsv(const FundReport& report);

}  // namespace tovmira
