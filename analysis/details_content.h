// What the details window shows for one report, toolkit-free: its title, the table's cells with
// what a screen reader says for each, the sentences and the status line, and the copied text.
//   DetailsContent content = details_content(report);  // a window shows content.rows ...
#pragma once

#include <string>
#include <vector>

#include "analysis/fund_report.h"

namespace tovmira {

// The details window's title.
inline constexpr char details_window_title[] = "Tovmira - 详细分析";

// One column of the table: its header and what the figure under it is.
struct DetailsColumn {
    std::string header;       // "上涨比例"
    std::string description;  // "上涨日在涨跌日中的比例"
};

// One cell: what it shows and what a screen reader says for it, with the weekday and the column
// and, for a share or a mean, its interval: "周一 上涨比例 52.30%（95% 区间 47.20% 至 60.37%）".
struct DetailsCell {
    std::string text;
    std::string accessible_name;
};

struct DetailsContent {
    std::string title = details_window_title;
    std::string status;                  // the main window's status line, always shown
    std::vector<DetailsColumn> columns;  // 星期, 交易日, ... 定投年化: always all eleven
    std::vector<std::vector<DetailsCell>> rows;  // 周一 ... 周五; none without details
    std::vector<std::string> sentences;          // the three; none without details
    std::string copied_text;                     // what Ctrl+C copies: report_tsv, lines end "\n"
};

// The content of the details window for `report`: with details, the table of report_table and
// the sentences of report_sentences; without, the status line above an empty table.
DetailsContent details_content(const FundReport& report);

}  // namespace tovmira
