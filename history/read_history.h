// read_history: a fund's daily history from the first source that answers (the one-file
// history, the listing, the pages of 20), one request after another through http_fetch.
//   History history = read_history(built_in_history_sources(), code, progress, stop);
#pragma once

#include "history/day_record.h"
#include "history/source_read.h"
#include "history/sources.h"
#include "http/stop_check.h"
#include "text/types.h"

namespace tovmira {

struct History {
    enum class Outcome {
        counted,     // `records` hold the history (fewer when pages failed)
        not_found,   // the service knows no history for the code
        money_fund,  // a money-market fund: no rises or falls to count
        failed,      // no source answered, or one answered without a history: `failure` says
                     // what the last one did ("712 服务器未响应!", "读不到页数", ...)
        stopped,     // the stop check said no
    };
    Outcome outcome = Outcome::failed;
    DayRecords records;  // in the source's order; no_day for a record without a readable date
    Text fund_name;      // GBK, when the source names the fund
    int failed_pages = 0;
    Text failure;  // a status text ("712 服务器未响应!", "404 Not Found") or "读不到净值历史"
};

// Every request goes out with `stop`, which it asks while it waits; the read asks it after every
// request and after every other point where the window handled its events (once per page, which
// it asks `stop` to let the window do), and ends at once, with nothing more asked or read, when
// it says no.
History read_history(const HistorySources& sources, TextView fund_code, HistoryProgress& progress,
                     StopCheck& stop);

}  // namespace tovmira
