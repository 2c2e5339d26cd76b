/*
 * Serves one generated history over HTTP in three shapes: a paged HTML table wrapped in a script
 * variable, a single script holding whole series, and JSON pages of 20 rows. Each request reaches
 * reply_to through the server's handler. reply_to classifies the target by path and reads its page
 * number, then picks at most one configured failure under the mutex: by request number first, then
 * by source, then by page. A failure either replaces the answer outright or, for slow and
 * break_mid_body, changes how the normal answer is delivered. The setters change that shared state
 * under the same mutex, and the body builders copy what they need from it before rendering.
 */
#include "testing/fake_fund_service.h"

#include <chrono>
#include <cstdio>

namespace tovmira::testing {
namespace {

// The full listing prefix handed out by url_prefix; source_of_target matches only its path part,
// so any query after the path counts as the listing.
constexpr std::string_view listing_path = "/f10/F10DataApi.aspx?type=lsjz&code=";
// Where a gone listing redirects; reply_to answers this path 404 before it looks at the source.
constexpr std::string_view gone_listing_path = "/fundf10/F10DataApi.aspx";
constexpr std::string_view trend_path = "/pingzhongdata/";
constexpr std::string_view fund_pages_path = "/f10/lsjz";
constexpr std::string_view error_page_path = "/error.html";
// Rows per page of the JSON pages; fund_page_body also writes PageSize 20 as a literal, so the two
// must change together.
constexpr int fund_page_rows = 20;

// The day's change in units of 0.0001 percent; nullopt for a day without a figure.
std::optional<int> growth_of(const HistoryDay& day) {
    // A first day has no figure even when growth is set; generate_history leaves a growth on its
    // oldest day and relies on this check.
    if (day.first_day) return std::nullopt;
    if (day.growth) return day.growth;
    // Without an explicit growth, a rise gives 0.85% and a fall -1.16%, both exact at two
    // decimals.
    return day.change == DayChange::rise ? 8500 : day.change == DayChange::fall ? -11600 : 0;
}

// The change rounded half away from zero to two decimals, "-1.16", "0.00": what the listing
// and the pages show.
std::string two_decimals(int growth) {
    const int magnitude = growth < 0 ? -growth : growth;
    // Rounds the magnitude to hundredths, so halves go away from zero: -11600 gives 116 and
    // "-1.16", while -49 gives 0.
    const int hundredths = (magnitude + 50) / 100;
    char text[32];
    // The sign is dropped when rounding reaches zero, so -49 prints "0.00" rather than "-0.00"; 50
    // prints "0.01".
    std::snprintf(text, sizeof text, "%s%d.%02d", growth < 0 && hundredths > 0 ? "-" : "",
                  hundredths / 100, hundredths % 100);
    return text;
}

// "8512" as "0.8512": the file's figure with four decimals.
std::string four_decimals(int growth) {
    const int magnitude = growth < 0 ? -growth : growth;
    char text[32];
    // No rounding here: 8512 gives "0.8512" and -11600 gives "-1.1600".
    std::snprintf(text, sizeof text, "%s%d.%04d", growth < 0 ? "-" : "", magnitude / 10000,
                  magnitude % 10000);
    return text;
}

// The date as milliseconds since 1970 at midnight Beijing time; nullopt when it is no date.
std::optional<long long> beijing_milliseconds(const std::string& date) {
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The %c must stay unmatched, so requiring a count of exactly 3 rejects trailing text such as
    // "2020-04-24x" as well as short input such as "2020-04".
    if (std::sscanf(date.c_str(), "%d-%u-%u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    year_month_day ymd{year{y}, month{m}, day{d}};
    // Rejects impossible dates such as 2021-02-30, which sscanf alone accepts.
    if (!ymd.ok()) return std::nullopt;
    long long days_since_1970 = sys_days{ymd}.time_since_epoch().count();
    // Beijing midnight is eight hours before UTC midnight: "1970-01-02" gives 86400000 - 28800000
    // = 57600000.
    return days_since_1970 * 86400000LL - 8 * 3600000LL;
}

// The code in a target: what follows `key` up to the next '&' (or `end`).
std::string code_in(std::string_view target, std::string_view key, std::string_view end = "&") {
    std::size_t at = target.find(key);
    // An absent key yields an empty code rather than a failure.
    if (at == std::string_view::npos) return {};
    target.remove_prefix(at + key.size());
    // find gives npos when `end` is missing, and substr then takes the rest:
    // "/pingzhongdata/123456.js" with end ".js" gives "123456".
    return std::string(target.substr(0, target.find(end)));
}

// Writes the date zero-padded, as 2020-04-03, the form beijing_milliseconds parses back.
std::string format_date(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::string render_row(const HistoryDay& day, std::size_t index, bool upper_case) {
    // The cell class follows the day's marked change, not the sign of its growth, so an unchanged
    // day with growth 40 still gets bck.
    const char* change_class = day.change == DayChange::rise   ? "tor bold red"
                               : day.change == DayChange::fall ? "tor bold grn"
                                                               : "tor bold bck";
    const std::optional<int> figure = growth_of(day);
    // First days show "---" instead of a percentage.
    const std::string growth = figure ? two_decimals(*figure) + "%" : "---";
    char value[16];
    // Both net-value cells get a value that cycles with the row index: index 5 gives "1.0050", and
    // index 3000 wraps to "1.0000".
    std::snprintf(value, sizeof value, "%.4f", 1.0 + static_cast<double>(index % 3000) / 1000.0);
    // Only the row's opening and closing tags follow upper_case; the inner td tags stay lower
    // case.
    std::string row = upper_case ? "<TR><TD>" : "<tr><td>";
    row += day.date;
    row += "</td><td class='tor bold'>";
    row += value;
    row += "</td><td class='tor bold'>";
    row += value;
    row += "</td><td class='";
    row += change_class;
    row += "'>";
    row += growth;
    row += "</td><td>开放申购</td><td>开放赎回</td><td class='red unbold'></td>";
    row += upper_case ? "</TR>" : "</tr>";
    return row;
}

int integer_after(std::string_view target, std::string_view key) {
    // rfind takes the last occurrence, so "&page=2&page=7" gives 7.
    std::size_t at = target.rfind(key);
    if (at == std::string_view::npos) return 0;
    int value = 0;
    // Reads digits up to the first non-digit; a key followed by no digit gives 0, which page_body
    // and fund_page_body answer with an empty page.
    for (std::size_t i = at + key.size(); i < target.size() && target[i] >= '0' && target[i] <= '9';
         ++i)
        value = value * 10 + (target[i] - '0');
    return value;
}

}  // namespace

std::vector<HistoryDay> generate_history(int trading_days, std::uint32_t seed) {
    using namespace std::chrono;
    std::vector<HistoryDay> history;
    // A zero or negative count reserves nothing, and the loop below never runs, giving an empty
    // history.
    history.reserve(static_cast<std::size_t>(trading_days > 0 ? trading_days : 0));
    // Walks backwards from this Friday, so the first entry is the newest day.
    sys_days day = sys_days{year{2020} / April / 24};
    // Mixes the seed into the starting state; equal seeds always yield equal histories.
    std::uint32_t state = seed * 2654435761u + 12345u;
    while (static_cast<int>(history.size()) < trading_days) {
        weekday w{day};
        if (w != Saturday && w != Sunday) {
            // Only weekdays advance the state, so skipped weekend days draw no rolls.
            state = state * 1664525u + 1013904223u;
            // Rolls 0–44 are rises, 45–84 falls and 85–99 unchanged days.
            std::uint32_t roll = (state >> 16) % 100;
            std::uint32_t size = (state >> 4) % 30000;  // up to 3%
            DayChange change = roll < 45   ? DayChange::rise
                               : roll < 85 ? DayChange::fall
                                           : DayChange::unchanged;
            // Moves too small to show at two decimals are no change; 0.005% already shows.
            constexpr int small_moves[] = {0, 40, -40, 49, -49, 0};
            // Rises and falls are at least 50 units (0.005%), so they round to a visible 0.01 or
            // more; unchanged days take a small move by size % 6, e.g. size 7 gives 40.
            int growth = change == DayChange::rise   ? 50 + static_cast<int>(size)
                         : change == DayChange::fall ? -50 - static_cast<int>(size)
                                                     : small_moves[size % 6];
            history.push_back({format_date(year_month_day{day}), change, growth});
        }
        day -= days{1};
    }
    if (!history.empty()) {
        // The oldest day becomes a first day; its growth stays set, but growth_of ignores it.
        history.back().change = DayChange::unchanged;
        history.back().first_day = true;
    }
    return history;
}

int page_of_target(std::string_view target) {
    // Used for the listing and for requested_pages; the pages of 20 carry their number as
    // pageIndex, which reply_to reads separately.
    return integer_after(target, "&page=");
}

Source source_of_target(std::string_view target) {
    // Matches the path only, so a listing target with any query counts; the redirect target under
    // /fundf10 falls to other.
    if (target.starts_with("/f10/F10DataApi.aspx")) return Source::listing;
    if (target.starts_with(trend_path)) return Source::trend_file;
    if (target.starts_with(fund_pages_path)) return Source::fund_pages;
    return Source::other;
}

FakeFundService::FakeFundService(std::vector<HistoryDay> history) : history_(std::move(history)) {
    // The handler captures this, so the server has to stop before the members it reads are
    // destroyed; see the destructor.
    server_ = std::make_unique<RawHttpServer>(
        [this](const RecordedRequest& request) { return reply_to(request); });
}

FakeFundService::~FakeFundService() {
    // Destroys the server, whose handler refers to this, ahead of every other member.
    server_.reset();
}

std::string FakeFundService::url_prefix() const {
    // Each address is built from the running server's own url, so it carries that server's host
    // and port.
    return server_->url(listing_path);
}

std::string FakeFundService::trend_file_prefix() const {
    return server_->url(trend_path);
}

std::string FakeFundService::fund_pages_address() const {
    return server_->url(fund_pages_path);
}

HistorySources FakeFundService::sources() const {
    // The pages of 20 are refused, as the service refuses them, without the Referer of the fund's
    // own page on the service's real host.
    return {.listing_prefix = Text(url_prefix()),
            .trend_file_prefix = Text(trend_file_prefix()),
            .fund_pages_address = Text(fund_pages_address()),
            .fund_pages_referer_prefix = Text("https://fundf10.eastmoney.com/jjjz_")};
}

void FakeFundService::set_listing_gone(bool gone) {
    // reply_to reads these settings under the same mutex, so a setter may run while requests are
    // served; requests that take their snapshot afterwards see the change.
    std::lock_guard lock(mutex_);
    listing_gone_ = gone;
}

void FakeFundService::set_money_fund(bool money_fund) {
    std::lock_guard lock(mutex_);
    money_fund_ = money_fund;
}

void FakeFundService::set_claimed_total_count(std::optional<long long> count) {
    std::lock_guard lock(mutex_);
    claimed_total_count_ = count;
}

void FakeFundService::set_endless_fund_pages(bool endless) {
    std::lock_guard lock(mutex_);
    endless_fund_pages_ = endless;
}

void FakeFundService::set_fund_name(std::string name) {
    std::lock_guard lock(mutex_);
    fund_name_ = std::move(name);
}

void FakeFundService::set_answer_delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    answer_delay_ = delay;
}

void FakeFundService::fail_fund_page(int page, PageFailure failure) {
    std::lock_guard lock(mutex_);
    // A later call for the same page replaces the earlier failure; setting none keeps the entry,
    // and the page then answers normally.
    fund_page_failures_[page] = failure;
}

void FakeFundService::fail_source(Source source, PageFailure failure) {
    std::lock_guard lock(mutex_);
    // A source failure overrides page failures for every request to that source, but not a failure
    // set for a request number.
    source_failures_[source] = failure;
}

std::size_t FakeFundService::request_count(Source source) const {
    // Counts from the server's own record of requests, classifying each target again with
    // source_of_target.
    std::size_t count = 0;
    for (const RecordedRequest& request : server_->requests())
        if (source_of_target(request.target) == source) ++count;
    return count;
}

void FakeFundService::fail_page(int page, PageFailure failure) {
    std::lock_guard lock(mutex_);
    page_failures_[page] = failure;
}

void FakeFundService::fail_request(int request_number, PageFailure failure) {
    std::lock_guard lock(mutex_);
    // Request numbers count every request to any source in arrival order; an entry of none here
    // still wins over any source or page failure for that request.
    request_failures_[request_number] = failure;
}

void FakeFundService::set_slow_delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    // Used only by the slow failure, which is sent without answer_delay.
    slow_delay_ = delay;
}

void FakeFundService::set_upper_case_row_tags(bool upper) {
    std::lock_guard lock(mutex_);
    upper_case_rows_ = upper;
}

std::vector<std::string> FakeFundService::request_targets() const {
    std::vector<std::string> targets;
    for (const RecordedRequest& request : server_->requests()) targets.push_back(request.target);
    return targets;
}

std::vector<int> FakeFundService::requested_pages() const {
    std::vector<int> pages;
    // Targets of the pages of 20 give 0 here unless they also contain "&page=".
    for (const RecordedRequest& request : server_->requests())
        pages.push_back(page_of_target(request.target));
    return pages;
}

std::size_t FakeFundService::request_count() const {
    return server_->request_count();
}

std::string FakeFundService::page_body(int page, int per) const {
    // Only the row case is shared state; history_ is never changed after construction, so it is
    // read without the lock.
    bool upper_case;
    {
        std::lock_guard lock(mutex_);
        upper_case = upper_case_rows_;
    }
    // A missing or zero per, which integer_after reports as 0, falls back to 10 rows.
    if (per <= 0) per = 10;
    std::size_t records = history_.size();
    // Rounds up: 45 records at 20 a page give 3 pages, and an empty history gives 0.
    std::size_t pages =
        (records + static_cast<std::size_t>(per) - 1) / static_cast<std::size_t>(per);
    std::string body =
        "var apidata={ content:\"<table class='w782 comm lsjz'><thead><tr><th "
        "class='first'>净值日期</th><th>单位净值</th><th>累计净值</th><th>日增长率</th>"
        "<th>申购状态</th><th>赎回状态</th><th class='tor last'>分红送配</th></tr></thead><tbody>";
    // A page of 0 or below starts at records, so it lands in the no-data branch like a page past
    // the end: with 45 records at 20, page 3 covers 40 to 44 and page 4 starts at 60.
    std::size_t first = page >= 1 ? static_cast<std::size_t>(page - 1) * per : records;
    if (first >= records) {
        body += "<tr><td colspan='7' align='center'>暂无数据!</td></tr>";
    } else {
        std::size_t end = std::min(records, first + static_cast<std::size_t>(per));
        body.reserve(body.size() + (end - first) * 220 + 100);
        for (std::size_t i = first; i < end; ++i) body += render_row(history_[i], i, upper_case);
    }
    // curpage echoes the requested page even when it had no rows.
    body += "</tbody></table>\",records:" + std::to_string(records) +
            ",pages:" + std::to_string(pages) + ",curpage:" + std::to_string(page) + "};";
    return body;
}

std::string FakeFundService::trend_file_body(std::string_view code) const {
    bool money_fund;
    std::string name;
    {
        std::lock_guard lock(mutex_);
        money_fund = money_fund_;
        name = fund_name_;
    }
    std::string body = "/*2026-12-01 16:46:38*/var ishb = false;";
    // An empty name leaves fS_name out entirely.
    if (!name.empty()) body += "var fS_name = \"" + name + "\";";
    body += "var fS_code = \"" + std::string(code) + "\";";
    body += "var fund_sourceRate=\"1.50\";var syl_1n=\"12.5\";";
    if (money_fund) {
        body += "/*每万份收益*/var Data_millionCopiesIncome = [";
        // i-- > 0 walks from the last index down to 0, which is oldest to newest since history_ is
        // newest first.
        for (std::size_t i = history_.size(); i-- > 0;) {
            std::optional<long long> x = beijing_milliseconds(history_[i].date);
            // Every day gets the same income figure; an unparsable date gives a null timestamp.
            body += "[" + (x ? std::to_string(*x) : std::string("null")) + ",0.6543]";
            if (i > 0) body += ",";
        }
        body += "];var Data_sevenDaysYearIncome = [];";
    } else {
        body.reserve(body.size() + history_.size() * 90 + 200);
        body +=
            "/*单位净值走势 equityReturn-净值回报 unitMoney-每份派送金*/var Data_netWorthTrend = [";
        // Oldest day first.
        for (std::size_t i = history_.size(); i-- > 0;) {
            const HistoryDay& day = history_[i];
            std::optional<long long> x = beijing_milliseconds(day.date);
            std::optional<int> growth = growth_of(day);
            body += "{\"x\":" + (x ? std::to_string(*x) : std::string("null"));
            // equityReturn carries the growth at four decimals, and a first day gets 0.
            body += ",\"y\":1.0123,\"equityReturn\":" + (growth ? four_decimals(*growth) : "0");
            // Indexes divisible by 97, including the newest day at 0, carry a non-empty unitMoney
            // text.
            body += (i % 97 == 0) ? ",\"unitMoney\":\"分红：每份派现金0.08元\"}"
                                  : ",\"unitMoney\":\"\"}";
            // A comma follows every element except the last one written, which is index 0.
            if (i > 0) body += ",";
        }
        body += "];";
    }
    body += "/*累计净值走势*/var Data_ACWorthTrend = [[1446480000000,null]];";
    body += "var Data_grandTotal = [{\"name\":\"同类平均\",\"data\":[]}];";
    return body;
}

std::string FakeFundService::fund_page_body(int page) const {
    bool money_fund, endless;
    std::optional<long long> claimed_total;
    {
        std::lock_guard lock(mutex_);
        money_fund = money_fund_;
        endless = endless_fund_pages_;
        claimed_total = claimed_total_count_;
    }
    const std::size_t records = history_.size();
    std::string body = "{\"Data\":{\"LSJZList\":[";
    // Pages below 1 start past the end and list nothing, even when endless.
    std::size_t first = page >= 1 ? static_cast<std::size_t>(page - 1) * fund_page_rows : records;
    if (endless && page >= 1 && first >= records && records > 0)
        first = (records - 1) / fund_page_rows * fund_page_rows;
    for (std::size_t i = first; i < records && i < first + fund_page_rows; ++i) {
        const HistoryDay& day = history_[i];
        std::optional<int> growth = growth_of(day);
        if (i > first) body += ",";
        body += "{\"FSRQ\":\"" + day.date + "\",\"DWJZ\":\"1.0123\",\"LJJZ\":\"2.0123\",";
        // JZZZL is empty for a first day and otherwise holds the two-decimal growth without a
        // percent sign.
        body += "\"JZZZL\":\"" + (growth ? two_decimals(*growth) : std::string()) + "\",";
        body +=
            "\"SGZT\":\"开放申购\",\"SHZT\":\"开放赎回\",\"FHFCZ\":\"\",\"FHFCBZ\":\"\","
            "\"NAVTYPE\":\"1\",\"SDATE\":null,\"ACTUALSYI\":\"\",\"DTYPE\":null,"
            "\"FHSP\":\"\",\"FHFCZ10\":\"\"}";
    }
    body += "],\"FundType\":\"";
    body += money_fund ? "005" : "001";
    body +=
        "\",\"SYType\":null,\"isNewType\":false,\"Feature\":\"020,030\"},\"ErrCode\":0,"
        "\"ErrMsg\":null,\"TotalCount\":" +
        (claimed_total ? std::to_string(*claimed_total) : std::to_string(records)) +
        ",\"Expansion\":null,\"PageSize\":20,\"PageIndex\":" + std::to_string(page) + "}";
    return body;
}

Reply FakeFundService::reply_to(const RecordedRequest& request) {
    const Source source = source_of_target(request.target);
    // The pages of 20 name their page by pageIndex and the others by the last "&page="; either
    // gives 0 when absent.
    int page = source == Source::fund_pages ? integer_after(request.target, "pageIndex=")
                                            : page_of_target(request.target);
    // per is read from any target, though only the listing uses it.
    int per = integer_after(request.target, "&per=");
    PageFailure failure = PageFailure::none;
    std::chrono::milliseconds slow_delay;
    std::chrono::milliseconds answer_delay;
    bool listing_gone;
    {
        std::lock_guard lock(mutex_);
        // Every request is numbered, whatever its source or outcome, so fail_request numbers
        // follow arrival order from 1.
        int number = ++requests_seen_;
        const std::map<int, PageFailure>& by_page =
            source == Source::fund_pages ? fund_page_failures_ : page_failures_;
        // Precedence runs request number, then source, then page; a page failure applies only to
        // the listing and the pages of 20, each looked up in its own map.
        if (auto found = request_failures_.find(number); found != request_failures_.end())
            failure = found->second;
        else if (auto for_source = source_failures_.find(source);
                 for_source != source_failures_.end())
            failure = for_source->second;
        else if (auto on_page = by_page.find(page);
                 on_page != by_page.end() &&
                 (source == Source::listing || source == Source::fund_pages))
            failure = on_page->second;
        // The delays and the gone flag are copied now, so the answer is built without holding the
        // mutex.
        slow_delay = slow_delay_;
        answer_delay = answer_delay_;
        listing_gone = listing_gone_;
    }
    const std::vector<std::string> content_type = {"Content-Type: text/html; charset=utf-8"};
    const std::vector<std::string> script_type = {
        "Content-Type: application/javascript; charset=utf-8"};
    const std::vector<std::string> json_type = {"Content-Type: application/json; charset=utf-8"};
    // With an answer delay, the chunk is the whole response, so the response goes out as one
    // piece.
    auto send = [&](std::string response) {
        if (answer_delay.count() > 0) {
            const std::size_t size = response.size();
            return Reply::trickle(std::move(response), answer_delay, size);
        }
        return Reply::full(std::move(response));
    };
    std::string html_error = "<html><body><h1>系统维护中，请稍后再试</h1></body></html>";
    // These failures replace the answer entirely; refused, slow and break_mid_body fall through
    // and shape the normal answer below.
    switch (failure) {
        case PageFailure::refuse:
            return Reply::close_now();
        case PageFailure::stall:
            return Reply::stall();
        case PageFailure::wrong_content:
            return send(http_response(200, "OK", html_error, content_type));
        case PageFailure::server_error:
            return send(http_response(500, "Internal Server Error", "error", content_type));
        case PageFailure::not_found:
            return send(http_response(404, "Not Found", "Not Found", content_type));
        case PageFailure::error_page:
            // The redirect points at this server's error page, which the first branch below
            // answers 200 with the HTML page.
            return send(http_redirect(server_->url(error_page_path)));
        default:
            break;
    }

    std::string response;
    // The error page and the gone listing's address are matched before the source, since neither
    // path belongs to a source.
    if (request.target.starts_with(error_page_path)) {
        response = http_response(200, "OK", html_error, content_type);
    } else if (request.target.starts_with(gone_listing_path)) {
        response = http_response(404, "Not Found", "<html>404</html>", content_type);
    } else if (source == Source::listing) {
        if (listing_gone) {
            // Keeps the original query, so the redirect reaches the gone address with the same
            // code and page, which the branch above answers 404.
            std::string query = request.target.substr(request.target.find('?'));
            return send(http_redirect(server_->url(std::string(gone_listing_path) + query)));
        }
        response = http_response(200, "OK", page_body(page, per), content_type);
    } else if (source == Source::trend_file) {
        // An empty history makes the file itself missing.
        if (history_.empty()) return send(http_response(404, "Not Found", "", content_type));
        std::string code = code_in(request.target, trend_path, ".js");
        response = http_response(200, "OK", trend_file_body(code), script_type);
    } else if (source == Source::fund_pages) {
        // The service refuses a request that does not come from the fund's own page.
        std::string code = code_in(request.target, "fundCode=");
        std::optional<std::string> referer = request.header("Referer");
        // The refused failure forces a refusal; otherwise the Referer must equal the fund's page
        // for the code in the query, so a missing header also refuses.
        bool refused = failure == PageFailure::refused ||
                       referer != "https://fundf10.eastmoney.com/jjjz_" + code + ".html";
        std::string body =
            refused ? std::string(
                          "{\"Data\":\"\",\"ErrCode\":-999,\"ErrMsg\":\"\",\"TotalCount\":0,"
                          "\"Expansion\":null,\"PageSize\":0,\"PageIndex\":0}")
                    : fund_page_body(page);
        // A refusal is still a 200; only its ErrCode of -999 marks it.
        response = http_response(200, "OK", body, json_type);
    } else {
        // Any other path gets a 404 with an empty body.
        response = http_response(404, "Not Found", "", content_type);
    }
    if (failure == PageFailure::break_mid_body) {
        // The cut keeps the whole head and half the body: a 100-byte head with a 41-byte body
        // sends 100 + 20 = 120 bytes.
        std::size_t head = response.find("\r\n\r\n") + 4;
        return Reply::cut(response, head + (response.size() - head) / 2);
    }
    // A slow answer ignores answer_delay and waits only slow_delay, again as one piece.
    if (failure == PageFailure::slow) return Reply::trickle(response, slow_delay, response.size());
    return send(std::move(response));
}

}  // namespace tovmira::testing
