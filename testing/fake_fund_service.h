// FakeFundService: a local stand-in for the fund-data service, a real HTTP server on 127.0.0.1
// serving one generated history through all three of its sources (the listing 40 rows a page, the
// one-file history, the pages of 20), able to take the listing offline and to fail chosen answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/sources.h"
#include "testing/raw_http_server.h"

namespace tovmira::testing {

enum class DayChange { rise, fall, unchanged };

// One listed trading day: its date as the first cell shows it ('2020-04-24') and its change.
struct HistoryDay {
    std::string date;
    DayChange change = DayChange::unchanged;
    // The change in units of 0.0001 percent (8512 is 0.8512%), as the one-file history gives it;
    // the listing and the pages show it rounded to two decimals. nullopt: 0.85%, -1.16% or 0 by
    // `change`.
    std::optional<int> growth = std::nullopt;
    // No change figure at all, as for a fund's first day: "" in the pages, 0 in the file.
    bool first_day = false;
};

// `trading_days` days, newest first, ending on Friday 2020-04-24 and going back over weekdays
// only; rises, falls and unchanged days mixed by a fixed pseudo-random sequence from `seed`.
// Unchanged days include moves of 0.004% and -0.0049% that show as 0.00; the oldest day is a
// first day without a figure.
std::vector<HistoryDay> generate_history(int trading_days, std::uint32_t seed = 1);

// The three sources of the service.
enum class Source { listing, trend_file, fund_pages, other };

// How one answer of the service goes wrong.
enum class PageFailure {
    none,
    refuse,          // the connection is closed as soon as the request has been read
    stall,           // the request is read and never answered
    slow,            // the right page, but only after the slow delay
    break_mid_body,  // headers and half the body, then the connection closes
    wrong_content,   // 200 OK with a page that is not the listing
    server_error,    // 500 Internal Server Error
    not_found,       // 404 Not Found
    error_page,      // a redirect to an HTML error page that answers 200
    refused,         // the pages of 20: 200 with ErrCode -999, as without the Referer
};

class FakeFundService {
  public:
    explicit FakeFundService(std::vector<HistoryDay> history);
    ~FakeFundService();
    FakeFundService(const FakeFundService&) = delete;
    FakeFundService& operator=(const FakeFundService&) = delete;

    // "http://127.0.0.1:<port>/f10/F10DataApi.aspx?type=lsjz&code=": the listing's prefix.
    std::string url_prefix() const;
    // "http://127.0.0.1:<port>/pingzhongdata/": the one-file history's prefix.
    std::string trend_file_prefix() const;
    // "http://127.0.0.1:<port>/f10/lsjz": the pages of 20.
    std::string fund_pages_address() const;
    // All three, as a query takes them.
    HistorySources sources() const;

    // Today's world: the listing answers 302 to an address of its own that answers 404.
    void set_listing_gone(bool gone);
    // A money-market fund: the file holds the income series instead of the net values and the
    // pages say FundType "005".
    void set_money_fund(bool money_fund);
    // The name the file gives in fS_name (UTF-8); empty: the file names no fund.
    void set_fund_name(std::string name);
    // The pages of 20 claim `count` as TotalCount instead of the history's length (a service
    // that gets its count wrong); nullopt: the true count.
    void set_claimed_total_count(std::optional<long long> count);
    // Pages of 20 past the history's end repeat its last page instead of listing nothing, as a
    // service would that never runs out of records.
    void set_endless_fund_pages(bool endless);
    // Every answer waits this long before it is sent (default none).
    void set_answer_delay(std::chrono::milliseconds delay);

    // Every request for listing page `page` fails as given (none mends it).
    void fail_page(int page, PageFailure failure);
    // Every request for page `page` of the pages of 20 fails as given.
    void fail_fund_page(int page, PageFailure failure);
    // Every request to `source` fails as given.
    void fail_source(Source source, PageFailure failure);
    // The request_number-th request to arrive (1 for the first) fails as given; it takes
    // precedence over fail_page.
    void fail_request(int request_number, PageFailure failure);
    // How long a `slow` answer waits before it is sent (default 500 ms).
    void set_slow_delay(std::chrono::milliseconds delay);
    // Rows as '<TR><TD>' ... '</TR>' instead of lower case.
    void set_upper_case_row_tags(bool upper);

    // The request targets received so far, in order ("/f10/F10DataApi.aspx?type=lsjz&code=...").
    std::vector<std::string> request_targets() const;
    // The page number of every request so far (0 when a target names none).
    std::vector<int> requested_pages() const;
    std::size_t request_count() const;
    // The requests so far that went to `source`.
    std::size_t request_count(Source source) const;

    const std::vector<HistoryDay>& history() const { return history_; }
    // The listing's body for `page` at `per` rows a page, as the service sends it (UTF-8).
    std::string page_body(int page, int per) const;
    // The one-file history's script (UTF-8), as the service sends it for `code`.
    std::string trend_file_body(std::string_view code) const;
    // A page of 20 as the service sends it (JSON, UTF-8).
    std::string fund_page_body(int page) const;

  private:
    Reply reply_to(const RecordedRequest& request);

    std::vector<HistoryDay> history_;
    mutable std::mutex mutex_;
    std::map<int, PageFailure> page_failures_;
    std::map<int, PageFailure> request_failures_;
    std::map<int, PageFailure> fund_page_failures_;
    std::map<Source, PageFailure> source_failures_;
    std::chrono::milliseconds slow_delay_{500};
    std::chrono::milliseconds answer_delay_{0};
    bool upper_case_rows_ = false;
    bool listing_gone_ = false;
    bool money_fund_ = false;
    std::optional<long long> claimed_total_count_;
    bool endless_fund_pages_ = false;
    std::string fund_name_ = "示例成长混合A";
    int requests_seen_ = 0;
    std::unique_ptr<RawHttpServer> server_;  // last: stops before the state it reads goes away
};

// The page number in a listing target: the digits after its last "&page=" (0 when absent).
int page_of_target(std::string_view target);

// The source a request target asks.
Source source_of_target(std::string_view target);

}  // namespace tovmira::testing
