#include "history/read_history.h"

#include <string_view>
#include <utility>

#include "history/fund_pages.h"
#include "history/listing.h"
#include "history/trend_file.h"
#include "http/fetch.h"
#include "text/array.h"
#include "text/find.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

// One GET through http_fetch: the body as text, its status or failure message in `status`.
Text fetch_text(TextView address, Text& status, StopCheck& stop) {
    status.clear();
    return http_fetch(address, {.method = 0, .status_text = &status, .stop = &stop});
}

// One GET through http_fetch: the body's bytes as they arrived (the live sources send UTF-8,
// which the JSON reader takes as it is), its status or failure message in `status`.
ByteSet fetch_bytes(TextView address, Text& status, StopCheck& stop, TextView header_lines = {}) {
    status.clear();
    ByteSet body;
    http_fetch(address, {.method = 0,
                         .request_headers = header_lines,
                         .status_text = &status,
                         .response_body = &body,
                         .result_text = false,
                         .stop = &stop});
    return body;
}

std::string_view view_of(const ByteSet& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

History ended(History::Outcome outcome, Text failure = {}) {
    History history;
    history.outcome = outcome;
    history.failure = std::move(failure);
    return history;
}

const Text& unreadable_history() {
    return "读不到净值历史"_gbk;
}

// The listing, page by page, once its counting request answered as the listing.
History read_listing(TextView prefix, TextView fund_code, TextView first_page,
                     HistoryProgress& progress, StopCheck& stop) {
    // "pages:" without a count after it: a listing cut short, a failed read rather than a fund
    // without records.
    if (!holds_page_count(first_page)) return ended(History::Outcome::failed, "读不到页数"_gbk);
    const int page_count = page_count_of(first_page);
    if (page_count <= 0) return ended(History::Outcome::not_found);

    History history;
    history.outcome = History::Outcome::counted;
    TextArray page_rows;
    Text status;
    for (int page = 1; page <= page_count; ++page) {
        progress.reading_page(page, page_count);
        Text page_text = fetch_text(page_address(prefix, fund_code, page), status, stop);
        if (!stop.may_go_on()) return ended(History::Outcome::stopped);
        if (!page_read_ok(status, page_text)) ++history.failed_pages;
        // Rows of a page cut short are whole rows and still count; the status names the page.
        cut_page_rows(page_text, page_rows);
        if (!stop.may_go_on()) return ended(History::Outcome::stopped);
        for (const Text& row : page_rows) history.records.push_back(read_listing_row(row));
        // One event point per page, whatever the page held, so the window never goes stale.
        stop.handle_events();
        if (!stop.may_go_on()) return ended(History::Outcome::stopped);
        // Every page the count names is asked for, each with a request of its own, however
        // large the count; only closing the window or a newer click ends the paging early. The
        // last page ends the loop here, so a count of INT_MAX never steps `page` past it.
        if (page == page_count) break;
    }
    return history;
}

// The pages of 20, one request after another; page 1 tells how many there are.
History read_fund_pages(TextView address, TextView fund_code, HistoryProgress& progress,
                        StopCheck& stop) {
    const Text referer = fund_page_referer(fund_code);
    Text status;
    ByteSet body = fetch_bytes(fund_page_address(address, fund_code, 1), status, stop, referer);
    if (!stop.may_go_on()) return ended(History::Outcome::stopped);
    if (!answered_ok(status)) return ended(History::Outcome::failed, std::move(status));
    FundPage first = read_fund_page(view_of(body));
    if (first.kind == FundPage::Kind::refused)
        return ended(History::Outcome::failed, "服务器拒绝了请求"_gbk);
    if (first.kind == FundPage::Kind::unreadable)
        return ended(History::Outcome::failed, unreadable_history());
    if (first.money_fund) return ended(History::Outcome::money_fund);
    if (first.total_count <= 0) return ended(History::Outcome::not_found);

    History history;
    history.outcome = History::Outcome::counted;
    history.records = std::move(first.records);
    const int page_count = fund_page_count(first, beijing_today());
    for (int page = 2; page <= page_count; ++page) {
        progress.reading_page(page, page_count);
        body = fetch_bytes(fund_page_address(address, fund_code, page), status, stop, referer);
        if (!stop.may_go_on()) return ended(History::Outcome::stopped);
        FundPage next = read_fund_page(view_of(body));
        const bool read_whole = answered_ok(status) && next.kind == FundPage::Kind::page;
        if (!read_whole) ++history.failed_pages;
        // Whole records of a page cut short still count, as a listing page's whole rows do.
        history.records.insert(history.records.end(), next.records.begin(), next.records.end());
        stop.handle_events();
        if (!stop.may_go_on()) return ended(History::Outcome::stopped);
        // A page read whole without a record lies past the history's end, whatever TotalCount
        // claimed: the history is complete. (A failed page says nothing of the end: go on.)
        if (read_whole && next.records.empty()) break;
        if (page == page_count) break;
    }
    // A day published while the pages were read shifts every later page by one row, so the
    // last day of a page can come again at the top of the next: each day counts once.
    drop_repeated_days(history.records);
    return history;
}

}  // namespace

History read_history(const HistorySources& sources, TextView fund_code, HistoryProgress& progress,
                     StopCheck& stop) {
    // 1. The whole history in one file.
    Text status;
    progress.reading_history_file();
    ByteSet script =
        fetch_bytes(trend_file_address(sources.trend_file_prefix, fund_code), status, stop);
    if (!stop.may_go_on()) return ended(History::Outcome::stopped);
    if (answered_ok(status)) {
        TrendFile file = read_trend_file(view_of(script));
        if (file.kind != TrendFile::Kind::unreadable) {
            History history;
            history.outcome = file.kind == TrendFile::Kind::history ? History::Outcome::counted
                                                                    : History::Outcome::money_fund;
            history.records = std::move(file.records);
            history.fund_name = std::move(file.fund_name);
            return history;
        }
    }
    script = ByteSet();

    // 2. The listing, when its counting request answers as the listing.
    Text first_page = fetch_text(page_address(sources.listing_prefix, fund_code, 1), status, stop);
    if (!stop.may_go_on()) return ended(History::Outcome::stopped);
    if (answered_ok(status) && find_text(first_page, "pages:") >= 1)
        return read_listing(sources.listing_prefix, fund_code, first_page, progress, stop);
    first_page = Text();

    // 3. The pages of 20.
    return read_fund_pages(sources.fund_pages_address, fund_code, progress, stop);
}

}  // namespace tovmira
