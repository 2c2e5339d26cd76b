// What the three sources of a fund's history (the one-file history, the old listing, the pages
// of 20) have in common: the shape of a read of one of them, SourceRead and its kind; the
// progress a read reports; the one request through which each asks the service; and the one
// test of whether the service answered (2xx).
//   SourceRead read = read_trend_file(sources, code, progress, stop);
#pragma once

#include <string_view>

#include "history/day_record.h"
#include "http/stop_check.h"
#include "text/types.h"

namespace tovmira {

// What a read tells whoever shows it.
class HistoryProgress {
  public:
    virtual ~HistoryProgress() = default;
    // Before the one-file history is asked for.
    virtual void reading_history_file() = 0;
    // Before page `page` of `page_count` is asked for (the listing's and the pages of 20).
    virtual void reading_page(int page, int page_count) = 0;
};

// What reading one source came to.
struct SourceRead {
    enum class Kind {
        history,     // `records` hold the history (fewer when pages failed)
        money_fund,  // a money-market fund: no rises or falls to count
        not_found,   // the source knows no history for the code
        unanswered,  // the source did not answer as itself (`failure` says what came): the next
                     // source is asked
        failed,      // it answered as itself, but not with a history (`failure` says why)
        stopped,     // the stop check said no
    };
    Kind kind = Kind::unanswered;
    DayRecords records;    // in the source's order; no_day for a record without a readable date
    Text fund_name;        // GBK, when the source names the fund
    int failed_pages = 0;  // pages that could not be read whole
    Text failure;  // a status text ("712 服务器未响应!", "404 Not Found") or what failed
};

// A read that came to `kind` without a history, `failure` saying why when it does.
SourceRead read_ended(SourceRead::Kind kind, Text failure = {});

// "读不到净值历史": what a source that sent something other than a fund's history gave.
const Text& unreadable_history();

// Whether an exchange got an answer of the 2xx class: `status_text` as http_fetch leaves it,
// '200 OK' for a response, a numbered failure such as '712 服务器未响应!' otherwise. The one
// place every source decides it.
bool answered_ok(TextView status_text);

// One GET of a source through http_fetch, asking `stop` while it waits; its status or failure
// message in `status`. The body as text (decoded from a charset the page declares) ...
Text fetch_source_text(TextView address, Text& status, StopCheck& stop);
// ... or as the bytes that arrived (the JSON sources send UTF-8, which is read as it is), with
// the request header lines `header_lines` (CR LF between them).
ByteSet fetch_source_bytes(TextView address, Text& status, StopCheck& stop,
                           TextView header_lines = {});

// The bytes as a view of chars.
std::string_view view_of(const ByteSet& bytes);

}  // namespace tovmira
