/*
 * Builds the address of one page of a fund's history listing and reads a fetched page: its page
 * count, its table rows, and whether the server answered with a 2xx status and a page count.
 */
#include "app/history_paging.h"

#include "text/find.h"
#include "text/gbk_literal.h"
#include "text/markers.h"
#include "text/numbers.h"

namespace tovmira {

// The fund code is appended as given, then the page and rows_per_page: page 4 adds &page=4&per=
// followed by the row count.
Text page_address(TextView url_prefix, TextView fund_code, int page) {
    Text address(url_prefix);
    address += fund_code;
    address += "&page=";
    address += integer_to_text(page);
    address += "&per=";
    address += integer_to_text(rows_per_page);
    return address;
}

int page_count_of(TextView page_text) {
    return text_to_integer(text_between(page_text, "pages:", ","));
}

bool holds_page_count(TextView page_text) {
    const int count_at = find_text(page_text, "pages:");
    return count_at >= 1 && find_text(page_text, ",", count_at) >= 1;
}

int cut_page_rows(TextView page_text, TextArray& page_rows) {
    return text_between_all(page_text, "<tr><td>", "</tr>", page_rows,
                            {.case_sensitive = false, .prefix = "日期"_gbk});
}

// Any status starting with 2 and two digits passes: 200 and 204 do, while 2x0 and 20 do not.
bool answered_ok(TextView status_text) {
    return status_text.size() >= 3 && status_text[0] == '2' && status_text[1] >= '0' &&
           status_text[1] <= '9' && status_text[2] >= '0' && status_text[2] <= '9';
}

bool page_read_ok(TextView status_text, TextView page_text) {
    return answered_ok(status_text) && find_text(page_text, "pages:") >= 1;
}

}  // namespace tovmira
