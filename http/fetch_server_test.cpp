// http_fetch against servers that misbehave: closing early, stalling, breaking the chunked
// encoding, answering slowly; and the stop check asked while the layer waits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "http/fetch.h"
#include "testing/fetch_test_support.h"
#include "testing/raw_http_server.h"
#include "testing/test_stop.h"
#include "testing/winhttp_hooks.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::http_ok;
using testing::http_response;
using testing::RawHttpServer;
using testing::Reply;

struct Outcome {
    Text status = "unset";
    Text result;
    Text headers = "kept";
    ByteSet body = {1, 2};
    Clock::duration elapsed{};
};

Outcome fetch_from(const RawHttpServer& server, StopCheck* stop = nullptr) {
    Outcome out;
    const auto start = Clock::now();
    out.result = http_fetch(server.url("/"), {.response_headers = &out.headers,
                                              .timeout_seconds = 1,
                                              .status_text = &out.status,
                                              .response_body = &out.body,
                                              .stop = stop});
    out.elapsed = Clock::now() - start;
    return out;
}

std::string as_string(const ByteSet& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n";

TEST(HttpFetchServerTest, NoStatusLineMeansNoResponse) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"closed at once", Reply::close_now()},
        {"closed inside the head", Reply::cut(kHead, 20)},
        {"head never ends", Reply::cut_then_stall(kHead, 20)},
    };
    for (const Case& c : cases) {
        RawHttpServer server(c.reply);
        const Outcome out = fetch_from(server);
        EXPECT_EQ(out.status, "712 服务器未响应!"_gbk) << c.name;
        EXPECT_EQ(out.result, "") << c.name;
        EXPECT_EQ(out.headers, "kept") << c.name;
        EXPECT_EQ(out.body, (ByteSet{1, 2})) << c.name;
        EXPECT_LT(out.elapsed, 3s) << c.name;
    }
}

// The body stops coming: after the idle limit the read fails, and because the headers are
// there, the status and the part that arrived are what the caller gets.
TEST(HttpFetchServerTest, BodyThatStopsComingIsReturnedAfterTheLimit) {
    RawHttpServer server(Reply::cut_then_stall(kHead + "first part", kHead.size() + 10));
    const Outcome out = fetch_from(server);
    EXPECT_EQ(out.status, "200 OK");
    EXPECT_EQ(out.result, "first part");
    EXPECT_EQ(as_string(out.body), "first part");
    EXPECT_GE(out.elapsed, 900ms);
    EXPECT_LT(out.elapsed, 3s);
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
}

TEST(HttpFetchServerTest, BrokenChunkingKeepsTheChunksBeforeIt) {
    const std::string reply =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nzz\r\nworld\r\n";
    RawHttpServer server(Reply::full(reply));
    const Outcome out = fetch_from(server);
    EXPECT_EQ(out.status, "200 OK");
    EXPECT_EQ(out.result, "hello");
}

TEST(HttpFetchServerTest, WellFormedOddResponsesArriveWhole) {
    struct Case {
        const char* name;
        std::string reply;
        Text status;
        std::string body;
        Text headers;
    } cases[] = {
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
         "200 OK", "abcde", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"},
        // Without a length the body ends when the server closes.
        {"HTTP/1.0 until close", "HTTP/1.0 200 OK\r\nServer: old\r\n\r\nuntil the end", "200 OK",
         "until the end", "HTTP/1.0 200 OK\r\nServer: old\r\n\r\n"},
        // An interim response is not the response.
        {"100 Continue first",
         "HTTP/1.1 100 Continue\r\n\r\n" + http_response(201, "Created", "new"), "201 Created",
         "new", "HTTP/1.1 201 Created\r\nContent-Length: 3\r\n\r\n"},
        {"empty body", http_response(204, "No Content", ""), "204 No Content", "",
         "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n"},
        // A compressed body comes as it was sent: nothing is decompressed.
        {"gzip",
         http_response(200, "OK", std::string("\x1f\x8b\x08\x00", 4), {"Content-Encoding: gzip"}),
         "200 OK", std::string("\x1f\x8b\x08\x00", 4),
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\n"},
    };
    for (const Case& c : cases) {
        RawHttpServer server(Reply::full(c.reply));
        const Outcome out = fetch_from(server);
        EXPECT_EQ(out.status, c.status) << c.name;
        EXPECT_EQ(as_string(out.body), c.body) << c.name;
        EXPECT_EQ(out.headers, c.headers) << c.name;
    }
}

TEST(HttpFetchServerTest, BodyWantedAsBytesOnlyLeavesTheResultEmpty) {
    const std::string body = "<meta charset=utf-8>净值 and more";
    RawHttpServer server(Reply::full(http_ok(body)));
    Text status;
    ByteSet bytes;
    EXPECT_EQ(http_fetch(server.url("/"),
                         {.status_text = &status, .response_body = &bytes, .result_text = false}),
              "");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(as_string(bytes), body);
}

// The time limit counts silence, not the whole transfer: a body that keeps coming, a little at
// a time, arrives whole even when it takes longer than the limit.
TEST(HttpFetchServerTest, SlowButSteadyBodyIsNotCutByTheLimit) {
    const std::string page = http_ok("0123456789");
    RawHttpServer server(Reply::trickle(page, 100ms, page.size() / 12));
    const Outcome out = fetch_from(server);
    EXPECT_EQ(out.status, "200 OK");
    EXPECT_EQ(out.result, "0123456789");
    EXPECT_GT(out.elapsed, 1100ms);
}

TEST(HttpFetchServerTest, StopCheckIsAskedWhileTheServerIsSilentAndCanCancel) {
    RawHttpServer server(Reply::stall());
    {
        TestStop stop([&stop] { return stop.asked() < 4; });
        const Outcome out = fetch_from(server, &stop);
        EXPECT_EQ(out.status, "712 服务器未响应!"_gbk);
        // Cancelled at the fourth question, about 200 ms in, long before the 1 s limit; the
        // window handled its events before each.
        EXPECT_EQ(stop.asked(), 4);
        EXPECT_EQ(stop.events_handled(), 4);
        EXPECT_LT(out.elapsed, 800ms);
    }
    // Cancelling in the body keeps what arrived, as a broken connection would.
    RawHttpServer half(Reply::cut_then_stall(kHead + "half", kHead.size() + 4));
    TestStop stop([] { return false; });
    const Outcome out = fetch_from(half, &stop);
    EXPECT_EQ(out.status, "200 OK");
    EXPECT_EQ(out.result, "half");
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
    // Without a stop check a request is never cancelled.
    RawHttpServer silent(Reply::stall());
    const Outcome timed_out = fetch_from(silent);
    EXPECT_EQ(timed_out.status, "712 服务器未响应!"_gbk);
    EXPECT_GE(timed_out.elapsed, 900ms);
}

// The window's events, handled while the outer request waits, may run a whole request of their
// own, as a second click does.
TEST(HttpFetchServerTest, EventsWhileWaitingMayFetchInsideAFetch) {
    RawHttpServer inner(Reply::full(http_ok("inner")));
    RawHttpServer outer(Reply::trickle(http_ok("outer"), 100ms, 20));
    Text inner_result;
    std::size_t handles_during_inner = 0;
    TestStop stop([] { return true; },
                  [&] {
                      if (!inner_result.empty()) return;
                      inner_result = http_fetch(inner.url("/"));
                      handles_during_inner = open_winhttp_handles_for_tests();
                  });
    EXPECT_EQ(http_fetch(outer.url("/"), {.stop = &stop}), "outer");
    EXPECT_EQ(inner_result, "inner");
    EXPECT_EQ(handles_during_inner, 3u);  // the outer request's, the inner's are closed
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
}

}  // namespace
}  // namespace tovmira
