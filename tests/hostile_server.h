// HostileServer: a plain-socket HTTP server on 127.0.0.1 that answers each request with raw bytes
// as scripted, then closes, stays silent or streams a body forever. HostileServer s{{.bytes = ..}}.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovmira::testing {

// How the server answers one request.
struct HostileReply {
    enum class After {
        close,    // the connection is closed once `bytes` are out
        stall,    // nothing more is sent; the connection stays open until the client leaves
        endless,  // `piece` is sent again and again, `piece_delay` apart, until the client leaves
        // the connection is closed `piece_delay` after the bytes, unread requests and all: a
        // server whose keep-alive ends just as the client sends its next request on it
        close_later,
    };
    std::string bytes;  // sent verbatim as soon as the request head has arrived
    After after = After::close;
    std::string piece = "x";
    std::chrono::milliseconds piece_delay{2};
    // An endless stream is closed after this long all the same, so that a client that cannot
    // be cancelled fails its test instead of hanging it.
    std::chrono::milliseconds endless_limit{5000};
};

// The request line's target ("/a?b=1") of a request as it arrived, and its whole head.
struct HostileRequest {
    std::string target;
    std::string head;
};

// Produces the reply to each request; called on the server's threads.
using HostileHandler = std::function<HostileReply(const HostileRequest&)>;

// Listens on an ephemeral port from construction; one request per connection (a reply that lets
// the client keep the connection should say "Connection: close"), each connection on a thread
// of its own. The destructor stops every connection within about 50 ms.
class HostileServer {
  public:
    explicit HostileServer(HostileHandler handler);
    explicit HostileServer(HostileReply reply);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    std::uint16_t port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path = "/") const;
    // The targets of the requests received so far, in order of arrival.
    std::vector<std::string> targets() const;
    std::size_t request_count() const;
    // The number of endless streams that are still being sent.
    int endless_streams_open() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// "HTTP/1.1 200 OK", the header lines, Content-Length, an empty line and `body`; every line is
// ended by CR LF.
std::string response_with_length(std::string_view body,
                                 const std::vector<std::string>& headers = {},
                                 std::string_view status_line = "HTTP/1.1 200 OK");

}  // namespace tovmira::testing
