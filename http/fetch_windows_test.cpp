// http_fetch on the system's WinHttp, against scripted servers on 127.0.0.1.
#include <gtest/gtest.h>

#include "http/fetch.h"
#include "testing/raw_http_server.h"

namespace tovmira {
namespace {

using testing::http_ok;
using testing::RawHttpServer;
using testing::Reply;

TEST(WindowsFetchTest, GetsAPage) {
    RawHttpServer server(Reply::full(http_ok("page")));
    Text status;
    EXPECT_EQ(http_fetch(server.url("/a"), {.status_text = &status}), "page");
    EXPECT_EQ(status, "200 OK");
}

}  // namespace
}  // namespace tovmira
