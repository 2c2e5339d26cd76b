#include "history/listing.h"

#include <utility>

#include "text/array.h"
#include "text/dates.h"
#include "text/find.h"
#include "text/gbk_literal.h"
#include "text/markers.h"
#include "text/numbers.h"

namespace tovmira {

SourceRead read_listing(const HistorySources& sources, TextView fund_code,
                        HistoryProgress& progress, StopCheck& stop) {
    Text status;
    const Text first_page =
        fetch_source_text(listing_page_address(sources.listing_prefix, fund_code, 1), status, stop);
    if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
    if (!listing_page_read_ok(status, first_page))
        return read_ended(SourceRead::Kind::unanswered, std::move(status));
    // "pages:" without a count after it: a listing cut short, a failed read rather than a fund
    // without records.
    if (!listing_holds_page_count(first_page))
        return read_ended(SourceRead::Kind::failed, "读不到页数"_gbk);
    const int page_count = listing_page_count(first_page);
    if (page_count <= 0) return read_ended(SourceRead::Kind::not_found);

    SourceRead read;
    read.kind = SourceRead::Kind::history;
    TextArray page_rows;
    for (int page = 1; page <= page_count; ++page) {
        progress.reading_page(page, page_count);
        Text page_text = fetch_source_text(
            listing_page_address(sources.listing_prefix, fund_code, page), status, stop);
        if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
        if (!listing_page_read_ok(status, page_text)) ++read.failed_pages;
        // Rows of a page cut short are whole rows and still count; the status names the page.
        cut_listing_rows(page_text, page_rows);
        if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
        for (const Text& row : page_rows) read.records.push_back(read_listing_row(row));
        // One event point per page, whatever the page held, so the window never goes stale.
        stop.handle_events();
        if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
        // Every page the count names is asked for, each with a request of its own, however
        // large the count; only closing the window or a newer click ends the paging early. The
        // last page ends the loop here, so a count of INT_MAX never steps `page` past it.
        if (page == page_count) break;
    }
    return read;
}

Text listing_page_address(TextView prefix, TextView fund_code, int page) {
    Text address(prefix);
    address += fund_code;
    address += "&page=";
    address += integer_to_text(page);
    address += "&per=";
    address += integer_to_text(listing_page_rows);
    return address;
}

int listing_page_count(TextView page_text) {
    return text_to_integer(text_between(page_text, "pages:", ","));
}

bool listing_holds_page_count(TextView page_text) {
    const int count_at = find_text(page_text, "pages:");
    return count_at >= 1 && find_text(page_text, ",", count_at) >= 1;
}

bool listing_page_read_ok(TextView status_text, TextView page_text) {
    return answered_ok(status_text) && find_text(page_text, "pages:") >= 1;
}

int cut_listing_rows(TextView page_text, TextArray& rows) {
    return text_between_all(page_text, "<tr><td>", "</tr>", rows, {.case_sensitive = false});
}

DayRecord read_listing_row(TextView row) {
    DayRecord record;
    // The first cell's text runs from the row's start to the first "</td>"; it is read in place,
    // since this runs for every row of the history.
    const int cell_end = find_text(row, "</td>");
    if (cell_end == -1) return record;
    record.day = day_of_date(text_to_date(row.substr(0, static_cast<std::size_t>(cell_end) - 1)));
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

}  // namespace tovmira
