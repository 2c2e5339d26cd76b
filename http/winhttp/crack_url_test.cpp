// Cracking URLs into host, port, scheme and object name, and how path and query go out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "http/fetch.h"
#include "http/request_settings.h"
#include "testing/raw_http_server.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using testing::http_ok;
using testing::RawHttpServer;
using testing::Reply;

struct CrackCase {
    const char* url;
    const char* host;
    int port;
    bool secure;
    std::u16string object_name;
};

TEST(CrackUrlTest, SplitsHostPortSchemeAndObjectName) {
    const CrackCase cases[] = {
        {"http://127.0.0.1/", "127.0.0.1", 80, false, u"/"},
        {"http://example.test", "example.test", 80, false, u"/"},
        {"https://h:8443/a/b?x=1&y=2", "h", 8443, true, u"/a/b?x=1&y=2"},
        {"HTTPS://H/", "H", 443, true, u"/"},
        {"http://h:/p", "h", 80, false, u"/p"},
        {"http://user:pw@h:81/p", "h", 81, false, u"/p"},
        {"http://[::1]:8080/v6", "[::1]", 8080, false, u"/v6"},
        // A query without a path is dropped; a fragment stays part of the extra information.
        {"http://h?q=1", "h", 80, false, u"/"},
        {"http://h/p#top", "h", 80, false, u"/p#top"},
        {"http://h/a b?c d", "h", 80, false, u"/a b?c d"},
    };
    for (const CrackCase& c : cases) {
        const std::optional<UrlParts> parts = crack_url(c.url);
        ASSERT_TRUE(parts) << c.url;
        EXPECT_EQ(parts->host, c.host) << c.url;
        EXPECT_EQ(parts->port, c.port) << c.url;
        EXPECT_EQ(parts->secure, c.secure) << c.url;
        EXPECT_TRUE(parts->object_name == c.object_name) << c.url;
    }
}

TEST(CrackUrlTest, RefusesWhatIsNoHttpUrl) {
    const char* urls[] = {
        "",
        "127.0.0.1/page",
        "ftp://h/",
        "http://",
        "http:///path",
        "http://h:0/",
        "http://h:65536/",
        "http://h:8a/",
        "http://[::1/",
        "http://a b/",
        "http://h/\r\nX-Injected: 1",
        "http://h/\tx",
    };
    for (const char* url : urls) EXPECT_FALSE(crack_url(url)) << url;
}

TEST(CrackUrlTest, PathAndQueryGoOutEscapedAsUtf8) {
    RawHttpServer server(Reply::full(http_ok("ok")));
    Text status;
    const std::string url = server.url("/基金 列表?名称=a b&x=%41"_gbk);
    EXPECT_EQ(http_fetch(url, {.status_text = &status}), "ok");
    EXPECT_EQ(status, "200 OK");
    ASSERT_EQ(server.request_count(), 1u);
    // Spaces and non-ASCII characters are escaped; an escape already in the URL is left as it is.
    EXPECT_EQ(server.requests()[0].target,
              "/%E5%9F%BA%E9%87%91%20%E5%88%97%E8%A1%A8?%E5%90%8D%E7%A7%B0=a%20b&x=%41");
}

}  // namespace
}  // namespace tovmira
