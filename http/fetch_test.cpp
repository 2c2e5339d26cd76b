/*
 * Tests http_fetch end to end against a local RawHttpServer that records every request it gets, so
 * a test can check both the verb, request line, header block and body the layer sends and the
 * status, headers, body, cookies and result text it hands back. Most tests build a server with a
 * canned Reply, call http_fetch with only the options and out-parameters they care about, then
 * read the recorded request through only_request or requests(). EventCounter counts the event
 * passes made during a call, and the handle and transfer counters check that nothing is left open
 * afterwards. Failing calls are also checked to leave the caller's outputs untouched.
 */
#include "http/fetch.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fetch_test_support.h"
#include "testing/raw_http_server.h"
#include "text/events.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using testing::http_ok;
using testing::http_response;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;

// The block http_fetch sends when the caller adds no headers, in this order; PlainGet compares the
// recorded lines to it byte for byte, so changing a default or its place breaks that test.
constexpr const char* kDefaultHeaders =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
    "Accept: text/html, application/xhtml+xml, */*\r\n"
    "Accept-Encoding: gbk, GB2312\r\n"
    "Accept-Language: zh-cn\r\n"
    "Cache-Control: no-cache\r\n";

// The request's header lines without its Host line, which the connection adds.
std::string headers_without_host(const RecordedRequest& request) {
    std::string block;
    // Rebuilds the block in the order the server recorded the lines, one "name: value\r\n" per
    // header, so it can be compared with kDefaultHeaders; Host is skipped because its value
    // carries the server's port.
    for (const auto& [name, value] : request.headers) {
        if (name == "Host") continue;
        block += name + ": " + value + "\r\n";
    }
    return block;
}

// When no request arrived, the EXPECT fails and an empty RecordedRequest is returned instead of
// reading front() of an empty vector, so the test goes on to fail its later checks rather than
// crash.
RecordedRequest only_request(const RawHttpServer& server) {
    const auto requests = server.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest{} : requests.front();
}

TEST(HttpFetchTest, PlainGetSendsTheDefaultBlockAndReturnsTheBody) {
    RawHttpServer server(Reply::full(http_ok("<p>hello</p>")));
    Text status;
    Text headers;
    ByteSet body;
    // Created before the call so its count covers the whole fetch.
    EventCounter events;
    const Text result =
        http_fetch(server.url("/f10/F10DataApi.aspx?type=lsjz&code=1"),
                   {.response_headers = &headers, .status_text = &status, .response_body = &body});
    EXPECT_EQ(result, "<p>hello</p>");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(std::string(body.begin(), body.end()), "<p>hello</p>");
    EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n")) << headers;

    const RecordedRequest request = only_request(server);
    EXPECT_EQ(request.request_line, "GET /f10/F10DataApi.aspx?type=lsjz&code=1 HTTP/1.1");
    EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(headers_without_host(request), kDefaultHeaders);
    EXPECT_TRUE(request.body.empty());
    // One pass per header line, one after the charset search, one after the response and one
    // on leaving each of the eight nested steps.
    EXPECT_EQ(events.count(), line_count(headers) + 1 + 1 + 8);
    // Session, connection and request were open while events ran, and are all closed now.
    EXPECT_EQ(events.most_open_handles(), 3u);
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
    EXPECT_EQ(live_curl_transfers_for_tests(), 0u);
}

TEST(HttpFetchTest, UrlWithoutPathAsksForTheRoot) {
    RawHttpServer server(Reply::full(http_ok("x")));
    // The URL ends at the port; the request target must still be "/".
    EXPECT_EQ(http_fetch("http://127.0.0.1:" + std::to_string(server.port())), "x");
    EXPECT_EQ(only_request(server).target, "/");
}

// Every method number, with and without a body: the verb on the request line, and a body sent
// with its length whatever the verb (HEAD too, though its response has none).
TEST(HttpFetchTest, MethodsNameTheirVerbsAndSendTheirBodies) {
    struct Case {
        int method;
        const char* verb;
    } cases[] = {{0, "GET"},    {1, "POST"},  {2, "HEAD"},    {3, "PUT"}, {4, "OPTIONS"},
                 {5, "DELETE"}, {6, "TRACE"}, {7, "CONNECT"}, {8, "GET"}, {-1, "GET"}};
    for (const Case& c : cases) {
        for (const char* body : {"", "k=v"}) {
            SCOPED_TRACE(std::to_string(c.method) + " with body '" + body + "'");
            RawHttpServer server(Reply::full(http_ok("ok")));
            Text status;
            const Text result = http_fetch(server.url("/v"), {.method = c.method,
                                                              .request_body = body,
                                                              .timeout_seconds = 5,
                                                              .status_text = &status});
            EXPECT_EQ(status, "200 OK");
            // HEAD gets no body, so its result is empty while every other verb returns "ok".
            EXPECT_EQ(result, c.method == 2 ? "" : "ok");
            const RecordedRequest request = only_request(server);
            EXPECT_EQ(request.method, c.verb);
            EXPECT_EQ(request.request_line, std::string(c.verb) + " /v HTTP/1.1");
            EXPECT_EQ(request.body, body);
            // The body "k=v" is three bytes, whatever the verb. Without a body, POST (1) and PUT
            // (3) are not checked, and every other verb must send no Content-Length line at all.
            if (*body != '\0') {
                EXPECT_EQ(request.header("Content-Length"), "3");
            } else if (c.method != 1 && c.method != 3) {
                EXPECT_EQ(request.header("Content-Length"), std::nullopt);
            }
        }
    }
}

// A HEAD response announces a length but has no body: the exchange ends with its headers, also
// when the request sent a body.
TEST(HttpFetchTest, HeadReadsNoBody) {
    for (const char* body : {"", "k=v"}) {
        // The response announces five bytes and sends none; the fetch must end after the headers
        // instead of waiting for a body, with or without a request body.
        RawHttpServer server(Reply::full(http_response(200, "OK", "", {"Content-Length: 5"})));
        Text status;
        EXPECT_EQ(
            http_fetch(
                server.url("/h"),
                {.method = 2, .request_body = body, .timeout_seconds = 5, .status_text = &status}),
            "");
        EXPECT_EQ(status, "200 OK");
        EXPECT_EQ(only_request(server).method, "HEAD");
        EXPECT_EQ(only_request(server).body, body);
    }
}

TEST(HttpFetchTest, PostSendsBodyWithFormTypeAndLength) {
    RawHttpServer server(Reply::full(http_ok("done")));
    // Only the recorded request matters here, so the result is ignored.
    http_fetch(server.url("/post"), {.method = 1, .request_body = "a=1&b=2"});
    const RecordedRequest request = only_request(server);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "a=1&b=2");
    EXPECT_EQ(request.header("Content-Length"), "7");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // The defaults come out in their order with the form type after the language line.
    const std::string block = headers_without_host(request);
    // find gives npos for a missing line, and npos compares greater than any position, so a
    // missing form type fails the second comparison and a missing language line fails the first.
    EXPECT_LT(block.find("Accept-Language: zh-cn\r\n"),
              block.find("Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_LT(block.find("Content-Type: application/x-www-form-urlencoded\r\n"),
              block.find("Cache-Control: no-cache\r\n"));
}

TEST(HttpFetchTest, CallerHeadersOverrideDefaults) {
    RawHttpServer server(Reply::full(http_ok("ok")));
    http_fetch(server.url("/"),
               {.request_headers = "user-agent: Tester/1\r\nX-Extra: 1\r\nAccept: */*"});
    const RecordedRequest request = only_request(server);
    EXPECT_EQ(request.header("User-Agent"), "Tester/1");
    EXPECT_EQ(request.header("X-Extra"), "1");
    EXPECT_EQ(request.header("Accept"), "*/*");
    EXPECT_EQ(request.header("Accept-Language"), "zh-cn");
    int agents = 0;
    for (const auto& header : request.headers)
        agents += header.first == "user-agent" || header.first == "User-Agent";
    EXPECT_EQ(agents, 1);
}

TEST(HttpFetchTest, GbkHeaderValuesAndCookiesGoOutAsTheirBytes) {
    RawHttpServer server(Reply::full(http_ok("ok")));
    Text cookies = "名称=基金"_gbk;
    http_fetch(server.url("/"), {.cookies = &cookies, .request_headers = "X-Name: 华夏成长"_gbk});
    const RecordedRequest request = only_request(server);
    // Compared as std::string so the raw GBK bytes must arrive unchanged.
    EXPECT_EQ(request.header("X-Name"), std::string("华夏成长"_gbk));
    EXPECT_EQ(request.header("Cookie"), std::string("名称=基金"_gbk));
}

TEST(HttpFetchTest, CookiesAreSentAndMergedWithWhatTheServerSets) {
    RawHttpServer server(Reply::full(
        http_response(200, "OK", "ok", {"Set-Cookie: b=2; Path=/", "Set-Cookie: a=9"})));
    // Trace: the caller holds "a=1; c=3" and the server sets b=2 and a=9, so the merge gives "b=2;
    // a=9; c=3". The server's cookies come first in the order sent, a=9 replaces a=1, and c=3 is
    // kept. The request itself carried only the caller's cookies.
    Text cookies = "a=1; c=3";
    Text received;
    http_fetch(server.url("/"), {.cookies = &cookies, .response_cookies = &received});
    EXPECT_EQ(only_request(server).header("Cookie"), "a=1; c=3");
    EXPECT_EQ(cookies, "b=2; a=9; c=3");
    EXPECT_EQ(received, "b=2; a=9; c=3");
}

TEST(HttpFetchTest, CookiesStayWhenMergingIsOffOrCookiesAreLeftOut) {
    RawHttpServer server(Reply::full(http_response(200, "OK", "ok", {"Set-Cookie: b=2"})));
    Text cookies = "a=1";
    Text received = "old";
    // With merging off, the caller's cookies stay "a=1", and received is overwritten with just the
    // server's "b=2", dropping "old".
    http_fetch(server.url("/"),
               {.cookies = &cookies, .response_cookies = &received, .auto_merge_cookies = false});
    EXPECT_EQ(cookies, "a=1");
    EXPECT_EQ(received, "b=2");

    // An empty cookie string merges into exactly the server's cookies.
    Text empty_cookies;
    http_fetch(server.url("/"), {.cookies = &empty_cookies, .response_cookies = &received});
    EXPECT_EQ(empty_cookies, "b=2");
    EXPECT_EQ(received, "b=2");
    // Given but empty: no Cookie line goes out.
    EXPECT_FALSE(server.requests().back().header("Cookie"));
}

TEST(HttpFetchTest, BasicCredentialsGoOutOnlyAsAPair) {
    RawHttpServer server(Reply::full(http_ok("ok")));
    http_fetch(server.url("/"), {.server_user = "user", .server_password = "pass"});
    // A user without a password must add no Authorization line; the first request, with both,
    // must.
    http_fetch(server.url("/"), {.server_user = "user"});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_FALSE(requests[1].header("Authorization"));
}

TEST(HttpFetchTest, RedirectTargetAndCookiesOfEveryCaseAreRead) {
    // Header names come in lower, upper and mixed case, and one unrelated header's value mentions
    // Set-Cookie.
    RawHttpServer server(
        Reply::full(http_response(302, "Found", "",
                                  {"location: /next", "set-cookie: a=1; path=/", "SET-COOKIE: b=2",
                                   "X-Note: Set-Cookie rules"})));
    Text location;
    Text received;
    Text headers;
    Text status;
    http_fetch(server.url("/"), {.response_cookies = &received,
                                 .response_headers = &headers,
                                 .no_redirect = true,
                                 .location = &location,
                                 .status_text = &status});
    EXPECT_EQ(status, "302 Found");
    // The target is read from the lowercase "location" line.
    EXPECT_EQ(location, "/next");
    EXPECT_EQ(received, "a=1; b=2; X-Note: Set-Cookie rules");
    // The returned block spells the name "Set-Cookie" although the server sent "set-cookie" and
    // "SET-COOKIE".
    EXPECT_NE(headers.find("Set-Cookie: a=1; path=/\r\n"), Text::npos);
    EXPECT_NE(headers.find("Set-Cookie: b=2\r\n"), Text::npos);
}

TEST(HttpFetchTest, LocationIsLeftAloneWithoutALocationLine) {
    RawHttpServer server(Reply::full(http_ok("ok")));
    // With no location line in the response, the caller's value must stay as it was.
    Text location = "before";
    http_fetch(server.url("/"), {.location = &location});
    EXPECT_EQ(location, "before");
}

TEST(HttpFetchTest, BodiesAreDecodedByTheirDeclaredCharset) {
    struct Case {
        std::string body;
        Text expected;
    } cases[] = {
        {"<meta charset=utf-8>基金", "<meta charset=utf-8>基金"_gbk},
        {"<meta charset=gbk>" + std::string("基金"_gbk), "<meta charset=gbk>" + "基金"_gbk},
        {std::string(2000, ' ') + "<meta charset=utf-8>基金",
         Text(std::string(2000, ' ') + "<meta charset=utf-8>基金")},
        {std::string("ab\0cd", 5), "ab"},
        {"", ""},
    };
    // Cases: a UTF-8 declaration converts the text to GBK. A gbk declaration keeps the bytes. A
    // declaration placed 2000 bytes in is not acted on, so the bytes come back unconverted. An
    // embedded NUL ends the result at "ab" while the body keeps all five bytes. An empty body
    // gives an empty result.
    for (const Case& c : cases) {
        RawHttpServer server(Reply::full(http_ok(c.body)));
        ByteSet body;
        EXPECT_EQ(http_fetch(server.url("/"), {.response_body = &body}), c.expected);
        EXPECT_EQ(std::string(body.begin(), body.end()), c.body);
    }
}

TEST(HttpFetchTest, FailuresGiveTheirMessageAndLeaveOutputsAlone) {
    RawHttpServer silent(Reply::stall());
    struct Case {
        std::string url;
        const Text& message;
        int events;
    } cases[] = {
        {"", "701 解析URL地址失败!"_gbk, 1},
        {"ftp://127.0.0.1/", "701 解析URL地址失败!"_gbk, 1},
        {"http://127.0.0.1:" + std::to_string(testing::refused_port()) + "/",
         "711 发送请求失败!"_gbk, 7},
        {silent.url("/"), "712 服务器未响应!"_gbk, 8},
    };
    // An empty URL and an ftp URL fail at parsing after one event pass. A refused port fails at
    // sending after seven. The stalled server fails at receiving after eight, once the one-second
    // limit has passed.
    for (const Case& c : cases) {
        Text status = "unset";
        Text headers = "kept";
        Text received = "kept";
        ByteSet body = {1, 2};
        EventCounter events;
        // Every out-parameter starts with a marker value so the checks below can tell that none
        // was written.
        const Text result = http_fetch(c.url, {.response_cookies = &received,
                                               .response_headers = &headers,
                                               .timeout_seconds = 1,
                                               .status_text = &status,
                                               .response_body = &body});
        EXPECT_EQ(result, "") << c.url;
        EXPECT_EQ(status, c.message) << c.url;
        EXPECT_EQ(events.count(), c.events) << c.url;
        EXPECT_EQ(headers, "kept");
        EXPECT_EQ(received, "kept");
        EXPECT_EQ(body, (ByteSet{1, 2}));
        EXPECT_EQ(open_winhttp_handles_for_tests(), 0u) << c.url;
        EXPECT_EQ(live_curl_transfers_for_tests(), 0u) << c.url;
    }
}

TEST(HttpFetchTest, BodyCutShortIsReturnedWithTheResponseStatus) {
    const std::string full = http_response(200, "OK", std::string(1000, 'z'));
    // full is the head plus 1000 'z' bytes; cutting 900 bytes before its end leaves the whole head
    // and the first 100 body bytes, which is what the result must hold.
    RawHttpServer server(Reply::cut(full, full.size() - 900));
    Text status;
    Text headers;
    ByteSet body;
    EventCounter events;
    const Text result = http_fetch(server.url("/"), {.response_headers = &headers,
                                                     .timeout_seconds = 1,
                                                     .status_text = &status,
                                                     .response_body = &body});
    // The read failed, but the header query did not: the status replaces 713 and the part of
    // the body that arrived is the result.
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(result, Text(100, 'z'));
    EXPECT_EQ(std::string(body.begin(), body.end()), std::string(100, 'z'));
    EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n"));
    // The same count as a whole exchange, because the header lines are still gone through after
    // the failed read.
    EXPECT_EQ(events.count(), line_count(headers) + 1 + 1 + 8);
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
    EXPECT_EQ(live_curl_transfers_for_tests(), 0u);
}

TEST(HttpFetchTest, LargeBodyArrivesWhole) {
    std::string page;
    // About two hundred thousand rows, several megabytes, so the body must be read over many
    // passes and put back together in order.
    for (int i = 0; i < 200000; ++i) page += "<tr><td>" + std::to_string(i) + "</td></tr>";
    RawHttpServer server(Reply::full(http_ok(page)));
    ByteSet body;
    const Text result = http_fetch(server.url("/"), {.response_body = &body});
    EXPECT_EQ(result.size(), page.size());
    // Compared through TextView so the whole content is compared, not just the sizes checked
    // beside it.
    EXPECT_TRUE(TextView(result) == TextView(page));
    EXPECT_EQ(body.size(), page.size());
}

}  // namespace
}  // namespace tovmira
