// Redirects in http_fetch: followed by the layer up to ten hops, switched off by no_redirect,
// with the method, credentials and cookies each hop carries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "http/fetch.h"
#include "testing/fetch_test_support.h"
#include "testing/raw_http_server.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using testing::http_ok;
using testing::http_redirect;
using testing::http_response;
using testing::RawHttpServer;
using testing::RecordedRequest;
using testing::Reply;

// A server that answers each target from a table; a target not in it gets 404.
class RoutedServer {
  public:
    // routes_ is declared before server_, so the table is built before the handler that reads it
    // is handed to the server; swapping the two declarations would let the server hold a handler
    // over a map not yet constructed.
    explicit RoutedServer(std::map<std::string, std::string> routes)
        : routes_(std::move(routes)), server_([this](const RecordedRequest& request) {
              // The lookup is by the exact target as it arrived, query and percent escapes
              // included, so a route must be keyed as the layer sends it, e.g. "/with%20space?x=1"
              // rather than "/with space?x=1".
              auto found = routes_.find(request.target);
              return Reply::full(found != routes_.end() ? found->second
                                                        : http_response(404, "Not Found", "none"));
          }) {}

    std::string url(std::string_view path) const { return server_.url(path); }
    // Targets in the order the server received them, so a test checks both the count of hops and
    // their sequence.
    std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (const RecordedRequest& request : server_.requests()) out.push_back(request.target);
        return out;
    }
    std::vector<RecordedRequest> requests() const { return server_.requests(); }
    const RawHttpServer& server() const { return server_; }

  private:
    const std::map<std::string, std::string> routes_;  // read by the server's threads only
    RawHttpServer server_;
};

// "b" is relative and resolves against /dir/a to /dir/b; the space in the second Location goes out
// escaped. Only the third response reaches the caller's headers, cookies and body.
TEST(HttpFetchRedirectTest, FollowsTheChainAndReadsOnlyTheLastResponse) {
    RoutedServer server({
        {"/dir/a", http_response(302, "Found", "moved", {"Location: b", "Set-Cookie: hop=1"})},
        {"/dir/b", http_redirect("/with space?x=1", 301)},
        {"/with%20space?x=1", http_response(200, "OK", "final", {"Set-Cookie: last=2"})},
    });
    Text status;
    Text headers;
    Text received;
    Text location = "before";
    ByteSet body;
    const Text result = http_fetch(server.url("/dir/a"), {.response_cookies = &received,
                                                          .response_headers = &headers,
                                                          .location = &location,
                                                          .status_text = &status,
                                                          .response_body = &body});
    EXPECT_EQ(result, "final");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(headers, "HTTP/1.1 200 OK\r\nSet-Cookie: last=2\r\nContent-Length: 5\r\n\r\n");
    EXPECT_EQ(received, "last=2");
    // Location is written only when the delivered response names one, so the caller's earlier
    // value survives.
    EXPECT_EQ(location, "before");  // the final response names no target
    EXPECT_EQ(std::string(body.begin(), body.end()), "final");
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/dir/a", "/dir/b", "/with%20space?x=1"}));
}

// With redirects off the 302 is the final response: its status and Location reach the caller, and
// /b is never asked for.
TEST(HttpFetchRedirectTest, NoRedirectReadsTheRedirectItself) {
    RoutedServer server({{"/a", http_redirect("/b")}, {"/b", http_ok("b")}});
    Text status;
    Text location;
    const Text result = http_fetch(
        server.url("/a"), {.no_redirect = true, .location = &location, .status_text = &status});
    EXPECT_EQ(result, "");
    EXPECT_EQ(status, "302 Found");
    EXPECT_EQ(location, "/b");
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/a"}));
}

// /hop/0 redirects to /hop/1 and so on; /hop/<redirects> answers "end".
std::map<std::string, std::string> chain_of(int redirects) {
    std::map<std::string, std::string> routes;
    for (int hop = 0; hop < redirects; ++hop) {
        routes["/hop/" + std::to_string(hop)] = http_redirect("/hop/" + std::to_string(hop + 1));
    }
    routes["/hop/" + std::to_string(redirects)] = http_ok("end");
    return routes;
}

// Ten redirects take eleven requests, the last answering "end". With eleven, the eleventh answer
// is another redirect that is not followed; the receive step fails with 712, so the response is
// never read or delivered.
TEST(HttpFetchRedirectTest, TenHopsAreFollowedAndAnEleventhFailsTheResponse) {
    struct Case {
        int redirects;
        Text status;
        Text result;
    } cases[] = {
        {10, "200 OK", "end"},
        {11, "712 服务器未响应!"_gbk, ""},
    };
    for (const Case& c : cases) {
        RoutedServer server(chain_of(c.redirects));
        Text status;
        Text headers = "kept";
        const Text result = http_fetch(server.url("/hop/0"),
                                       {.response_headers = &headers, .status_text = &status});
        EXPECT_EQ(status, c.status) << c.redirects;
        EXPECT_EQ(result, c.result) << c.redirects;
        // Both chains stop after eleven requests: the eleventh redirect is not followed.
        EXPECT_EQ(server.targets().size(), 11u) << c.redirects;
        if (c.redirects > 10) {
            // The receive failure returns before the headers are delivered, so the caller's value
            // stays.
            EXPECT_EQ(headers, "kept");
        }
        // Success and failure alike must leave no handle open; the owners close them as the
        // exchange ends.
        EXPECT_EQ(open_winhttp_handles_for_tests(), 0u);
        EXPECT_EQ(live_curl_transfers_for_tests(), 0u);
    }
}

// After 301, 302 or 303 the follow-up is a GET with no body and no Content-Length; after 307 or
// 308 it repeats the POST with its body.
TEST(HttpFetchRedirectTest, PostBecomesGetExceptAfter307And308) {
    struct Case {
        int status;
        const char* method;
        const char* body;
    } cases[] = {
        {301, "GET", ""},     {302, "GET", ""},     {303, "GET", ""},
        {307, "POST", "k=v"}, {308, "POST", "k=v"},
    };
    for (const Case& c : cases) {
        RoutedServer server(
            {{"/form", http_redirect("/done", c.status)}, {"/done", http_ok("ok")}});
        Text status;
        http_fetch(server.url("/form"),
                   {.method = 1, .request_body = "k=v", .status_text = &status});
        EXPECT_EQ(status, "200 OK") << c.status;
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u) << c.status;
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[1].method, c.method) << c.status;
        EXPECT_EQ(requests[1].body, c.body) << c.status;
        // A non-empty expected body means Content-Length must be present; an empty one means it
        // must be absent.
        EXPECT_EQ(requests[1].header("Content-Length").has_value(), *c.body != '\0') << c.status;
    }
}

// The same Authorization goes on the hop within the first server but not on the hop to the other
// server.
TEST(HttpFetchRedirectTest, CredentialsStayWithTheirServer) {
    RoutedServer other({{"/elsewhere", http_ok("other")}});
    RoutedServer first(
        {{"/start", http_redirect("/same")}, {"/same", http_redirect(other.url("/elsewhere"))}});
    const Text result =
        http_fetch(first.url("/start"), {.server_user = "user", .server_password = "pass"});
    EXPECT_EQ(result, "other");
    const auto first_requests = first.requests();
    ASSERT_EQ(first_requests.size(), 2u);
    EXPECT_EQ(first_requests[0].header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(first_requests[1].header("Authorization"), "Basic dXNlcjpwYXNz");
    const auto other_requests = other.requests();
    ASSERT_EQ(other_requests.size(), 1u);
    EXPECT_FALSE(other_requests[0].header("Authorization"));
}

// Counts Cookie lines separately, since header() returns a single value and would hide a
// duplicated line.
int cookie_lines(const RecordedRequest& request) {
    int count = 0;
    for (const auto& header : request.headers) count += header.first == "Cookie";
    return count;
}

// With cookies given, the layer keeps sid=7 from the redirect and sends it on the next hop
// alongside the caller's a=1.
TEST(HttpFetchRedirectTest, CookiesSetOnTheWayGoToTheNextHopOnlyWhenCookiesAreGiven) {
    RoutedServer server({
        {"/login",
         http_response(302, "Found", "", {"Location: /home", "Set-Cookie: sid=7; Path=/"})},
        {"/home", http_response(200, "OK", "home", {"Set-Cookie: seen=1"})},
    });
    Text cookies = "a=1";
    Text received;
    EXPECT_EQ(
        http_fetch(server.url("/login"), {.cookies = &cookies, .response_cookies = &received}),
        "home");
    // Only the final response's cookies are read and merged.
    EXPECT_EQ(cookies, "seen=1; a=1");
    EXPECT_EQ(received, "seen=1; a=1");
    // The same chain without cookies, recorded as requests 2 and 3.
    EXPECT_EQ(http_fetch(server.url("/login")), "home");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].header("Cookie"), "a=1");
    // One Cookie line with what the first hop set and the caller's own cookies.
    EXPECT_EQ(cookie_lines(requests[1]), 1);
    EXPECT_EQ(requests[1].header("Cookie"), "sid=7; a=1");
    // With cookies left out the cookie feature is disabled, so sid=7 from the redirect is not
    // carried to /home.
    EXPECT_FALSE(requests[3].header("Cookie"));  // cookies left out: the layer keeps none
}

}  // namespace
}  // namespace tovmira
