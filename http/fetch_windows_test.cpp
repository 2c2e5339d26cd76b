// http_fetch on the system's WinHttp, against scripted servers on 127.0.0.1: what goes out, what
// comes back, redirects and cookies as the service handles them, the failures and time limits,
// the stop check, and charset decoding through the system's tables.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "http/fetch.h"
#include "http/fetch_messages.h"
#include "http/winhttp/operations.h"
#include "testing/raw_http_server.h"
#include "testing/test_stop.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::http_ok;
using testing::http_redirect;
using testing::http_response;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;

std::string as_string(const ByteSet& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(WindowsFetchTest, GetReturnsStatusHeadersAndBody) {
    RawHttpServer server(Reply::full(http_response(200, "OK", "page", {"X-Test: yes"})));
    Text status;
    Text headers;
    ByteSet body;
    const Text result =
        http_fetch(server.url("/a/b?c=1"),
                   {.response_headers = &headers, .status_text = &status, .response_body = &body});
    EXPECT_EQ(result, "page");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << headers;
    EXPECT_NE(headers.find("X-Test: yes\r\n"), Text::npos) << headers;
    EXPECT_EQ(headers.substr(headers.size() - 4), "\r\n\r\n");
    EXPECT_EQ(as_string(body), "page");

    ASSERT_EQ(server.request_count(), 1u);
    const RecordedRequest request = server.requests()[0];
    EXPECT_EQ(request.request_line, "GET /a/b?c=1 HTTP/1.1");
    // Our default lines go out as given; the service adds Host and its connection header.
    EXPECT_EQ(request.header("User-Agent"),
              "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)");
    EXPECT_EQ(request.header("Accept"), "text/html, application/xhtml+xml, */*");
    EXPECT_EQ(request.header("Accept-Language"), "zh-cn");
    EXPECT_EQ(request.header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_FALSE(request.header("Cookie"));
}

TEST(WindowsFetchTest, PostSendsItsBodyWithFormType) {
    RawHttpServer server(Reply::full(http_ok("done")));
    EXPECT_EQ(http_fetch(server.url("/form"), {.method = 1, .request_body = "a=1&b=2"}), "done");
    ASSERT_EQ(server.request_count(), 1u);
    const RecordedRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "a=1&b=2");
    EXPECT_EQ(request.header("Content-Length"), "7");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(WindowsFetchTest, RedirectsAreFollowedUnlessSwitchedOff) {
    RawHttpServer server([](const RecordedRequest& request) {
        if (request.target == "/start") return Reply::full(http_redirect("/next"));
        return Reply::full(http_ok("arrived"));
    });
    Text status;
    Text location = "unset";
    EXPECT_EQ(http_fetch(server.url("/start"), {.location = &location, .status_text = &status}),
              "arrived");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(location, "unset");  // the final response's headers only
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/start", "/next"}));

    EXPECT_EQ(http_fetch(server.url("/start"),
                         {.no_redirect = true, .location = &location, .status_text = &status}),
              "");
    EXPECT_EQ(status, "302 Found");
    EXPECT_EQ(location, "/next");
    EXPECT_EQ(server.request_count(), 3u);
}

// After 307 the service sends the POST again, body and all, to the new target. (After 301, 302
// and 303 Windows goes on with a GET without a body; Wine 8 does not: it sends the GET with the
// old Content-Length and no body, and does not follow 303, so those are not asserted here.)
TEST(WindowsFetchTest, PostRedirectedBy307IsSentAgain) {
    RawHttpServer server([](const RecordedRequest& request) {
        if (request.target == "/start") return Reply::full(http_redirect("/next", 307));
        return Reply::full(http_ok("arrived"));
    });
    EXPECT_EQ(http_fetch(server.url("/start"), {.method = 1, .request_body = "x=1"}), "arrived");
    ASSERT_EQ(server.request_count(), 2u);
    EXPECT_EQ(server.requests()[1].request_line, "POST /next HTTP/1.1");
    EXPECT_EQ(server.requests()[1].body, "x=1");
}

TEST(WindowsFetchTest, CookiesAreSentAndMerged) {
    RawHttpServer server(Reply::full(http_response(200, "OK", "ok", {"Set-Cookie: b=2; path=/"})));
    Text cookies = "a=1";
    Text response_cookies;
    http_fetch(server.url("/"), {.cookies = &cookies, .response_cookies = &response_cookies});
    EXPECT_EQ(cookies, "b=2; a=1");
    EXPECT_EQ(response_cookies, "b=2; a=1");
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].header("Cookie"), "a=1");
}

// With cookies given, the service keeps what a redirect sets for the next hop; left out, the
// service's cookie handling is off.
TEST(WindowsFetchTest, CookiesSetDuringRedirectsReachTheNextHopOnlyWhenGiven) {
    auto handler = [](const RecordedRequest& request) {
        if (request.target == "/start") {
            return Reply::full(
                http_response(302, "Found", "", {"Location: /next", "Set-Cookie: hop=1; path=/"}));
        }
        return Reply::full(http_ok("arrived"));
    };
    {
        RawHttpServer server(handler);
        Text cookies;
        EXPECT_EQ(http_fetch(server.url("/start"), {.cookies = &cookies}), "arrived");
        ASSERT_EQ(server.request_count(), 2u);
        EXPECT_EQ(server.requests()[1].header("Cookie"), "hop=1");
    }
    {
        RawHttpServer server(handler);
        EXPECT_EQ(http_fetch(server.url("/start")), "arrived");
        ASSERT_EQ(server.request_count(), 2u);
        EXPECT_FALSE(server.requests()[1].header("Cookie"));
    }
}

TEST(WindowsFetchTest, RefusedPortFailsTheSend) {
    Text status;
    const auto start = Clock::now();
    const std::string url = "http://127.0.0.1:" + std::to_string(testing::refused_port()) + "/";
    EXPECT_EQ(http_fetch(url, {.timeout_seconds = 5, .status_text = &status}), "");
    EXPECT_EQ(status, fetch_message(FetchFailure::send_request));
    EXPECT_LT(Clock::now() - start, 3s);
}

// A server that reads the request and says nothing: the receive-response limit ends the wait,
// and the failure is the response's.
TEST(WindowsFetchTest, SilentServerFailsTheResponseAfterTheLimit) {
    RawHttpServer server(Reply::stall());
    Text status;
    const auto start = Clock::now();
    EXPECT_EQ(http_fetch(server.url("/"), {.timeout_seconds = 1, .status_text = &status}), "");
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(status, fetch_message(FetchFailure::receive_response));
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 4s);
}

// The calls of the table as http_fetch makes them, up to the point a test looks at.
struct OpenRequest {
    WinHttpOperations& api = winhttp_operations();
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;

    OpenRequest(const RawHttpServer& server, int limit_ms) {
        session = api.WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, L"", nullptr, 0);
        connection = api.WinHttpConnect(session, L"127.0.0.1", server.port(), 0);
        request = api.WinHttpOpenRequest(connection, L"GET", L"/", nullptr, nullptr, nullptr, 0);
        api.WinHttpSetTimeouts(request, limit_ms, limit_ms, limit_ms, limit_ms);
    }
    ~OpenRequest() {
        api.WinHttpCloseHandle(request);
        api.WinHttpCloseHandle(connection);
        api.WinHttpCloseHandle(session);
    }
    bool send_and_receive() {
        return api.WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0) &&
               api.WinHttpReceiveResponse(request, nullptr);
    }
};

TEST(WindowsFetchTest, TimeLimitIsReportedAsTheServiceTimeout) {
    RawHttpServer server(Reply::stall());
    OpenRequest open(server, 500);
    EXPECT_FALSE(open.send_and_receive());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT));
}

// A body that breaks off or stops coming is not complete: the read after it fails, after the
// bytes that did arrive. (http_fetch then reports the status and the part that arrived.)
TEST(WindowsFetchTest, BrokenBodyFailsTheReadAfterWhatArrived) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n";
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"cut short", Reply::cut(head + "first part", head.size() + 10)},
        {"stops coming", Reply::cut_then_stall(head + "first part", head.size() + 10)},
    };
    for (const Case& c : cases) {
        RawHttpServer server(c.reply);
        OpenRequest open(server, 1000);
        ASSERT_TRUE(open.send_and_receive()) << c.name;
        std::string body;
        BOOL read_ok = TRUE;
        for (;;) {
            DWORD available = 0;
            ASSERT_TRUE(open.api.WinHttpQueryDataAvailable(open.request, &available)) << c.name;
            if (available == 0) break;
            std::string piece(available, '\0');
            DWORD read = 0;
            read_ok = open.api.WinHttpReadData(open.request, piece.data(), available, &read);
            if (!read_ok) break;
            body.append(piece, 0, read);
        }
        EXPECT_FALSE(read_ok) << c.name;
        EXPECT_EQ(body, "first part") << c.name;

        Text status;
        ByteSet partial;
        EXPECT_EQ(
            http_fetch(server.url("/"),
                       {.timeout_seconds = 1, .status_text = &status, .response_body = &partial}),
            "first part")
            << c.name;
        EXPECT_EQ(status, "200 OK") << c.name;
    }
}

TEST(WindowsFetchTest, StopCheckIsAskedWhileTheServerIsSlow) {
    RawHttpServer server(Reply::trickle(http_ok("slow page"), 30ms, 8));
    TestStop stop([] { return true; });
    EXPECT_EQ(http_fetch(server.url("/"), {.stop = &stop}), "slow page");
    EXPECT_GE(stop.asked(), 3);
    EXPECT_EQ(stop.events_handled(), stop.asked());
}

// A stop check that says stop ends a waiting request at once, long before its time limit; the
// next request works as usual.
TEST(WindowsFetchTest, StopCheckThatSaysStopEndsTheRequest) {
    RawHttpServer server(Reply::stall());
    Text status;
    const auto start = Clock::now();
    {
        TestStop stop([&stop] { return stop.asked() < 3; });
        EXPECT_EQ(http_fetch(server.url("/"),
                             {.timeout_seconds = 20, .status_text = &status, .stop = &stop}),
                  "");
        EXPECT_EQ(stop.asked(), 3);
    }
    EXPECT_LT(Clock::now() - start, 2s);
    // Under Wine the response is awaited inside the send, on Windows in the receive.
    EXPECT_TRUE(status == fetch_message(FetchFailure::send_request) ||
                status == fetch_message(FetchFailure::receive_response))
        << status;

    RawHttpServer working(Reply::full(http_ok("fine")));
    EXPECT_EQ(http_fetch(working.url("/")), "fine");
}

// The window's events, handled while the outer request waits, may run a whole request of their
// own, as a second click does.
TEST(WindowsFetchTest, EventsWhileWaitingMayNestARequest) {
    RawHttpServer slow(Reply::trickle(http_ok("outer"), 40ms, 16));
    RawHttpServer quick(Reply::full(http_ok("inner")));
    Text inner;
    TestStop stop([] { return true; },
                  [&] {
                      if (inner.empty()) inner = http_fetch(quick.url("/"));
                  });
    EXPECT_EQ(http_fetch(slow.url("/"), {.stop = &stop}), "outer");
    EXPECT_EQ(inner, "inner");
}

TEST(WindowsFetchTest, DeclaredCharsetIsDecodedIntoGbk) {
    struct Case {
        std::string page;
        Text expected;
    } cases[] = {
        {"<meta charset=utf-8>\xE5\x9F\xBA\xE9\x87\x91", "<meta charset=utf-8>"_gbk + "基金"_gbk},
        {"<meta charset=big5>\xB0\xF2\xAA\xF7", "<meta charset=big5>"_gbk + "基金"_gbk},
        // GB18030's two-byte part is code page 936 (Wine has no 54936 and decodes it as 936).
        {"<meta charset=gb18030>\xBB\xF9\xBD\xF0", "<meta charset=gb18030>"_gbk + "基金"_gbk},
        {"<meta charset=gbk>\xBB\xF9", "<meta charset=gbk>\xBB\xF9"},
        {"<meta charset=no-such-set>\xE5\x9F", "<meta charset=no-such-set>\xE5\x9F"},
    };
    for (const Case& c : cases) {
        RawHttpServer server(Reply::full(http_ok(c.page)));
        EXPECT_EQ(http_fetch(server.url("/")), c.expected) << c.page;
    }
}

}  // namespace
}  // namespace tovmira
