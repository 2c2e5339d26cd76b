// http_fetch through a real proxy (tinyproxy started by the test), with and without its Basic
// authentication, and the layer's "http=" proxy form that leaves https direct.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "http/fetch.h"
#include "testing/fetch_test_support.h"
#include "testing/raw_http_server.h"
#include "testing/tinyproxy.h"
#include "testing/tls_files.h"
#include "testing/winhttp_exchange.h"
#include "testing/winhttp_hooks.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using testing::exchange;
using testing::http_ok;
using testing::ProxyLogin;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;
using testing::Step;
using testing::test_certificate;
using testing::Tinyproxy;
using testing::to_u16;

bool came_through_proxy(const RecordedRequest& request) {
    return request.header("X-Test-Proxy") == "tinyproxy";
}

TEST(HttpFetchProxyTest, PlainProxyCarriesTheRequest) {
    Tinyproxy proxy;
    RawHttpServer server(Reply::full(http_ok("via proxy")));
    Text status;
    const Text result =
        http_fetch(server.url("/page?x=1"), {.proxy = proxy.address(), .status_text = &status});
    EXPECT_EQ(result, "via proxy");
    EXPECT_EQ(status, "200 OK");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(came_through_proxy(requests[0])) << requests[0].request_line;
    EXPECT_EQ(requests[0].target, "/page?x=1");
    EXPECT_EQ(requests[0].header("Accept-Language"), "zh-cn");
}

// For http the proxy answers the request itself; for https it answers the tunnel request, and
// that answer stands as the response, without the proxy's page.
TEST(HttpFetchProxyTest, ProxyLoginDecidesBetweenThePageAndTheProxysRefusal) {
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    Tinyproxy proxy(ProxyLogin{"puser", "ppass"});
    RawHttpServer plain(Reply::full(http_ok("behind login")));
    RawHttpServer secure(Reply::full(http_ok("behind login")), test_certificate().files());
    struct Case {
        const char* user;
        const char* password;
        const char* refusal;  // the proxy's status when it refuses
    } cases[] = {
        {"puser", "ppass", nullptr},
        {"puser", "wrong", "401 Unauthorized"},  // tinyproxy's answer to a wrong login
        {"", "", "407 Proxy Authentication Required"},
        {"puser", "", "407 Proxy Authentication Required"},  // half a pair is not sent
    };
    for (const RawHttpServer* server : {&plain, &secure}) {
        const bool secure_url = server == &secure;
        for (const Case& c : cases) {
            const std::string what = server->url("/") + " " + c.user + ":" + c.password;
            const std::size_t before = server->request_count();
            Text status;
            Text headers;
            const Text result = http_fetch(server->url("/"), {.response_headers = &headers,
                                                              .proxy = proxy.address(),
                                                              .proxy_user = c.user,
                                                              .proxy_password = c.password,
                                                              .status_text = &status});
            const bool reached = server->request_count() > before;
            EXPECT_EQ(reached, c.refusal == nullptr) << what;
            if (c.refusal == nullptr) {
                EXPECT_EQ(status, "200 OK") << what;
                EXPECT_EQ(result, "behind login") << what;
                // The proxy's login is for the proxy: the server never sees it.
                EXPECT_FALSE(server->requests().back().header("Proxy-Authorization")) << what;
                continue;
            }
            // The refusal is the response: its status, not a failure message, and its headers.
            EXPECT_EQ(status, c.refusal) << what;
            EXPECT_TRUE(headers.starts_with("HTTP/1.0 " + std::string(c.refusal) + "\r\n"))
                << what << "\n"
                << headers;
            if (secure_url) {
                EXPECT_EQ(result, "") << what;
            } else {
                EXPECT_NE(result.find("tinyproxy"), Text::npos) << what << "\n" << result;
            }
        }
    }
    trust_extra_ca_for_tests("");
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
}

TEST(HttpFetchProxyTest, HttpsGoesThroughTheProxyByTunnel) {
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    Tinyproxy proxy;
    RawHttpServer server(Reply::full(http_ok("tunnelled")), test_certificate().files());
    Text status;
    Text headers;
    const Text result = http_fetch(
        server.url("/s"),
        {.response_headers = &headers, .proxy = proxy.address(), .status_text = &status});
    trust_extra_ca_for_tests("");
    EXPECT_EQ(result, "tunnelled");
    EXPECT_EQ(status, "200 OK");
    // The tunnel's own answer is not part of the response's headers.
    EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n")) << headers;
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request_line, "GET /s HTTP/1.1");  // end to end, not rewritten
}

// Both schemes go to the proxy: http by the "http=" form, https by the bare one.
TEST(HttpFetchProxyTest, ProxyThatIsNotListeningFailsTheSend) {
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    RawHttpServer plain(Reply::full(http_ok("never")));
    RawHttpServer secure(Reply::full(http_ok("never")), test_certificate().files());
    const std::string nobody = "127.0.0.1:" + std::to_string(testing::refused_port());
    for (const RawHttpServer* server : {&plain, &secure}) {
        Text status;
        EXPECT_EQ(http_fetch(server->url("/"), {.proxy = nobody, .status_text = &status}), "");
        EXPECT_EQ(status, "711 发送请求失败!"_gbk) << server->url("/");
        EXPECT_EQ(server->connection_count(), 0u) << server->url("/");
    }
    trust_extra_ca_for_tests("");
}

// Without a proxy of its own the request goes direct, whatever the environment names.
TEST(HttpFetchProxyTest, EnvironmentProxiesAreNeverUsed) {
    RawHttpServer server(Reply::full(http_ok("direct")));
    const std::string nobody = "http://127.0.0.1:" + std::to_string(testing::refused_port());
    const char* names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy", "ALL_PROXY"};
    for (const char* name : names) ::setenv(name, nobody.c_str(), 1);
    ::setenv("no_proxy", "", 1);
    const Text result = http_fetch(server.url("/"));
    for (const char* name : names) ::unsetenv(name);
    ::unsetenv("no_proxy");
    EXPECT_EQ(result, "direct");
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_FALSE(came_through_proxy(server.requests()[0]));
}

// The session's proxy list names a proxy per scheme: "http=" serves http URLs only.
TEST(WinHttpProxyListTest, HttpEntryLeavesHttpsDirect) {
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    RawHttpServer secure(Reply::full(http_ok("direct")), test_certificate().files());
    RawHttpServer plain(Reply::full(http_ok("plain")));
    const std::u16string nobody =
        to_u16("http=127.0.0.1:" + std::to_string(testing::refused_port()));
    testing::ExchangeOptions options;
    options.proxy = nobody;
    const auto https_result = exchange(to_u16(secure.url("/")), options);
    const auto http_result = exchange(to_u16(plain.url("/")), options);
    trust_extra_ca_for_tests("");
    EXPECT_EQ(https_result.failed_at, Step::none);
    EXPECT_EQ(https_result.body, "direct");
    EXPECT_EQ(http_result.failed_at, Step::send);  // sent to the proxy, which is not there
    EXPECT_EQ(plain.request_count(), 0u);
}

}  // namespace
}  // namespace tovmira
