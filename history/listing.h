// The fund-data service's old listing, 40 days a page: its pages asked for one after another,
// and what a page holds (its page count after "pages:", its table rows, each row's day).
//   SourceRead read = read_listing(sources, code, progress, stop);
#pragma once

#include <string_view>

#include "history/day_record.h"
#include "history/source_read.h"
#include "history/sources.h"
#include "text/types.h"

namespace tovmira {

// Rows asked for per page.
inline constexpr int listing_page_rows = 40;

// The listing, page by page: page 1 once to learn whether the listing answers and how many pages
// it has, then every page from 1 on, each reported to `progress` before it is asked for. A first
// page that is no listing page leaves the read unanswered; one that says "pages:" without a count
// fails it ("读不到页数"). A page that fails counts in failed_pages, its whole rows still counted.
// The window handles its events once per page, through `stop`, which is asked after every request
// and every such point.
SourceRead read_listing(const HistorySources& sources, TextView fund_code,
                        HistoryProgress& progress, StopCheck& stop);

// prefix + fund_code exactly as typed (no trimming, no escaping) + "&page=" + n + "&per=40".
Text listing_page_address(TextView prefix, TextView fund_code, int page);

// The number after the first "pages:" up to the next ","; 0 when either is missing.
int listing_page_count(TextView page_text);

// Whether the page states a page count at all: a "pages:" with a "," somewhere after it. A
// listing cut short or a foreign page lacks it, while a listing of no rows says "pages:0,".
bool listing_holds_page_count(TextView page_text);

// Whether a listing page arrived whole and as the listing: answered with 2xx and holding the
// "pages:" that ends every listing page (a body cut short or a foreign page lacks it).
bool listing_page_read_ok(TextView status_text, TextView page_text);

// Empties `rows`, then fills it with the page's table rows, each the text between "<tr><td>" and
// "</tr>" (letter case ignored), trimmed: the first cell's text, "</td>", then the other cells.
// Returns the row count.
int cut_listing_rows(TextView page_text, TextArray& rows);

// The day of one cut row: its date from the first cell (up to the first "</td>"), a rise when it
// holds "tor bold red", a fall when it holds "tor bold grn" (both for both), and the change in
// percent from the cell of that class ("-1.16%"). A first cell that is no date gives no_day.
DayRecord read_listing_row(TextView row);

}  // namespace tovmira
