#include "history/fund_pages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "history/json_records.h"
#include "text/gbk_literal.h"
#include "text/numbers.h"

namespace tovmira {

SourceRead read_fund_pages(const HistorySources& sources, TextView fund_code,
                           HistoryProgress& progress, StopCheck& stop) {
    const TextView address = sources.fund_pages_address;
    const Text referer = fund_page_referer(sources.fund_pages_referer_prefix, fund_code);
    Text status;
    ByteSet body =
        fetch_source_bytes(fund_page_address(address, fund_code, 1), status, stop, referer);
    if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
    if (!answered_ok(status)) return read_ended(SourceRead::Kind::unanswered, std::move(status));
    FundPage first = read_fund_page(view_of(body));
    if (first.kind == FundPage::Kind::refused)
        return read_ended(SourceRead::Kind::failed, "服务器拒绝了请求"_gbk);
    if (first.kind == FundPage::Kind::unreadable)
        return read_ended(SourceRead::Kind::unanswered, unreadable_history());
    if (first.money_fund) return read_ended(SourceRead::Kind::money_fund);
    if (first.total_count <= 0) return read_ended(SourceRead::Kind::not_found);

    SourceRead read;
    read.kind = SourceRead::Kind::history;
    read.records = std::move(first.records);
    const int page_count = fund_page_count(first, beijing_today());
    for (int page = 2; page <= page_count; ++page) {
        progress.reading_page(page, page_count);
        body =
            fetch_source_bytes(fund_page_address(address, fund_code, page), status, stop, referer);
        if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
        FundPage next = read_fund_page(view_of(body));
        const bool read_whole = answered_ok(status) && next.kind == FundPage::Kind::page;
        if (!read_whole) ++read.failed_pages;
        // Whole records of a page cut short still count, as a listing page's whole rows do.
        read.records.insert(read.records.end(), next.records.begin(), next.records.end());
        stop.handle_events();
        if (!stop.may_go_on()) return read_ended(SourceRead::Kind::stopped);
        // A page read whole without a record lies past the history's end, whatever TotalCount
        // claimed: the history is complete. (A failed page says nothing of the end: go on.)
        if (read_whole && next.records.empty()) break;
        if (page == page_count) break;
    }
    // A day published while the pages were read shifts every later page by one row, so the
    // last day of a page can come again at the top of the next: each day counts once.
    drop_repeated_days(read.records);
    return read;
}

Text fund_page_address(TextView address, TextView fund_code, int page) {
    Text text(address);
    text += "?fundCode=";
    text += fund_code;
    text += "&pageIndex=";
    text += integer_to_text(page);
    text += "&pageSize=";
    text += integer_to_text(fund_page_rows);
    text += "&startDate=&endDate=";
    return text;
}

Text fund_page_referer(TextView referer_prefix, TextView fund_code) {
    Text line = "Referer: ";
    line += referer_prefix;
    for (char c : fund_code)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) line += c;
    line += ".html";
    return line;
}

FundPage read_fund_page(std::string_view body) {
    FundPage page;
    // Plain JSON, or JSON inside 'name(' ... ')': the object starts at the first '{'.
    const std::size_t start = body.find('{');
    if (start == std::string_view::npos) return page;
    JsonRecords read = read_json_records(body.substr(start), fund_page_shape);
    page.records = std::move(read.records);
    if (read.error_code.value_or(0) != 0) {
        page.kind = FundPage::Kind::refused;
        return page;
    }
    if (!read.parsed || !read.total_count || !(*read.total_count >= 0)) return page;
    // Days to list but no list of them: not the page it claims to be.
    if (!read.found_list && *read.total_count > 0) return page;
    page.kind = FundPage::Kind::page;
    page.total_count = *read.total_count;
    page.money_fund = read.fund_type == "005";
    return page;
}

double fund_days_limit(std::int32_t today) {
    constexpr std::int32_t first = 32874;  // 1990-01-01
    return today < first ? 0.0 : static_cast<double>(today) - first + 1;
}

int fund_page_count(const FundPage& page, std::int32_t today) {
    const double days = std::min(page.total_count, fund_days_limit(today));
    return static_cast<int>(std::ceil(days / fund_page_rows));
}

}  // namespace tovmira
