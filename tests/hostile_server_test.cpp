// http_fetch against a server that misbehaves on purpose: every case ends within its time limit,
// with a status or numbered message that says what happened and a result of no more than arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/fetch.h"
#include "http/fetch_messages.h"
#include "testing/raw_http_server.h"
#include "testing/test_stop.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;
using testing::response_with_length;
using Clock = std::chrono::steady_clock;
using namespace std::string_literals;

std::string message(FetchFailure failure) {
    return gbk_to_utf8(fetch_message(failure));
}

#if defined(_WIN32)
constexpr bool on_windows = true;
#else
constexpr bool on_windows = false;
#endif

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What one http_fetch call gave back; texts in UTF-8 except the raw location and cookies.
struct Outcome {
    std::string status;
    std::string result;
    std::string body;
    std::string location;
    std::string cookies;
    double seconds = 0;
};

Outcome fetch(const std::string& url, bool no_redirect = false, StopCheck* stop = nullptr) {
    Text status = "unset";
    Text location;
    Text cookies;
    ByteSet body;
    auto start = Clock::now();
    Text result = http_fetch(url, {.response_cookies = &cookies,
                                   .no_redirect = no_redirect,
                                   .timeout_seconds = 1,
                                   .location = &location,
                                   .status_text = &status,
                                   .response_body = &body,
                                   .stop = stop});
    return {gbk_to_utf8(status),   gbk_to_utf8(result),  std::string(body.begin(), body.end()),
            std::string(location), std::string(cookies), seconds_since(start)};
}

std::string chunked(std::string_view chunks) {
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"s + std::string(chunks);
}

// A redirect; the server serves one request per connection, so it says it closes.
std::string found(std::string_view location) {
    return response_with_length("", {"Location: " + std::string(location), "Connection: close"},
                                "HTTP/1.1 302 Found");
}

Reply send(std::string bytes) {
    return {.bytes = std::move(bytes)};
}

// One hostile reply to the request for "/loop" (any other target is answered "arrived <target>")
// and what http_fetch must make of it.
struct FetchCase {
    const char* name;
    Reply reply;
    std::string status;                              // status_text
    std::string result;                              // the result text
    std::optional<std::string> body = std::nullopt;  // response_body when it is not the result
    std::string location = "";                       // the location out-parameter
    bool no_redirect = false;
    std::size_t requests = 1;  // requests the server saw
    // Why the system's WinHttp makes another answer of it, when it does: the case then skips
    // itself on Windows, whose rules are WinHttp's own.
    const char* windows_differs = nullptr;
};

// Test listings show the case by its name rather than as raw bytes.
void PrintTo(const FetchCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<FetchCase> fetch_cases() {
    const std::string no_answer = message(FetchFailure::receive_response);
    const std::string controls = "/next\x01\x02\x7f\tend";
    const std::string invalid_utf8 =
        "<meta charset=\"utf-8\">A\xff\xfe"
        "B\xe4\xb8\xad\xe4\xb8\0tail"s;
    const std::string long_name = "<meta charset=\"" + std::string(900, 'x') + "\">";
    std::vector<FetchCase> cases = {
        // Not HTTP: nothing, another protocol, no status code, lines that never end.
        {"NothingAtAll", send(""), no_answer, ""},
        {"StatusLineNotHttp", send("SSH-2.0-OpenSSH_9.2\r\n\r\nhello"), no_answer, ""},
        {"StatusLineOfAnotherProtocol", send("ICY 200 OK\r\nContent-Length: 2\r\n\r\nhi"),
         no_answer, ""},
        {"StatusLineWithoutCode", send("HTTP/1.1 OK\r\nContent-Length: 2\r\n\r\nhi"), no_answer,
         ""},
        {"HeadersEndedByCrAlone", send("HTTP/1.1 200 OK\rContent-Length: 5\r\rhello"), no_answer,
         ""},
        // Header lines ended by LF alone are still lines: the Location among them is read.
        {"HeadersWithoutCr",
         send("HTTP/1.1 200 OK\nContent-Type: text/html\nLocation: /x\nContent-Length: 5\n\nhello"),
         "200 OK", "hello", std::nullopt, "/x"},
        {"OneHeaderOfOneMegabyte",
         send(response_with_length("hello", {"X-Big: " + std::string(1 << 20, 'a')})), no_answer,
         ""},
        // A redirect target with control characters goes out escaped, never as raw bytes; one
        // with a zero byte is refused with the response; without redirects it is handed over.
        {"LocationWithControlCharactersNotFollowed", send(found(controls)), "302 Found", "",
         std::nullopt, controls, true},
        {"LocationWithControlCharactersFollowedEscaped", send(found(controls)), "200 OK",
         "arrived /next%01%02%7F%09end", std::nullopt, "", false, 2},
        {"LocationWithCarriageReturnFollowedEscaped", send(found("/a\rb")), "200 OK",
         "arrived /a%0Db", std::nullopt, "", false, 2},
        {"LocationWithZeroByte", send(found("/a\0b"s)), no_answer, ""},
        {"LocationThatIsNoAddress", send(found("http://")), "302 Found", "", std::nullopt,
         "http://"},
        {"RedirectToItself", send(found("/loop")), no_answer, "", std::nullopt, "", false, 11},
        {"RedirectToItselfNotFollowed", send(found("/loop")), "302 Found", "", std::nullopt,
         "/loop", true},
        // A body cut short keeps the response's status and gives the bytes that arrived before
        // the fault; a caller knows a whole body by its content, as the query does.
        {"ChunkSizeNotHex", send(chunked("zz\r\nhello\r\n0\r\n\r\n")), "200 OK", ""},
        {"ChunkSizeNegative", send(chunked("-5\r\nhello\r\n0\r\n\r\n")), "200 OK", ""},
        {"ChunkSizeOverflows", send(chunked("fffffffffffffffffff\r\nhello\r\n0\r\n\r\n")), "200 OK",
         ""},
        {"ChunkLongerThanWhatArrives", send(chunked("5\r\nhello\r\nffff\r\nabc")), "200 OK",
         "helloabc"},
        {"ChunkShorterThanItsData", send(chunked("3\r\nhello\r\n0\r\n\r\n")), "200 OK", "hel"},
        {"ChunksWithoutLastChunk", send(chunked("5\r\nhello\r\n")), "200 OK", "hello"},
        {"ChunkWithExtension", send(chunked("5;name=value\r\nhello\r\n0\r\n\r\n")), "200 OK",
         "hello"},
        // Without a length the body ends where the connection does, or at the idle limit.
        {"Http10WithoutLength", send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nhello"),
         "200 OK", "hello"},
        {"Http11WithoutLengthThenClose", send("HTTP/1.1 200 OK\r\n\r\nhello"), "200 OK", "hello"},
        {"Http10WithoutLengthLeftOpen",
         {.bytes = "HTTP/1.0 200 OK\r\n\r\nhello", .then = Reply::Then::stall},
         "200 OK",
         "hello"},
        {"LengthLongerThanBody", send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhello"),
         "200 OK", "hello"},
        {"LengthShorterThanBody", send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nhello"),
         "200 OK", "hel"},
        // Invalid sequences become substitutes, the text ends at the zero byte, the raw body
        // keeps every byte; an unknown charset leaves the text as it came.
        {"ZeroByteAndInvalidUtf8", send(response_with_length(invalid_utf8)), "200 OK",
         "<meta charset=\"utf-8\">A??B中??", invalid_utf8},
        {"ZeroByteBeforeTheDeclaration",
         send(response_with_length("\0<meta charset=utf-8>\xe4\xb8\xad"s)), "200 OK", "",
         "\0<meta charset=utf-8>\xe4\xb8\xad"s},
        {"InvalidShiftJis", send(response_with_length("<meta charset=shift_jis>\x82\xa0\x82\xff")),
         "200 OK", "<meta charset=shift_jis>あ??", "<meta charset=shift_jis>\x82\xa0\x82\xff"},
        {"InvalidGbkDeclaredInCapitals",
         send(response_with_length("<meta charset=GBK>\xd6\xd0\xff\x80\x81")), "200 OK",
         "<meta charset=GBK>中?€?", "<meta charset=GBK>\xd6\xd0\xff\x80\x81"},
        {"UnknownCharsetName", send(response_with_length("<meta charset=no-such-set>\xd6\xd0")),
         "200 OK", "<meta charset=no-such-set>中", "<meta charset=no-such-set>\xd6\xd0"},
        {"CharsetNameOf900Letters", send(response_with_length(long_name + "\xd6\xd0")), "200 OK",
         long_name + "中", long_name + "\xd6\xd0"},
    };
    // What the system's WinHttp makes another answer of, by rules of its own: those cases skip
    // themselves on Windows.
    const std::pair<const char*, const char*> windows_differs[] = {
        {"StatusLineOfAnotherProtocol", "WinHttp reads an \"ICY\" status line as HTTP's"},
        {"OneHeaderOfOneMegabyte", "the header size limit is the layer over libcurl's"},
        {"LocationWithZeroByte", "WinHttp follows the Location up to its zero byte"},
        {"LocationThatIsNoAddress", "WinHttp does not follow a Location that is no address"},
        {"ChunkSizeNegative", "WinHttp reads chunk sizes by rules of its own"},
        {"ChunkSizeOverflows", "WinHttp reads chunk sizes by rules of its own"},
        {"LengthShorterThanBody", "Wine's WinHttp reads on past a Content-Length too short"},
        {"ZeroByteAndInvalidUtf8", "the system's decoder substitutes by rules of its own"},
        {"InvalidShiftJis", "the system's decoder substitutes by rules of its own"},
        {"InvalidGbkDeclaredInCapitals", "the system's decoder substitutes by rules of its own"},
    };
    for (FetchCase& c : cases)
        for (const auto& [name, reason] : windows_differs)
            if (std::string_view(c.name) == name) c.windows_differs = reason;
    return cases;
}

class HostileFetch : public ::testing::TestWithParam<FetchCase> {};

TEST_P(HostileFetch, EndsInTimeAndTellsTheTruth) {
    const FetchCase& c = GetParam();
#if defined(_WIN32)
    if (c.windows_differs != nullptr) GTEST_SKIP() << c.windows_differs;
#endif
    RawHttpServer server([&c](const RecordedRequest& request) {
        if (request.target == "/loop") return c.reply;
        return send(response_with_length("arrived " + request.target));
    });
    Outcome outcome = fetch(server.url("/loop"), c.no_redirect);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.body, c.body.value_or(c.result));
    EXPECT_EQ(outcome.location, c.location);
    EXPECT_EQ(server.request_count(), c.requests);
    // The slowest case waits once for the 1-second idle limit.
    EXPECT_LT(outcome.seconds, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Replies, HostileFetch, ::testing::ValuesIn(fetch_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFetchHeaders, TenThousandSetCookieLinesAreEveryOneACookie) {
    std::vector<std::string> lines;
    std::string expected;
    for (int i = 0; i < 10000; ++i) {
        std::string item = "c" + std::to_string(i) + "=" + std::to_string(i);
        lines.push_back("Set-Cookie: " + item);
        expected += (i == 0 ? "" : "; ") + item;
    }
    RawHttpServer server(send(response_with_length("ok", lines)));
    for (bool with_jar : {false, true}) {
        Text status;
        Text received;
        Text jar = "old=1";
        auto start = Clock::now();
        Text result = http_fetch(server.url(), {.cookies = with_jar ? &jar : nullptr,
                                                .response_cookies = &received,
                                                .timeout_seconds = 1,
                                                .status_text = &status});
        EXPECT_LT(seconds_since(start), 2.0) << with_jar;
        EXPECT_EQ(status, "200 OK");
        EXPECT_EQ(result, "ok");
        // Merged with the jar, the received items come first and the held one joins them.
        std::string cookies = with_jar ? expected + "; old=1" : expected;
        EXPECT_EQ(std::string(received), cookies);
        EXPECT_EQ(std::string(jar), with_jar ? cookies : "old=1");
    }
}

TEST(HostileFetchHeaders, HeaderBlockBeyondTheLayersLimitIsRefusedAsNoAnswer) {
#if defined(_WIN32)
    GTEST_SKIP() << "the limit is the layer over libcurl's: the system's WinHttp takes the block";
#endif
    // 10,000 cookies with an attribute each make some 300 KB of header lines, more than the
    // layer takes in: the exchange fails as a response that never came, and nothing is kept.
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back("Set-Cookie: c" + std::to_string(i) + "=" + std::to_string(i) + "; Path=/");
    RawHttpServer server(send(response_with_length("ok", lines)));
    Outcome outcome = fetch(server.url());
    EXPECT_EQ(outcome.status, message(FetchFailure::receive_response));
    EXPECT_EQ(outcome.result, "");
    EXPECT_EQ(outcome.cookies, "");
}

TEST(HostileFetchBody, LongRunsOfInvalidSequencesDecodeInTime) {
    // Every substitute costs the decoder a code-page conversion of its own (some 0.4 us, 15 us
    // under the sanitizers), so the run of invalid bytes is kept to 64 KB here.
    const std::string meta = "<meta charset=utf-8>";
    struct Case {
        const char* name;
        std::string payload;
        std::size_t substitutes;
    } cases[] = {
        {"64 KB of bytes that start no sequence", std::string(1 << 16, '\xff'), 1 << 16},
        {"256 KB of characters without a GBK form",
         [] {
             std::string emoji;
             for (int i = 0; i < (1 << 16); ++i) emoji += "\xf0\x9f\x98\x80";
             return emoji;
         }(),
         1 << 16},
    };
    for (const Case& c : cases) {
        RawHttpServer server(send(response_with_length(meta + c.payload)));
        Outcome outcome = fetch(server.url());
        EXPECT_EQ(outcome.status, "200 OK") << c.name;
#if !defined(_WIN32)  // the system's decoder substitutes by rules of its own
        EXPECT_EQ(outcome.result, meta + std::string(c.substitutes, '?')) << c.name;
#endif
        EXPECT_LT(outcome.seconds, 5.0) << c.name;
        std::printf("[ measured ] %s decoded in %.3f s\n", c.name, outcome.seconds);
    }
}

// A body that never ends: the request ends only when the stop check says so, and then gives the
// bytes read so far under the response's status.
void expect_endless_body_cancelled(std::chrono::milliseconds piece_delay) {
    RawHttpServer server({.bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n",
                          .then = Reply::Then::endless,
                          .piece = std::string(100, 'x'),
                          .piece_delay = piece_delay});
    auto start = Clock::now();
    TestStop stop([&] { return Clock::now() - start < std::chrono::milliseconds(300); });
    Outcome outcome = fetch(server.url(), false, &stop);
    EXPECT_LT(outcome.seconds, 1.5) << "questions: " << stop.asked();
    EXPECT_EQ(outcome.status, "200 OK");
    EXPECT_FALSE(outcome.body.empty());
    EXPECT_EQ(outcome.body.find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(outcome.result, outcome.body);
    // The connection was dropped: the server stops streaming soon after.
    server.wait_for_endless_streams_to_end(std::chrono::seconds(2));
    EXPECT_EQ(server.endless_streams_open(), 0);
}

TEST(HostileFetchEndless, SlowBodyIsCancelledByTheStopCheck) {
    expect_endless_body_cancelled(std::chrono::milliseconds(100));
}

TEST(HostileFetchEndless, FastBodyIsCancelledByTheStopCheck) {
    expect_endless_body_cancelled(std::chrono::milliseconds(2));
}

TEST(HostileFetchEndless, HeaderLineIsCancelledByTheStopCheck) {
    // One byte every 10 ms never trips the idle limit, and the line stays far below the header
    // size limit for minutes: only the stop check can end it.
    RawHttpServer server({.bytes = "HTTP/1.1 200 OK\r\nX-Slow: ",
                          .then = Reply::Then::endless,
                          .piece = "a",
                          .piece_delay = std::chrono::milliseconds(10)});
    auto start = Clock::now();
    TestStop stop([&] { return Clock::now() - start < std::chrono::milliseconds(300); });
    Outcome outcome = fetch(server.url(), false, &stop);
    EXPECT_LT(outcome.seconds, 1.5);
    // Under Wine the response's head is awaited inside the send.
    EXPECT_TRUE(outcome.status == message(FetchFailure::receive_response) ||
                (on_windows && outcome.status == message(FetchFailure::send_request)))
        << outcome.status;
    EXPECT_EQ(outcome.result, "");
}

TEST(HostileFetchRedirects, ChainOverConnectionsTheServerClosesArrives) {
#if defined(_WIN32)
    GTEST_SKIP() << "the system's WinHttp sends the next hop over the connection the server is "
                    "about to close; the layer over libcurl opens one for every hop";
#endif
    // /loop -> /1 -> ... -> /6: each redirect has a length and no "Connection: close", and the
    // server closes its connection 30 ms later, unread request and all.
    RawHttpServer server([](const RecordedRequest& request) {
        if (request.target == "/6") return send(response_with_length("arrived"));
        int next = request.target == "/loop" ? 1 : std::stoi(request.target.substr(1)) + 1;
        return Reply{.bytes = response_with_length("", {"Location: /" + std::to_string(next)},
                                                   "HTTP/1.1 302 Found"),
                     .then = Reply::Then::close_later,
                     .piece_delay = std::chrono::milliseconds(30)};
    });
    Outcome outcome = fetch(server.url("/loop"));
    EXPECT_EQ(outcome.status, "200 OK");
    EXPECT_EQ(outcome.result, "arrived");
}

}  // namespace
}  // namespace tovmira
