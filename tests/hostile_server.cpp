// A listening thread and one thread per connection, all polling every 50 ms so that the server
// stops promptly whatever a client does.
#include "tests/hostile_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tovmira::testing {
namespace {

// Bounds how long any thread goes without checking `stopping`, so the destructor's joins return
// within about one interval.
constexpr int poll_interval_ms = 50;

// Closes a socket when it goes.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    // A negative descriptor is left alone, so nothing is closed twice or closed by mistake.
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

// Shared by the listening thread, every connection thread and the destructor. Each wait checks
// `stopping`, `targets` is guarded by `mutex`, and `workers` is appended only by the listener and
// then joined by the destructor once the listener has ended.
struct HostileServer::State {
    HostileHandler handler;
    int listen_fd = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> endless_open{0};

    mutable std::mutex mutex;
    std::vector<std::string> targets;
    std::list<std::thread> workers;  // touched by the listening thread, then by the destructor
    std::thread listener;

    // Waits until `fd` is ready for `events`; false when the server stops or the peer is gone.
    bool wait_for(int fd, short events) const {
        while (!stopping) {
            pollfd entry{fd, events, 0};
            int ready = ::poll(&entry, 1, poll_interval_ms);
            if (ready < 0 && errno != EINTR) return false;
            // A hang-up without an error still counts as ready, so the caller's recv or send meets
            // the end of the stream itself; POLLERR or POLLNVAL fails at once.
            if (ready > 0) return (entry.revents & (POLLERR | POLLNVAL)) == 0;
        }
        return false;
    }

    bool send_all(int fd, std::string_view data) const {
        while (!data.empty()) {
            if (!wait_for(fd, POLLOUT)) return false;
            // MSG_NOSIGNAL keeps a departed peer from raising SIGPIPE. MSG_DONTWAIT keeps a short
            // buffer from blocking past a stop, and EAGAIN goes back to polling.
            ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Sleeps `delay` in short steps; false once the server stops.
    bool pause(std::chrono::milliseconds delay) const {
        auto until = std::chrono::steady_clock::now() + delay;
        while (!stopping) {
            auto now = std::chrono::steady_clock::now();
            if (now >= until) return true;
            // Sleeps in steps of at most one poll interval, so a 120 ms delay is slept as 50, 50
            // and 20 ms, with a stop check between them.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                until - now, std::chrono::milliseconds(poll_interval_ms)));
        }
        return false;
    }

    // Reads until the client closes or the server stops, throwing the bytes away.
    void drain(int fd) const {
        char buffer[4096];
        while (wait_for(fd, POLLIN)) {
            ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) return;
        }
    }

    // Reads one request head, up to the first blank line, then replies and ends the connection.
    // Any body bytes read with the head stay in `head`.
    void serve(int fd) {
        Socket socket(fd);
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!wait_for(fd, POLLIN)) return;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) return;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        HostileRequest request;
        // The target is the text between the first two spaces. Without two spaces it stays empty
        // but is still recorded.
        std::size_t first_space = head.find(' ');
        std::size_t second_space = head.find(' ', first_space + 1);
        if (first_space != std::string::npos && second_space != std::string::npos)
            request.target = head.substr(first_space + 1, second_space - first_space - 1);
        request.head = std::move(head);
        {
            // Recorded before the handler runs, so targets() lists a request even when its reply
            // is never fully sent.
            std::lock_guard lock(mutex);
            targets.push_back(request.target);
        }
        HostileReply reply = handler(request);
        if (!send_all(fd, reply.bytes)) return;
        switch (reply.after) {
            case HostileReply::After::close:
                // Half-close and read on, so that no unread byte turns the close into a reset
                // that could cost the client the end of the reply.
                ::shutdown(fd, SHUT_WR);
                drain(fd);
                return;
            // Returns after the pause without reading, and the Socket destructor closes the
            // descriptor with any unread request still pending.
            case HostileReply::After::close_later:
                pause(reply.piece_delay);
                return;
            case HostileReply::After::stall:
                // Sends nothing more and only reads, until the client closes or the server stops.
                drain(fd);
                return;
            case HostileReply::After::endless: {
                // Raised before the first piece and lowered after the loop, so
                // endless_streams_open() reaches 0 only once every stream has ended.
                ++endless_open;
                auto until = std::chrono::steady_clock::now() + reply.endless_limit;
                // The stream ends when endless_limit runs out, when a send fails because the
                // client has left, or when a stop interrupts the pause; with a 2 ms delay and a
                // 5000 ms limit that is about 2500 pieces at most.
                while (std::chrono::steady_clock::now() < until && send_all(fd, reply.piece) &&
                       pause(reply.piece_delay)) {
                }
                --endless_open;
            }
                return;
        }
    }

    void listen_loop() {
        while (wait_for(listen_fd, POLLIN)) {
            int fd = ::accept(listen_fd, nullptr, nullptr);
            // With the listening socket non-blocking, a connection that vanished after poll makes
            // accept fail instead of wait, and the loop polls again.
            if (fd < 0) continue;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            workers.emplace_back([this, fd] { serve(fd); });
        }
    }
};

// Binding port 0 lets the kernel choose a free port, which getsockname then reads back into
// `port`.
HostileServer::HostileServer(HostileHandler handler) : state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
    state_->listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (state_->listen_fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(state_->listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state_->listen_fd, 64) != 0 ||
        ::getsockname(state_->listen_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(state_->listen_fd);
        throw std::runtime_error("bind");
    }
    state_->port = ntohs(address.sin_port);
    // A client that goes away between poll and accept must not leave accept waiting.
    ::fcntl(state_->listen_fd, F_SETFL, ::fcntl(state_->listen_fd, F_GETFL) | O_NONBLOCK);
    // A raw pointer is enough because the destructor joins this thread before `state_` can go.
    state_->listener = std::thread([state = state_.get()] { state->listen_loop(); });
}

// Every request is answered with a copy of the same reply.
HostileServer::HostileServer(HostileReply reply)
    : HostileServer([reply = std::move(reply)](const HostileRequest&) { return reply; }) {}

// The listener is joined before the workers, so no worker can be added to the list while it is
// being joined. The listening socket is closed only after all threads are done.
HostileServer::~HostileServer() {
    state_->stopping = true;
    state_->listener.join();
    for (std::thread& worker : state_->workers) worker.join();
    ::close(state_->listen_fd);
}

std::uint16_t HostileServer::port() const {
    return state_->port;
}

std::string HostileServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

std::vector<std::string> HostileServer::targets() const {
    std::lock_guard lock(state_->mutex);
    return state_->targets;
}

std::size_t HostileServer::request_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->targets.size();
}

int HostileServer::endless_streams_open() const {
    return state_->endless_open;
}

std::string response_with_length(std::string_view body, const std::vector<std::string>& headers,
                                 std::string_view status_line) {
    std::string response(status_line);
    response += "\r\n";
    for (const std::string& line : headers) response += line + "\r\n";
    // The length is always counted from `body`, so the header is right for any body, including an
    // empty one.
    response += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    response += body;
    return response;
}

}  // namespace tovmira::testing
