// The history in pages of 20: the addresses of the service's paged history, the Referer it asks
// for, and one page's answer read into day records, newest first.
//   FundPage page = read_fund_page(body);  int pages = fund_page_count(page, beijing_today());
#pragma once

#include <cstdint>
#include <string_view>

#include "history/day_record.h"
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

// address + "?fundCode=" + code as typed + "&pageIndex=" + n + "&pageSize=20&startDate=&endDate=".
Text fund_page_address(TextView address, TextView fund_code, int page);

// The request header line the service wants: "Referer: https://fundf10.eastmoney.com/jjjz_"
// + code + ".html", with any control character of the code left out so that it stays one line.
Text fund_page_referer(TextView fund_code);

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
