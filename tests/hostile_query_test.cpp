// Whole queries against a listing server that misbehaves on chosen requests: the query ends in
// bounded time, counts exactly the rows that arrived whole, and its status line says what failed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/query.h"
#include "app/weekday_tally.h"
#include "history/listing.h"
#include "history/sources.h"
#include "testing/raw_http_server.h"
#include "testing/recording_window.h"
#include "testing/wired_qt_window.h"
#include "text/array.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

using testing::FakeFundService;
using testing::generate_history;
using testing::HistoryDay;
using testing::page_of_target;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;
using testing::response_with_length;
using Clock = std::chrono::steady_clock;
using namespace std::string_literals;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::vector<std::string> listing_headers = {"Content-Type: text/html; charset=utf-8"};

// Every source of the service on the one hostile server.
HistorySources sources_on(const RawHttpServer& server) {
    return {.listing_prefix = Text(server.url("/f10/F10DataApi.aspx?type=lsjz&code=")),
            .trend_file_prefix = Text(server.url("/pingzhongdata/")),
            .fund_pages_address = Text(server.url("/f10/lsjz")),
            .fund_pages_referer_prefix = Text("https://fundf10.eastmoney.com/jjjz_")};
}

// Whether a request asks for the one-file history, which the query asks first.
bool asks_for_the_file(const RecordedRequest& request) {
    return request.target.starts_with("/pingzhongdata/");
}

// 404 Not Found, as a listing-era service answers for the one-file history: the query goes on to
// the listing.
Reply not_found() {
    return Reply{.bytes = response_with_length("", {}, "HTTP/1.1 404 Not Found")};
}

// The ten labels of a window as UTF-8.
std::vector<std::string> labels_of(const QueryWindow& window) {
    std::vector<std::string> shown;
    for (std::string_view name : result_label_names)
        shown.push_back(gbk_to_utf8(window.control_text(name)));
    return shown;
}

void expect_labels_match(const std::vector<std::string>& labels, const ExpectedCounts& counts) {
    for (int day = 0; day < 5; ++day) {
        int rises = counts.rises[day], falls = counts.falls[day];
        ASSERT_GT(rises + falls, 0);
        EXPECT_NEAR(shown_percent(labels[day]), 100.0 * rises / (rises + falls), 0.005 + 1e-9)
            << "rise share of weekday " << day + 1;
        EXPECT_NEAR(shown_percent(labels[5 + day]), 100.0 * falls / (rises + falls), 0.005 + 1e-9)
            << "fall share of weekday " << day + 1;
    }
}

// Builds the hostile reply from the listing page it replaces (UTF-8 body) and the request.
using ReplyMaker = std::function<Reply(const std::string& body, const RecordedRequest&)>;

// The body up to and including `marker`, then `rest`, as a chunked reply whose second chunk
// size is not hex.
Reply bad_chunk_after(const std::string& body, std::string_view marker) {
    std::string head = body.substr(0, body.find(marker) + marker.size());
    char size[16];
    std::snprintf(size, sizeof size, "%zx", head.size());
    return {.bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"s + size + "\r\n" +
                     head + "\r\nzz\r\n" + body.substr(head.size())};
}

Reply zero_byte_after(const std::string& body, std::string_view marker) {
    std::string broken = body;
    broken.insert(body.find(marker) + marker.size(), 1, '\0');
    return {.bytes = response_with_length(broken, listing_headers)};
}

// One hostile answer in a query of 120 rows (pages 1 to 3): to every request for page 2, or to
// the counting request and whatever follows it.
struct QueryCase {
    const char* name;
    ReplyMaker reply;
    bool on_counting_request;
    std::string status;     // the status line at the end
    bool page_two_counted;  // whether page 2's rows are in the labels
};

// Test listings show the case by its name rather than as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<QueryCase> query_cases() {
    const std::string no_answer = "查询失败：712 服务器未响应!";
    const std::string page_two_lost = "共 80 条净值记录，1 页读取失败";
    const std::string all_counted = "共 120 条净值记录";
    ReplyMaker not_http = [](const std::string&, const RecordedRequest&) {
        return Reply{.bytes = "SSH-2.0-OpenSSH_9.2\r\n\r\n"};
    };
    ReplyMaker redirect_loop = [](const std::string&, const RecordedRequest& request) {
        return Reply{
            .bytes = response_with_length("", {"Location: " + request.target, "Connection: close"},
                                          "HTTP/1.1 302 Found")};
    };
    return {
        {"NotHttp", not_http, false, page_two_lost, false},
        {"HeadersWithoutCr",
         [](const std::string& body, const RecordedRequest&) {
             return Reply{.bytes = "HTTP/1.1 200 OK\nContent-Length: " +
                                   std::to_string(body.size()) + "\n\n" + body};
         },
         false, all_counted, true},
        {"OneMegabyteHeader",
         [](const std::string& body, const RecordedRequest&) {
             return Reply{.bytes =
                              response_with_length(body, {"X-Big: " + std::string(1 << 20, 'a')})};
         },
         false, page_two_lost, false},
        {"TenThousandSetCookieLines",
         [](const std::string& body, const RecordedRequest&) {
             std::vector<std::string> lines = listing_headers;
             for (int i = 0; i < 10000; ++i)
                 lines.push_back("Set-Cookie: c" + std::to_string(i) + "=" + std::to_string(i));
             return Reply{.bytes = response_with_length(body, lines)};
         },
         false, all_counted, true},
        {"BadChunkSizeAfterTheTableHead",
         [](const std::string& body, const RecordedRequest&) {
             return bad_chunk_after(body, "<tbody>");
         },
         false, page_two_lost, false},
        {"Http10WithoutLength",
         [](const std::string& body, const RecordedRequest&) {
             return Reply{.bytes = "HTTP/1.0 200 OK\r\n\r\n" + body};
         },
         false, all_counted, true},
        {"ZeroByteAfterTheTableHead",
         [](const std::string& body, const RecordedRequest&) {
             return zero_byte_after(body, "<tbody>");
         },
         false, page_two_lost, false},
        {"UnknownCharsetName",
         [](const std::string& body, const RecordedRequest&) {
             return Reply{.bytes = response_with_length("<meta charset=\"no-such-set\">" + body,
                                                        listing_headers)};
         },
         false, all_counted, true},
        {"DeclaredUtf8WithInvalidBytes",
         [](const std::string& body, const RecordedRequest&) {
             std::string broken = "<meta charset=\"utf-8\">" + body;
             broken.insert(broken.find("开放申购"), "\xff\xfe\xe4\xb8");
             return Reply{.bytes = response_with_length(broken, listing_headers)};
         },
         false, all_counted, true},
        {"RedirectLoop", redirect_loop, false, page_two_lost, false},
        // The counting request, and with it every other source, since a listing that does not
        // answer sends the query on to them: nothing is counted, and the status says why.
        {"CountingNotHttp", not_http, true, no_answer, false},
        {"CountingRedirectLoop", redirect_loop, true, no_answer, false},
        {"CountingCutByBadChunkSize",
         [](const std::string& body, const RecordedRequest&) {
             return bad_chunk_after(body, "</tbody>");
         },
         true, "查询失败：读不到净值历史", false},
        // A listing that says "pages:" answered as the listing: no other source is asked.
        {"CountingCutInsideThePageCount",
         [](const std::string& body, const RecordedRequest&) {
             return bad_chunk_after(body, "pages:");
         },
         true, "查询失败：读不到页数", false},
        {"CountingAnsweredWithAForeignPage",
         [](const std::string&, const RecordedRequest&) {
             return Reply{.bytes = response_with_length("<html><body>系统维护中</body></html>",
                                                        listing_headers)};
         },
         true, "查询失败：读不到净值历史", false},
        {"CountingCutByZeroByte",
         [](const std::string& body, const RecordedRequest&) {
             return zero_byte_after(body, "</tbody>");
         },
         true, "查询失败：读不到净值历史", false},
    };
}

class HostileQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(HostileQuery, CountsWhatArrivedWholeAndSaysWhatFailed) {
    const QueryCase& c = GetParam();
    std::vector<HistoryDay> history = generate_history(120, 21);
    FakeFundService listing(history);  // renders the pages; its own server goes unused
    RawHttpServer server([&](const RecordedRequest& request) {
        int page = page_of_target(request.target);
        std::string body = listing.page_body(page, listing_page_rows);
        // A hostile counting request is all the query may make: every request, the file's
        // included, gets the reply. Else the file is answered with a listing page, which is no
        // history, so the query goes on to the listing.
        if (c.on_counting_request || page == 2) return c.reply(body, request);
        return Reply{.bytes = response_with_length(body, listing_headers)};
    });
    RecordingWindow window;
    window.type_code("000001");
    QueryRunner runner(window, sources_on(server));
    auto start = Clock::now();
    runner.on_query_clicked();
    EXPECT_LT(seconds_since(start), 5.0);

    EXPECT_EQ(window.utf8(status_label_name), c.status);
    if (c.on_counting_request) {
        EXPECT_EQ(labels_of(window), std::vector<std::string>(10, "--"));
        std::vector<std::string> targets = server.targets();
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        if (c.status == "查询失败：读不到页数") {
            ASSERT_EQ(targets.size(), 2u);
            EXPECT_EQ(targets[0], "/pingzhongdata/000001.js");
            EXPECT_EQ(page_of_target(targets[1]), 1);
            return;
        }
        // One request to each source (each followed through its redirects): the file, the
        // listing's counting request, page 1 of 20, in this order.
        ASSERT_EQ(targets.size(), 3u);
        EXPECT_EQ(targets[0], "/pingzhongdata/000001.js");
        EXPECT_EQ(page_of_target(targets[1]), 1);
        EXPECT_TRUE(targets[2].starts_with("/f10/lsjz?fundCode=000001&pageIndex=1&")) << targets[2];
        return;
    }
    if (!c.page_two_counted) history.erase(history.begin() + 40, history.begin() + 80);
    expect_labels_match(labels_of(window), count_independently(history));
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileQuery, ::testing::ValuesIn(query_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileQueryPaging, PageOfOneHundredThousandRowsIsCountedRightAndFast) {
    std::vector<HistoryDay> history = generate_history(100000, 5);
    FakeFundService listing(history);
    const std::string body = listing.page_body(1, 100000);  // one page holding every row
    RawHttpServer server([&](const RecordedRequest& request) {
        if (asks_for_the_file(request)) return not_found();
        return Reply{.bytes = response_with_length(body, listing_headers)};
    });
    RecordingWindow window;
    QueryRunner runner(window, sources_on(server));
    auto start = Clock::now();
    runner.on_query_clicked();
    double query_seconds = seconds_since(start);
    EXPECT_EQ(window.utf8(status_label_name), "共 100000 条净值记录");
    expect_labels_match(labels_of(window), count_independently(history));
    EXPECT_EQ(server.request_count(), 3u);  // the file, the counting request, page 1

    // The cut and the tally alone, on the page as the query gets it.
    Text page_text(body);
    TextArray rows;
    start = Clock::now();
    ASSERT_EQ(cut_listing_rows(page_text, rows), 100000);
    double cut_seconds = seconds_since(start);
    start = Clock::now();
    WeekdayTally tally;
    for (const Text& row : rows) count_record(tally, read_listing_row(row));
    double tally_seconds = seconds_since(start);
    EXPECT_EQ(tally.mon_rise + tally.tue_rise + tally.wed_rise + tally.thu_rise + tally.fri_rise,
              static_cast<int>(std::count_if(history.begin(), history.end(), [](const auto& day) {
                  return day.change == testing::DayChange::rise;
              })));
    std::printf("[ measured ] %zu MB page: query %.3f s, cut %.3f s, tally %.3f s\n",
                body.size() >> 20, query_seconds, cut_seconds, tally_seconds);
    EXPECT_LT(query_seconds, 20.0);
    EXPECT_LT(tally_seconds, 5.0);
}

// A listing that claims 2147483647 pages and serves rows on every one of them.
std::string endless_listing_page(const FakeFundService& listing) {
    std::string body = listing.page_body(1, listing_page_rows);
    std::size_t count_at = body.find("pages:") + 6;
    body.replace(count_at, body.find(',', count_at) - count_at, "2147483647");
    return body;
}

TEST(HostileQueryPaging, PageCountOfIntMaxAsksPageAfterPageUntilTheWindowCloses) {
    FakeFundService listing(generate_history(40, 8));
    const std::string body = endless_listing_page(listing);
    RawHttpServer server([&](const RecordedRequest& request) {
        if (asks_for_the_file(request)) return not_found();
        return Reply{.bytes = response_with_length(body, listing_headers)};
    });
    WiredQtWindow wired{sources_on(server)};
    QtMainWindow& window = wired.window;
    window.show();
    auto* button = qobject_cast<QPushButton*>(window.control(query_button_name));
    QTimer::singleShot(0, button, [button] { button->click(); });
    QTimer::singleShot(400, &window, [&window] { window.close(); });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_LT(elapsed.elapsed(), 2000);
    EXPECT_FALSE(wired.program.busy());

    // After the file, each page was a real request, in order, none skipped: 1 (the count), then
    // 1, 2, ..., n.
    std::vector<std::string> targets = server.targets();
    ASSERT_GE(targets.size(), 4u);
    EXPECT_EQ(targets[0], "/pingzhongdata/.js");
    targets.erase(targets.begin());
    EXPECT_EQ(page_of_target(targets[0]), 1);
    for (std::size_t i = 1; i < targets.size(); ++i)
        EXPECT_EQ(page_of_target(targets[i]), static_cast<int>(i)) << targets[i];
    // The status names the page that was being read when the window closed; no share was
    // written, since the history never ended.
    int last = static_cast<int>(targets.size()) - 1;
    std::string status = gbk_to_utf8(window.control_text(status_label_name));
    EXPECT_TRUE(status == "正在读取第 " + std::to_string(last) + "/2147483647 页" ||
                status == "正在读取第 " + std::to_string(last + 1) + "/2147483647 页")
        << status << " after " << targets.size() << " requests";
    EXPECT_EQ(labels_of(window), std::vector<std::string>(10, ""));
    std::printf("[ measured ] %d pages read in 400 ms before the window closed\n", last);
}

// Page 2 never ends; closing the window must end the query at once and leave no stream open.
void expect_endless_page_stopped_by_closing(std::chrono::milliseconds piece_delay) {
    FakeFundService listing(generate_history(120, 2));
    RawHttpServer server([&](const RecordedRequest& request) {
        if (asks_for_the_file(request)) return not_found();
        int page = page_of_target(request.target);
        std::string body = listing.page_body(page, listing_page_rows);
        if (page != 2) return Reply{.bytes = response_with_length(body, listing_headers)};
        return Reply{.bytes = "HTTP/1.1 200 OK\r\n\r\n" + body.substr(0, 500),
                     .then = Reply::Then::endless,
                     .piece = "<td>x</td>",
                     .piece_delay = piece_delay};
    });
    WiredQtWindow wired{sources_on(server)};
    QtMainWindow& window = wired.window;
    window.show();
    auto* button = qobject_cast<QPushButton*>(window.control(query_button_name));
    QTimer::singleShot(0, button, [button] { button->click(); });
    QTimer::singleShot(300, &window, [&window] { window.close(); });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_LT(elapsed.elapsed(), 1500);
    EXPECT_FALSE(wired.program.busy());
    std::vector<int> pages;
    for (const std::string& target : server.targets()) pages.push_back(page_of_target(target));
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 1, 2}));  // 0: the file
    EXPECT_EQ(gbk_to_utf8(window.control_text(status_label_name)), "正在读取第 2/3 页");
    EXPECT_EQ(labels_of(window), std::vector<std::string>(10, ""));
    server.wait_for_endless_streams_to_end(std::chrono::seconds(2));
    EXPECT_EQ(server.endless_streams_open(), 0);
}

TEST(HostileQueryPaging, SlowEndlessPageStopsWhenTheWindowCloses) {
    expect_endless_page_stopped_by_closing(std::chrono::milliseconds(100));
}

TEST(HostileQueryPaging, FastEndlessPageStopsWhenTheWindowCloses) {
    expect_endless_page_stopped_by_closing(std::chrono::milliseconds(2));
}

// The one-file history, asked first, as a hostile server may send it, with the listing gone (404)
// and the pages of 20 answering the true history: whatever the file holds, the query ends in
// bounded time and counts either the file's readable days or, when the file is no history, the
// pages'.
TEST(HostileLiveSources, AnyFileEndsInBoundedTimeAndCountsOnlyWhatItCanRead) {
    const std::vector<HistoryDay> history = generate_history(45, 31);
    FakeFundService service(history);  // renders the bodies; its own server goes unused
    const std::string script = service.trend_file_body("000001");
    const std::string array_start = "var Data_netWorthTrend = [";
    const std::string head = script.substr(0, script.find(array_start) + array_start.size());
    struct Case {
        const char* name;
        std::string body;
        const char* status;  // "": the history, counted
    } cases[] = {
        {"whole", script, ""},
        {"twelve megabytes of nesting", head + std::string(12 << 20, '['), "pages"},
        {"a twelve-megabyte name",
         "var fS_name = \"" + std::string(12 << 20, 'x') + "\";" +
             script.substr(head.size() - array_start.size()),
         ""},
        {"array cut short", script.substr(0, script.size() / 2), "pages"},
        {"not json", head + "{x:1}];", "pages"},
        {"numbers as strings and nulls",
         head + R"({"x":"1587657600000","equityReturn":"1.5"},{"x":null,"equityReturn":null},)"
                R"({"x":1587571200000,"equityReturn":null},{"x":"abc","equityReturn":-1}];)",
         "共 4 条净值记录"},
        {"days out of range",
         head + R"({"x":1e300,"equityReturn":1},{"x":-1e300,"equityReturn":-1}];)",
         "共 2 条净值记录"},
    };
    for (const Case& c : cases) {
        RawHttpServer server([&](const RecordedRequest& request) {
            if (request.target.starts_with("/pingzhongdata/"))
                return Reply{.bytes = response_with_length(c.body, listing_headers)};
            if (request.target.starts_with("/f10/lsjz")) {
                int page =
                    std::atoi(request.target.c_str() + request.target.find("pageIndex=") + 10);
                return Reply{
                    .bytes = response_with_length(service.fund_page_body(page), listing_headers)};
            }
            return Reply{.bytes = response_with_length("", {}, "HTTP/1.1 404 Not Found")};
        });
        RecordingWindow window;
        window.type_code("000001");
        QueryRunner runner(window, sources_on(server));
        auto start = Clock::now();
        runner.on_query_clicked();
        EXPECT_LT(seconds_since(start), 25.0) << c.name;  // sanitizer builds take several seconds
        std::string status = window.utf8(status_label_name);
        if (std::string(c.status) == "pages") {
            EXPECT_EQ(status, "共 45 条净值记录") << c.name;
            expect_labels_match(labels_of(window), count_independently(history));
        } else if (std::string(c.status).empty()) {
            EXPECT_TRUE(status.ends_with("共 45 条净值记录")) << c.name << ": " << status;
            expect_labels_match(labels_of(window), count_independently(history));
        } else {
            EXPECT_TRUE(status.ends_with(c.status)) << c.name << ": " << status;
        }
    }
}

TEST(HostileLiveSources, FileOfOneHundredThousandDaysIsCountedRightAndFast) {
    std::vector<HistoryDay> history = generate_history(100000, 9);
    FakeFundService service(history);
    service.set_listing_gone(true);
    RecordingWindow window;
    window.type_code("000001");
    QueryRunner runner(window, service.sources());
    auto start = Clock::now();
    runner.on_query_clicked();
    double query_seconds = seconds_since(start);
    EXPECT_EQ(window.utf8(status_label_name), "示例成长混合A：共 100000 条净值记录");
    expect_labels_match(labels_of(window), count_independently(history));
    EXPECT_EQ(service.request_count(), 1u);
    std::printf("[ measured ] 100,000-day file: query %.3f s\n", query_seconds);
    EXPECT_LT(query_seconds, 20.0);
}

}  // namespace
}  // namespace tovmira
