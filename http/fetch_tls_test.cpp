// http_fetch over https against a local TLS server: an untrusted certificate fails the send, a
// trusted one works, and redirects may go up from http to https but never down.
#include <gtest/gtest.h>

#include <string>

#include "http/fetch.h"
#include "testing/fetch_test_support.h"
#include "testing/raw_http_server.h"
#include "testing/tls_files.h"
#include "testing/winhttp_hooks.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using testing::http_ok;
using testing::http_redirect;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;
using testing::test_certificate;

// Each test that needs the test certificate trusted calls trust_extra_ca_for_tests itself before
// it fetches; TearDown passes an empty path after every test so that one test's setting is not
// what the next test begins with.
class HttpFetchTlsTest : public ::testing::Test {
  protected:
    void TearDown() override { trust_extra_ca_for_tests(""); }
};

// No trust is set here, so the handshake with the test certificate fails: the fetch ends at the
// send, the server records no request, and the outputs only a response would fill keep what the
// caller put in them.
TEST_F(HttpFetchTlsTest, UntrustedCertificateFailsTheSend) {
    RawHttpServer server(Reply::full(http_ok("secret")), test_certificate().files());
    Text status;
    Text headers = "kept";
    EventCounter events;
    const Text result =
        http_fetch(server.url("/"),
                   {.response_headers = &headers, .timeout_seconds = 1, .status_text = &status});
    EXPECT_EQ(result, "");
    EXPECT_EQ(status, "711 发送请求失败!"_gbk);
    EXPECT_EQ(headers, "kept");
    EXPECT_EQ(events.count(), 7);
    EXPECT_EQ(server.request_count(), 0u);
    // Even on this failure path every WinHttp handle and curl transfer the fetch opened must be
    // closed again.
    EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
    EXPECT_EQ(live_curl_transfers_for_tests(), 0u);
}

TEST_F(HttpFetchTlsTest, TrustedCertificateCarriesTheExchange) {
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    RawHttpServer server(Reply::full(http_ok("secret")), test_certificate().files());
    Text status;
    // Method 1 goes out as POST, and the path with its query reaches the server unchanged over
    // TLS.
    const Text result = http_fetch(server.url("/private?x=1"),
                                   {.method = 1, .request_body = "a=1", .status_text = &status});
    EXPECT_EQ(result, "secret");
    EXPECT_EQ(status, "200 OK");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request_line, "POST /private?x=1 HTTP/1.1");
    EXPECT_EQ(requests[0].body, "a=1");
}

TEST_F(HttpFetchTlsTest, RedirectFromHttpUpToHttpsIsFollowed) {
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    // The https server is made first because the plain server's 301 reply needs its URL.
    RawHttpServer secure(Reply::full(http_ok("secure page")), test_certificate().files());
    RawHttpServer plain(Reply::full(http_redirect(secure.url("/page"), 301)));
    Text status;
    EXPECT_EQ(http_fetch(plain.url("/page"), {.status_text = &status}), "secure page");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(secure.request_count(), 1u);
}

TEST_F(HttpFetchTlsTest, RedirectFromHttpsDownToHttpIsNotFollowed) {
    // Trust is set so that a failed handshake cannot be what stops the second hop; only the step
    // down to http is left as the reason.
    trust_extra_ca_for_tests(test_certificate().certificate_path);
    RawHttpServer plain(Reply::full(http_ok("plain page")));
    RawHttpServer secure(Reply::full(http_redirect(plain.url("/page"))),
                         test_certificate().files());
    Text status;
    Text location;
    const Text result =
        http_fetch(secure.url("/page"), {.location = &location, .status_text = &status});
    // The redirect itself is the response.
    EXPECT_EQ(result, "");
    EXPECT_EQ(status, "302 Found");
    EXPECT_EQ(location, Text(plain.url("/page")));
    // The plain server seeing no request shows the downgrade was not followed at all, rather than
    // followed and then discarded.
    EXPECT_EQ(plain.request_count(), 0u);
}

}  // namespace
}  // namespace tovmira
