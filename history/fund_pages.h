// The history in pages of 20: the service's paged history asked for page after page with the
// Referer it wants, and one page's answer read into day records, newest first.
//   SourceRead read = read_fund_pages(sources, code, progress, stop);
//   FundPage page = read_fund_page(body);  int pages = fund_page_count(page, beijing_today());
#pragma once

#include <cstdint>
#include <string_view>

#include "history/day_record.h"
#include "history/source_read.h"
#include "history/sources.h"
#include "text/types.h"

namespace tovmira {

// Rows the service gives a page at most, whatever a request asks for.
inline constexpr int fund_page_rows = 20;

struct FundPage {
    enum class Kind {
        page,        // a page of the history (perhaps of no rows: an unknown code)
        refused,     // ErrCode other than 0: the service refused the request (-999)
        unreadable,  // not JSON of that shape, or cut short
    };
    Kind kind = Kind::unreadable;
    double total_count = 0;   // TotalCount: the days of the whole history
    bool money_fund = false;  // FundType "005"
    DayRecords records;       // the page's days; kept up to the last whole one when cut short
};

// The pages one after another with the Referer: page 1 tells how many there are, each later one
// is reported to `progress` before it is asked for. Page 1 answered without 2xx, or with
// something that is no page, leaves the read unanswered; a refusal fails it ("服务器拒绝了请求").
// A later page that fails counts in failed_pages, its whole records still counted. The window
// handles its events once per page, through `stop`, which is asked after every request and every
// such point. A day that comes twice (a day published while the pages were read) counts once.
SourceRead read_fund_pages(const HistorySources& sources, TextView fund_code,
                           HistoryProgress& progress, StopCheck& stop);

// address + "?fundCode=" + code as typed + "&pageIndex=" + n + "&pageSize=20&startDate=&endDate=".
Text fund_page_address(TextView address, TextView fund_code, int page);

// The request header line the service wants: "Referer: " + referer_prefix + code + ".html", with
// any control character of the code left out so that it stays one line.
Text fund_page_referer(TextView referer_prefix, TextView fund_code);

// Reads a page's bytes (UTF-8 JSON, or JSON wrapped in 'callback(...)').
FundPage read_fund_page(std::string_view body);

// The most days a history can hold on `today` (days since 1899-12-30): one a calendar day from
// 1990-01-01 on, earlier than any fund the service lists. 0 for a day before that.
double fund_days_limit(std::int32_t today);

// The pages a history of page.total_count days takes on `today`: ceil(total / 20), a total above
// fund_days_limit(today) taken as that limit, so that no count however large makes a query ask
// more than about 700 pages.
int fund_page_count(const FundPage& page, std::int32_t today);

}  // namespace tovmira
