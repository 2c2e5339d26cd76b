// read_history: a fund's daily history from the first source that answers (the one-file
// history, the listing, the pages of 20), one request after another through http_fetch.
//   History history = read_history(built_in_history_sources(), code, progress);
#pragma once

#include "history/day_record.h"
#include "history/sources.h"
#include "text/types.h"

namespace tovmira {

// What a read tells whoever shows it, and how it learns that it must stop.
class HistoryProgress {
  public:
    virtual ~HistoryProgress() = default;
    // Before the one-file history is asked for.
    virtual void reading_history_file() = 0;
    // Before page `page` of `page_count` is asked for (the listing's and the pages of 20).
    virtual void reading_page(int page, int page_count) = 0;
    // Asked after every request and every other point where the window handled its events:
    // false ends the read at once, with nothing more asked or read.
    virtual bool may_continue() = 0;
};

struct History {
    enum class Outcome {
        counted,     // `records` hold the history (fewer when pages failed)
        not_found,   // the service knows no history for the code
        money_fund,  // a money-market fund: no rises or falls to count
        failed,      // no source answered; `failure` says what the last one did
        stopped,     // may_continue() said no
    };
    Outcome outcome = Outcome::failed;
    DayRecords records;  // in the source's order; no_day for a record without a readable date
    Text fund_name;      // GBK, when the source names the fund
    int failed_pages = 0;
    Text failure;  // a status text ("712 服务器未响应!", "404 Not Found") or "读不到净值历史"
};

History read_history(const HistorySources& sources, TextView fund_code, HistoryProgress& progress);

}  // namespace tovmira
