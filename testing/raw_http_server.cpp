// A small threaded socket server: one acceptor thread, one thread per connection, blocking I/O.
// Stopping shuts the sockets down, which wakes every blocked accept, read and write at once.
#include "testing/raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace tovmira::testing {

namespace {

// Lets std::unique_ptr own an OpenSSL context and release it with SSL_CTX_free when the pointer
// goes away.
struct SslCtxDeleter {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
// Lets std::unique_ptr own one connection's SSL object and release it with SSL_free.
struct SslDeleter {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// The bytes of one connection, plain or TLS.
class Stream {
  public:
    // Stream owns neither the descriptor nor the SSL object: serve frees and closes both itself. A
    // null `ssl` selects plain recv and send.
    Stream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    // Bytes read into `buffer`, or 0 at the end of the stream or on any error.
    std::size_t read_some(char* buffer, std::size_t size) {
        // SSL_read gives 0 or less both for a closed connection and for an error, and both become
        // 0, which read_next takes as the client having gone.
        if (ssl_) {
            int n = SSL_read(ssl_, buffer, static_cast<int>(size));
            return n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        // A recv interrupted by a signal is retried, so that EINTR is not taken for the client
        // leaving.
        for (;;) {
            ssize_t n = ::recv(fd_, buffer, size, 0);
            if (n < 0 && errno == EINTR) continue;
            return n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    }
    // Loops because send and SSL_write may take fewer bytes than offered; true only once every
    // byte is out, and at once for empty data.
    bool write_all(std::string_view data) {
        while (!data.empty()) {
            std::size_t n = 0;
            if (ssl_) {
                int written = SSL_write(ssl_, data.data(), static_cast<int>(data.size()));
                if (written <= 0) return false;
                n = static_cast<std::size_t>(written);
            } else {
                // MSG_NOSIGNAL turns a write to a peer that has gone into an error return rather
                // than a SIGPIPE in the test process.
                ssize_t written = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
                if (written < 0 && errno == EINTR) continue;
                if (written <= 0) return false;
                n = static_cast<std::size_t>(written);
            }
            // E.g. 10 bytes where send takes 6: the first 6 are dropped from the view and the next
            // pass sends the remaining 4.
            data.remove_prefix(n);
        }
        return true;
    }

  private:
    int fd_;
    SSL* ssl_;
};

}  // namespace

// Shared by the acceptor, every connection thread and the public methods. The fields from `mutex`
// to `open_fds` are guarded by `mutex`, and `changed` is notified when requests, endless_open or
// stopping change, so each waiting method rechecks its condition.
struct RawHttpServer::State {
    ReplyHandler handler;
    // Null for a plain HTTP server; serve and url test it to choose TLS.
    std::unique_ptr<SSL_CTX, SslCtxDeleter> tls;
    int listen_fd = -1;
    std::uint16_t port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::vector<RecordedRequest> requests;
    std::size_t connections = 0;
    // The sockets of connections still being served, so the destructor can shut each one down and
    // wake a read or write blocked on it.
    std::set<int> open_fds;
    // Atomic so endless_streams_open reads it without the lock; the decrement is made under the
    // mutex so a waiter cannot miss the notification.
    std::atomic<int> endless_open{0};

    struct Worker {
        std::thread thread;
        // Set by the worker once serve returns, so accept_loop can join finished workers without
        // blocking.
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers;  // touched by the acceptor thread, then by the destructor
    std::thread acceptor;

    void accept_loop();
    void serve(int fd, int connection_index);
    // Sends the reply's bytes (cut, trickled or whole); false when the client went away.
    bool send_bytes(Stream& stream, const Reply& reply);
    // Sends the reply's piece until the client leaves, the limit passes or the server stops.
    void send_endlessly(Stream& stream, const Reply& reply);
    // Waits until the server stops.
    void wait_for_stop() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return stopping; });
    }
    // Sleeps for `delay` unless the server stops first; false when it is stopping.
    bool pause(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        // wait_for returns true when stopping became true, so the inversion makes true mean the
        // whole delay passed.
        return !changed.wait_for(lock, delay, [this] { return stopping; });
    }
};

// Runs on the acceptor thread until accept fails with anything but EINTR or ECONNABORTED, which
// happens once the destructor shuts the listening socket down.
void RawHttpServer::State::accept_loop() {
    for (;;) {
        int fd = ::accept(listen_fd, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listening socket was shut down
        }
        // TCP_NODELAY sends each small write at once, so trickled chunks and endless pieces reach
        // the client as they are written rather than held back and joined.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        int index = 0;
        {
            std::lock_guard lock(mutex);
            // Checked under the lock the destructor sets `stopping` with, so no worker starts and
            // no socket joins open_fds once stopping has begun.
            if (stopping) {
                ::close(fd);
                return;
            }
            open_fds.insert(fd);
            index = static_cast<int>(connections++);
        }
        // Finished workers are reaped at each new connection, so the list holds only threads that
        // may still run; the destructor joins the rest.
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The worker captures `this` raw; State outlives it because the destructor joins every
        // worker before state_ can be released.
        workers.push_back({std::thread([this, fd, index, done] {
                               serve(fd, index);
                               done->store(true);
                           }),
                           done});
    }
}

// Reads requests one after another, records each, asks the handler for a reply, sends it and acts
// on its Then; afterwards the socket is half-closed or drained as that Then asks, then closed.
void RawHttpServer::State::serve(int fd, int connection_index) {
    std::unique_ptr<SSL, SslDeleter> ssl;
    if (tls) {
        ssl.reset(SSL_new(tls.get()));
        SSL_set_fd(ssl.get(), fd);
        // A failed handshake drops the SSL object, which makes `usable` false, so the connection
        // is closed without reading any request.
        if (SSL_accept(ssl.get()) <= 0) ssl.reset();
    }
    Stream stream(fd, ssl.get());
    const bool usable = !tls || ssl != nullptr;
    std::string pending;
    char buffer[16384];
    // What the last reply said to do after its bytes; a client that leaves first ends it all.
    Reply::Then then = Reply::Then::close_later;
    while (usable) {
        std::optional<RecordedRequest> next = RecordedRequest::read_next(
            pending,
            [&stream](char* into, std::size_t size) { return stream.read_some(into, size); });
        if (!next) break;
        RecordedRequest request = std::move(*next);
        request.connection_index = connection_index;

        // The handler is copied under the lock, so set_handler on the test thread may replace it
        // while this call still runs the old one.
        ReplyHandler current;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            current = handler;
        }
        // Wakes wait_for_requests for the request just recorded.
        changed.notify_all();
        // With no handler set, the connection is closed as soon as the request has been read.
        const Reply reply = current ? current(request) : Reply::close_now();
        const bool sent = send_bytes(stream, reply);
        if (!sent) break;
        // A reply cut short ends with its connection, or stalls.
        then = reply.send_limit < reply.bytes.size() && reply.then != Reply::Then::stall
                   ? Reply::Then::close
                   : reply.then;
        // E.g. bytes of 100 with send_limit 96 and keep_alive becomes close, since a cut response
        // leaves the connection unusable; cut_then_stall keeps stall.
        if (then == Reply::Then::keep_alive) continue;
        if (then == Reply::Then::endless) send_endlessly(stream, reply);
        // After the delay the loop ends with `then` still close_later, so the socket is closed
        // without draining and any request sent meanwhile stays unread.
        if (then == Reply::Then::close_later) pause(reply.piece_delay);
        break;
    }
    if (then == Reply::Then::close) {
        // A TLS close_notify goes out before the TCP half-close.
        if (ssl) SSL_shutdown(ssl.get());
        ::shutdown(fd, SHUT_WR);
    }
    // For stall this read returns only when the client leaves or the destructor shuts the socket
    // down.
    if (then == Reply::Then::close || then == Reply::Then::stall) {
        while (stream.read_some(buffer, sizeof buffer) > 0) {
        }
    }
    // The SSL object is freed while its socket is still open.
    ssl.reset();
    {
        std::lock_guard lock(mutex);
        // Removed under the lock before close, so the destructor never shuts down a descriptor
        // number that close has released and accept may already reuse.
        open_fds.erase(fd);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

// send_limit is applied first, then what is left is trickled. E.g. 10 bytes, limit 7, chunk 3:
// pause, bytes 0 to 2, pause, 3 to 5, pause, byte 6.
bool RawHttpServer::State::send_bytes(Stream& stream, const Reply& reply) {
    std::string_view out = reply.bytes;
    if (reply.send_limit < out.size()) out = out.substr(0, reply.send_limit);
    if (reply.trickle_delay.count() <= 0) return stream.write_all(out);
    // A pause cut short by stopping ends the send with false, like a client that left.
    for (std::size_t at = 0; at < out.size(); at += reply.trickle_chunk) {
        if (!pause(reply.trickle_delay) || !stream.write_all(out.substr(at, reply.trickle_chunk)))
            return false;
    }
    return true;
}

void RawHttpServer::State::send_endlessly(Stream& stream, const Reply& reply) {
    // Counted before the first piece, so a test that has received pieces sees at least 1.
    ++endless_open;
    // The deadline ends the stream even while every write keeps succeeding.
    const auto until = std::chrono::steady_clock::now() + reply.endless_limit;
    while (std::chrono::steady_clock::now() < until && stream.write_all(reply.piece) &&
           pause(reply.piece_delay)) {
    }
    {
        std::lock_guard lock(mutex);
        --endless_open;
    }
    changed.notify_all();
}

// The reply is captured by value, and each call of the handler returns a copy of it.
RawHttpServer::RawHttpServer(Reply reply, std::optional<TlsFiles> tls)
    : RawHttpServer([reply](const RecordedRequest&) { return reply; }, std::move(tls)) {}

RawHttpServer::RawHttpServer(ReplyHandler handler, std::optional<TlsFiles> tls)
    : state_(std::make_shared<State>()) {
    state_->handler = std::move(handler);
    if (tls) {
        // OpenSSL writes with write(), which raises SIGPIPE when the client has already gone;
        // in a test that would kill the whole test program, so the signal is ignored instead.
        std::signal(SIGPIPE, SIG_IGN);
        // The TLS context is loaded before any socket is made, so a bad file throws with nothing
        // yet listening.
        state_->tls.reset(SSL_CTX_new(TLS_server_method()));
        if (!state_->tls ||
            SSL_CTX_use_certificate_chain_file(state_->tls.get(), tls->certificate_path.c_str()) !=
                1 ||
            SSL_CTX_use_PrivateKey_file(state_->tls.get(), tls->key_path.c_str(),
                                        SSL_FILETYPE_PEM) != 1) {
            throw std::runtime_error("RawHttpServer: cannot load " + tls->certificate_path);
        }
    }
    // The address's port stays 0, so bind takes a free ephemeral port, which getsockname reads
    // back.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("RawHttpServer: cannot listen on 127.0.0.1");
    }
    state_->listen_fd = fd;
    state_->port = ntohs(address.sin_port);
    // The acceptor holds a raw pointer; the destructor joins it before State can go.
    state_->acceptor = std::thread([state = state_.get()] { state->accept_loop(); });
}

// The order matters: set and announce stopping so pauses end, shut the listening socket down so
// accept returns, join the acceptor so no connection can be added, then shut every open connection
// down to wake blocked reads and writes, and join the workers.
RawHttpServer::~RawHttpServer() {
    State& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.changed.notify_all();
    ::shutdown(state.listen_fd, SHUT_RDWR);
    state.acceptor.join();
    ::close(state.listen_fd);
    {
        std::lock_guard lock(state.mutex);
        for (int fd : state.open_fds) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& worker : state.workers) worker.thread.join();
}

std::uint16_t RawHttpServer::port() const {
    return state_->port;
}

std::string RawHttpServer::url(std::string_view path) const {
    // The scheme follows whether a TLS context was loaded.
    return std::string(state_->tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

void RawHttpServer::set_handler(ReplyHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

std::vector<RecordedRequest> RawHttpServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t RawHttpServer::request_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests.size();
}

std::vector<std::string> RawHttpServer::targets() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> targets;
    targets.reserve(state_->requests.size());
    for (const RecordedRequest& request : state_->requests) targets.push_back(request.target);
    return targets;
}

int RawHttpServer::endless_streams_open() const {
    return state_->endless_open.load();
}

// The predicate is checked first, so this returns true at once when no endless reply is open.
bool RawHttpServer::wait_for_endless_streams_to_end(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->endless_open == 0; });
}

std::size_t RawHttpServer::connection_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections;
}

// True at once when `count` requests have already arrived.
bool RawHttpServer::wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->requests.size() >= count; });
}

// Port 0 makes bind pick a free port; once the socket is closed nothing listens there, unless
// another socket takes the port.
std::uint16_t refused_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace tovmira::testing
