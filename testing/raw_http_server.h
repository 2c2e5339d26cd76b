// RawHttpServer: a real HTTP (or TLS) server on 127.0.0.1 for tests, which records the exact bytes
// of every request and answers each with a scripted Reply: what to send, then close, stall, send
// endlessly or keep the connection. RawHttpServer s{Reply::full(http_ok("page"))}.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovmira::testing {

// One request as it arrived: `bytes` is everything on the wire (head and body); the other fields
// are views of it taken apart. A request ends after its Content-Length bytes of body.
struct RecordedRequest {
    std::string bytes;         // request line, header lines, empty line and body, verbatim
    std::string request_line;  // "GET /a?b=1 HTTP/1.1" without CR LF
    std::string method;        // "GET"
    std::string target;        // "/a?b=1" (absolute "http://host/a" when sent to a proxy)
    std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
    std::string body;
    int connection_index = 0;  // which accepted connection (0, 1, ...) carried it

    // The value of the first header named `name` (case-insensitive), or nullopt.
    std::optional<std::string> header(std::string_view name) const;
    // The header lines between the request line and the empty line, each ended by CR LF.
    std::string header_block() const;

    // The request line, method, target and headers of one request head (without the body).
    static RecordedRequest parse_head(std::string_view head);

    // The next whole request of a connection: its head, then its Content-Length bytes of body
    // (fewer when the client stops sending). `pending` holds what arrived and is not yet used;
    // `read_some` reads more into a buffer and gives 0 when the client has gone. nullopt when
    // the client goes before a whole head.
    static std::optional<RecordedRequest> read_next(
        std::string& pending, const std::function<std::size_t(char*, std::size_t)>& read_some);
};

// How the server answers one request: what to send, then what to do.
struct Reply {
    enum class Then {
        // Half-close and read on until the client leaves, so that no unread byte turns the
        // close into a reset that could cost the client the end of the reply.
        close,
        keep_alive,  // read the next request on the same connection
        stall,       // say nothing more, the connection open, until the client or server leaves
        endless,     // send `piece` again and again, `piece_delay` apart, until the client leaves
        // Close `piece_delay` after the bytes, unread requests and all: a server whose
        // keep-alive ends just as the client sends its next request on it.
        close_later,
    };
    std::string bytes;  // the response as it goes on the wire, sent once the request is read
    Then then = Then::close;
    std::string piece = "x";
    std::chrono::milliseconds piece_delay{2};
    // An endless stream ends after this long all the same, so that a client that cannot be
    // cancelled fails its test instead of hanging it.
    std::chrono::milliseconds endless_limit{5000};
    std::size_t send_limit = std::string::npos;  // send only this many bytes, then close
    std::chrono::milliseconds trickle_delay{0};  // pause before each chunk of `trickle_chunk` bytes
    std::size_t trickle_chunk = 1;

    // `bytes` sent whole, then the connection closed (or kept for the next request).
    static Reply full(std::string bytes, bool keep_alive = false);
    // The first `count` bytes of `bytes`, then the connection closed (a body cut short).
    static Reply cut(std::string bytes, std::size_t count);
    // Accept and read the request, then stay silent.
    static Reply stall();
    // The first `count` bytes of `bytes`, then silence with the connection left open.
    static Reply cut_then_stall(std::string bytes, std::size_t count);
    // Close the connection as soon as the request has been read.
    static Reply close_now();
    // `bytes` in chunks of `chunk` bytes with `delay` before each, then close.
    static Reply trickle(std::string bytes, std::chrono::milliseconds delay, std::size_t chunk = 1);
};

// A complete response: "HTTP/1.1 <status> <reason>", the given header lines, Content-Length
// (unless a header line already names Content-Length or Transfer-Encoding), an empty line, body.
std::string http_response(int status, std::string_view reason, std::string_view body,
                          const std::vector<std::string>& header_lines = {});
// 200 OK with "Content-Type: text/html" and `body`.
std::string http_ok(std::string_view body);
// A redirect (302 Found unless `status` says otherwise) to `location`, with an empty body.
std::string http_redirect(std::string_view location, int status = 302);
// `status_line` (any text), the header lines, Content-Length, an empty line and `body`; every
// line is ended by CR LF.
std::string response_with_length(std::string_view body,
                                 const std::vector<std::string>& header_lines = {},
                                 std::string_view status_line = "HTTP/1.1 200 OK");

// Produces the reply for each request; called on the server's threads, one call per request.
using ReplyHandler = std::function<Reply(const RecordedRequest&)>;

// Certificate and key files (PEM) that make the server speak TLS.
struct TlsFiles {
    std::string certificate_path;
    std::string key_path;
};

// Listens on 127.0.0.1 at an ephemeral port from construction; each connection is served on a
// thread of its own. The destructor stops everything promptly, even with clients stalled.
class RawHttpServer {
  public:
    explicit RawHttpServer(ReplyHandler handler, std::optional<TlsFiles> tls = std::nullopt);
    // Every request gets (a copy of) the same reply.
    explicit RawHttpServer(Reply reply, std::optional<TlsFiles> tls = std::nullopt);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    std::uint16_t port() const;
    // "http://127.0.0.1:<port>" followed by `path` ("https://" for a TLS server).
    std::string url(std::string_view path = "/") const;
    // Replaces the handler for requests that arrive from now on.
    void set_handler(ReplyHandler handler);

    // Copies of the requests received so far, in order of arrival.
    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;
    // The request targets received so far, in order of arrival.
    std::vector<std::string> targets() const;
    // The number of connections accepted so far.
    std::size_t connection_count() const;
    // Waits up to `limit` until at least `count` requests arrived; false on timeout.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const;
    // The number of endless replies still being sent.
    int endless_streams_open() const;
    // Waits up to `limit` until no endless reply is being sent; false on timeout.
    bool wait_for_endless_streams_to_end(std::chrono::milliseconds limit) const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// A port on 127.0.0.1 where nothing listens (bound once, then closed), so a connect is refused.
std::uint16_t refused_port();

}  // namespace tovmira::testing
