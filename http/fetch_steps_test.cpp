// Every step of http_fetch's exchange failing in turn: the message it leaves, how often events
// are handled, which out-parameters are written, and that every handle is closed afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "http/fetch.h"
#include "testing/fetch_test_support.h"
#include "testing/raw_http_server.h"
#include "testing/winhttp_hooks.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using testing::http_response;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;

// The page every request gets, and the number of header lines http_fetch goes through for it.
const std::string kPage = http_response(200, "OK", "<p>ok</p>", {"Set-Cookie: s=1"});
constexpr int kPageLines = 4;  // status, Set-Cookie, Content-Length, the empty line
// A page whose body stops after 3 of its 9 bytes.
const std::string kCutPage = http_response(200, "OK", "<p>cut</p>", {"Set-Cookie: s=1"});
const std::size_t kCutAfter = kCutPage.size() - 7;

// One pass per header line, one after the charset search, one after the response, one on
// leaving each of the eight nested steps.
constexpr int kWholeExchange = kPageLines + 1 + 1 + 8;
// The header query failed: no line loop and no charset search.
constexpr int kNoHeaders = 1 + 8;

enum class Outputs { kept, written };

struct StepCase {
    const char* name;
    FailingCall failing_call = FailingCall::none;
    std::string path = "/page";
    FetchOptions options = {};  // its out-parameters are filled in by the test
    bool give_cookies = false;
    Text status = {};  // expected; "unset" is the caller's own value
    Text result = {};
    int events = 0;
    Outputs outputs = Outputs::kept;
    bool request_sent = false;
};

class HttpFetchStepsTest : public ::testing::TestWithParam<StepCase> {
  protected:
    void TearDown() override { fail_winhttp_call_for_tests(FailingCall::none); }
};

TEST_P(HttpFetchStepsTest, LeavesItsMessageHandlesEventsAndClosesEveryHandle) {
    const StepCase& c = GetParam();
    RawHttpServer server([](const RecordedRequest& request) {
        return request.target == "/cut" ? Reply::cut(kCutPage, kCutAfter) : Reply::full(kPage);
    });
    Text status = "unset";
    Text headers = "kept";
    Text cookies = "c=1";
    Text received = "kept";
    Text location = "kept";
    ByteSet body = {1, 2};
    FetchOptions options = c.options;
    options.cookies = c.give_cookies ? &cookies : nullptr;
    options.response_cookies = &received;
    options.response_headers = &headers;
    options.location = &location;
    options.status_text = &status;
    options.response_body = &body;
    options.timeout_seconds = 1;

    fail_winhttp_call_for_tests(c.failing_call);
    EventCounter events;
    const Text result = http_fetch(server.url(c.path), options);
    fail_winhttp_call_for_tests(FailingCall::none);

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(events.count(), c.events);
    if (c.request_sent) {
        EXPECT_TRUE(server.wait_for_requests(1, std::chrono::seconds(1)));
    } else {
        EXPECT_EQ(server.request_count(), 0u);
    }
    if (c.outputs == Outputs::kept) {
        EXPECT_EQ(headers, "kept");
        EXPECT_EQ(received, "kept");
        EXPECT_EQ(body, (ByteSet{1, 2}));
        EXPECT_EQ(cookies, "c=1");
    } else {
        EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n")) << headers;
        EXPECT_EQ(received, c.give_cookies ? "s=1; c=1" : "s=1");
    }
    EXPECT_EQ(location, "kept");
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
    EXPECT_EQ(live_curl_transfers_for_tests(), 0u);
}

StepCase failing(const char* name, FailingCall call, const Text& status, int events) {
    StepCase c{.name = name, .failing_call = call, .status = status, .events = events};
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, HttpFetchStepsTest,
    ::testing::Values(
        failing("Platform", FailingCall::check_platform, "700 当前系统不支持WinHttp服务!"_gbk, 0),
        failing("CrackUrl", FailingCall::crack_url, "701 解析URL地址失败!"_gbk, 1),
        failing("OpenSession", FailingCall::open_session, "702 创建WinHttp会话失败!"_gbk, 2),
        // A proxy setting that names no proxy at all is refused by the session.
        StepCase{.name = "ProxyNamingNothing",
                 .options = {.proxy = " "},
                 .status = "702 创建WinHttp会话失败!"_gbk,
                 .events = 2},
        failing("Connect", FailingCall::connect, "703 创建WinHttp连接失败!"_gbk, 3),
        failing("OpenRequest", FailingCall::open_request, "704 创建WinHttp请求失败!"_gbk, 4),
        failing("SetTimeouts", FailingCall::set_timeouts, "705 设置超时时间失败!"_gbk, 5),
        // Steps 8 to 11 end early: no events at all.
        StepCase{.name = "ServerCredentials",
                 .failing_call = FailingCall::server_credentials,
                 .options = {.server_user = "u", .server_password = "p"},
                 .status = "706 设置服务器凭证失败!"_gbk},
        StepCase{.name = "ProxyCredentials",
                 .failing_call = FailingCall::proxy_credentials,
                 .options = {.proxy_user = "u", .proxy_password = "p"},
                 .status = "707 设置代理凭证失败!"_gbk},
        StepCase{.name = "CookiesEnabled",
                 .failing_call = FailingCall::cookie_option,
                 .give_cookies = true,
                 .status = "708 禁止自动设置Cookies失败!"_gbk},
        failing("CookiesDisabled", FailingCall::cookie_option, "708 禁止自动设置Cookies失败!"_gbk,
                0),
        StepCase{.name = "RedirectsOff",
                 .failing_call = FailingCall::redirect_option,
                 .options = {.no_redirect = true},
                 .status = "709 重定向设置失败!"_gbk},
        // A caller's header line without a colon is refused by the layer.
        StepCase{.name = "HeaderLineWithoutColon",
                 .options = {.request_headers = "no colon here"},
                 .status = "710 设置协议头失败!"_gbk,
                 .events = 6},
        failing("SendRequest", FailingCall::send_request, "711 发送请求失败!"_gbk, 7),
        StepCase{.name = "ReceiveResponse",
                 .failing_call = FailingCall::receive_response,
                 .status = "712 服务器未响应!"_gbk,
                 .events = 8,
                 .request_sent = true},
        // The first read fails: nothing of the body arrived, the status replaces 713.
        StepCase{.name = "ReadData",
                 .failing_call = FailingCall::read_data,
                 .give_cookies = true,
                 .status = "200 OK",
                 .events = kWholeExchange,
                 .outputs = Outputs::written,
                 .request_sent = true},
        // A body cut short whose header query fails too: only then does 713 stay.
        StepCase{.name = "CutBodyAndHeaderQuery",
                 .failing_call = FailingCall::query_headers,
                 .path = "/cut",
                 .status = "713 读取数据失败!"_gbk,
                 .events = kNoHeaders,
                 .request_sent = true},
        // The header query fails after a whole body: the caller's status stays, no result.
        StepCase{.name = "HeaderQuery",
                 .failing_call = FailingCall::query_headers,
                 .status = "unset",
                 .events = kNoHeaders,
                 .request_sent = true},
        StepCase{.name = "CutBody",
                 .path = "/cut",
                 .status = "200 OK",
                 .result = "<p>",
                 .events = kWholeExchange,
                 .outputs = Outputs::written,
                 .request_sent = true},
        StepCase{.name = "Success",
                 .give_cookies = true,
                 .status = "200 OK",
                 .result = "<p>ok</p>",
                 .events = kWholeExchange,
                 .outputs = Outputs::written,
                 .request_sent = true}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovmira
