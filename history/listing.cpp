#include "history/listing.h"

#include "text/dates.h"
#include "text/find.h"
#include "text/gbk_literal.h"
#include "text/markers.h"
#include "text/numbers.h"

namespace tovmira {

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

DayRecord read_listing_row(TextView row) {
    DayRecord record;
    // The first cell's text lies between the first "日期" and the next "</td>", as text_between
    // would cut it; it is read in place, since this runs for every row of the history.
    const Text& date_mark = "日期"_gbk;
    const int mark_at = find_text(row, date_mark);
    if (mark_at == -1) return record;
    const int date_at = mark_at + static_cast<int>(date_mark.size());
    const int cell_end = find_text(row, "</td>", date_at);
    if (cell_end == -1) return record;
    record.day = day_of_date(text_to_date(row.substr(
        static_cast<std::size_t>(date_at) - 1, static_cast<std::size_t>(cell_end - date_at))));
    // A row rises when "tor bold red" is in it and falls when "tor bold grn" is; one walk over
    // the places of their common start finds both. The walk steps on from the byte after each
    // place, which starts a character because the place starts with an ASCII letter.
    constexpr TextView kChangeClass = "tor bold ";
    bool change_read = false;
    for (int at = find_text(row, kChangeClass); at != -1;
         at = find_text(row, kChangeClass, at + 1)) {
        const TextView colour = row.substr(static_cast<std::size_t>(at) - 1 + kChangeClass.size());
        record.rise = record.rise || colour.starts_with("red");
        record.fall = record.fall || colour.starts_with("grn");
        if (!change_read) {
            // The change is the text of the first cell of this class: "...'>-1.16%</td>".
            change_read = true;
            const std::size_t open_end = colour.find('>');
            const std::size_t close = colour.find('<', open_end);
            if (open_end != TextView::npos && close != TextView::npos) {
                if (std::optional<double> change =
                        change_of_text(colour.substr(open_end + 1, close - open_end - 1)))
                    record.change = *change;
            }
        }
    }
    return record;
}

bool answered_ok(TextView status_text) {
    return status_text.size() >= 3 && status_text[0] == '2' && status_text[1] >= '0' &&
           status_text[1] <= '9' && status_text[2] >= '0' && status_text[2] <= '9';
}

bool page_read_ok(TextView status_text, TextView page_text) {
    return answered_ok(status_text) && find_text(page_text, "pages:") >= 1;
}

}  // namespace tovmira
