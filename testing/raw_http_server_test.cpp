// The test server itself, driven by plain sockets: recording, keep-alive, cuts and shutdown.
#include "testing/raw_http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace tovmira::testing {
namespace {

// A blocking loopback connection; -1 when connect fails, as on a refused port.
int connect_to(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// ASSERT inside a void helper ends only the helper on a short send; the test is marked failed and
// the caller goes on.
void send_all(int fd, std::string_view data) {
    ASSERT_EQ(::send(fd, data.data(), data.size(), 0), static_cast<ssize_t>(data.size()));
}

// Everything the server sends until it closes, or `limit` bytes.
std::string read_until_close(int fd, std::size_t limit = std::string::npos) {
    std::string out;
    char buffer[4096];
    // recv is asked for at most the bytes still wanted, so reading stops at `limit` on a
    // connection the server keeps open.
    while (out.size() < limit) {
        ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, limit - out.size()), 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Both requests go in one write, so read_next must end the first after its Content-Length bytes
// and keep the rest for the second.
TEST(RawHttpServer, RecordsRequestsAndAnswersPerHandler) {
    RawHttpServer server([](const RecordedRequest& request) {
        return Reply::full(http_ok("path=" + request.target + " body=" + request.body), true);
    });
    int fd = connect_to(server.port());
    ASSERT_GE(fd, 0);
    std::string first = "POST /a?x=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello";
    std::string second = "GET /b HTTP/1.1\r\nHost: h\r\n\r\n";
    send_all(fd, first + second);
    std::string expected = http_ok("path=/a?x=1 body=hello") + http_ok("path=/b body=");
    // The replies keep the connection alive, so the read stops at the expected size instead of
    // waiting for a close.
    EXPECT_EQ(read_until_close(fd, expected.size()), expected);
    ::close(fd);

    // Each request is recorded before its reply is sent, so both are recorded once the replies
    // have been read; the wait bounds that.
    ASSERT_TRUE(server.wait_for_requests(2, std::chrono::seconds(2)));
    auto requests = server.requests();
    EXPECT_EQ(requests[0].bytes, first);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("content-length"), "5");
    EXPECT_EQ(requests[0].header_block(), "Host: h\r\nContent-Length: 5\r\n");
    EXPECT_EQ(requests[1].bytes, second);
    EXPECT_EQ(requests[1].connection_index, 0);
    EXPECT_EQ(server.connection_count(), 1u);
}

TEST(RawHttpServer, CutsTheResponseAndCloses) {
    std::string full = http_ok("0123456789");
    // The cut drops the last 4 bytes, the "6789" of the body.
    RawHttpServer server(Reply::cut(full, full.size() - 4));
    int fd = connect_to(server.port());
    send_all(fd, "GET / HTTP/1.1\r\n\r\n");
    // After a cut the server half-closes, so the read ends at end of stream with exactly the cut
    // prefix.
    EXPECT_EQ(read_until_close(fd), full.substr(0, full.size() - 4));
    ::close(fd);
}

TEST(RawHttpServer, StopsPromptlyWhileAClientIsStalled) {
    auto start = std::chrono::steady_clock::now();
    int fd = -1;
    {
        RawHttpServer server(Reply::stall());
        fd = connect_to(server.port());
        send_all(fd, "GET / HTTP/1.1\r\n\r\n");
        // Waiting for the request puts the worker in its stall before the destructor has to wake
        // it.
        ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(2)));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The destructor's shutdown ends the stalled connection, so the client sees end of stream with
    // no bytes.
    EXPECT_EQ(read_until_close(fd), "");
    ::close(fd);
}

// An endless reply goes on until the client leaves, and counts as open while it does.
TEST(RawHttpServer, EndlessReplyStopsWhenTheClientLeaves) {
    RawHttpServer server(Reply{.bytes = "HTTP/1.1 200 OK\r\n\r\n",
                               .then = Reply::Then::endless,
                               .piece = "ab",
                               .piece_delay = std::chrono::milliseconds(1)});
    int fd = connect_to(server.port());
    send_all(fd, "GET /e HTTP/1.1\r\n\r\n");
    // 19 is the length of the status line and empty line; 200 more bytes of pieces cover the first
    // "ababab".
    const std::string start = read_until_close(fd, 19 + 200);
    EXPECT_EQ(start.substr(0, 19), "HTTP/1.1 200 OK\r\n\r\n");
    EXPECT_EQ(start.substr(19, 6), "ababab");
    // Still open: the stream runs until the client leaves or its 5000 ms limit passes.
    EXPECT_EQ(server.endless_streams_open(), 1);
    ::close(fd);
    // Once the client has closed, a later write fails and send_endlessly ends.
    EXPECT_TRUE(server.wait_for_endless_streams_to_end(std::chrono::seconds(2)));
    EXPECT_EQ(server.endless_streams_open(), 0);
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/e"});
}

// close_later drops the connection after its delay, with a request sent on it meanwhile unread.
TEST(RawHttpServer, CloseLaterDropsTheConnectionWithAnUnreadRequest) {
    std::string page = http_ok("x");
    RawHttpServer server(Reply{.bytes = page,
                               .then = Reply::Then::close_later,
                               .piece_delay = std::chrono::milliseconds(100)});
    int fd = connect_to(server.port());
    send_all(fd, "GET /1 HTTP/1.1\r\n\r\n");
    // Only the page's size is read, since the server has not closed yet.
    EXPECT_EQ(read_until_close(fd, page.size()), page);
    // Sent within the 100 ms delay; the server closes without reading it, so the client gets end
    // of stream with no bytes.
    send_all(fd, "GET /2 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(read_until_close(fd), "");
    ::close(fd);
    // Only /1 was recorded; /2 was never read.
    EXPECT_EQ(server.request_count(), 1u);
}

TEST(RawHttpServer, RefusedPortRefuses) {
    EXPECT_EQ(connect_to(refused_port()), -1);
}

}  // namespace
}  // namespace tovmira::testing
