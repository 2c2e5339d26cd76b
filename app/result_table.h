// The result as tab-separated text that pastes into a spreadsheet as a table: a header row
// (blank, 周一 ... 周五), the 涨 row, the 跌 row, then the status line, each ended by "\n".
//   Text table = result_table_text(window);
#pragma once

#include "app/query_window.h"
#include "text/types.h"

namespace tovmira {

// The table of what the window's result labels and status line show now (GBK). A tab or line
// break inside a shown text becomes a space, so that every text stays in its own cell.
Text result_table_text(const QueryWindow& window);

}  // namespace tovmira
