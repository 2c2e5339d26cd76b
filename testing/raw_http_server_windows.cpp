// RawHttpServer on Winsock, for the tests of the Windows build: the same scripted server as on
// Linux, without TLS.
#include "testing/raw_http_server.h"

#include <winsock2.h>
// After winsock2.h, which it needs.
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace tovmira::testing {

namespace {

// WSAStartup once for the process, before the first socket.
void start_winsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("RawHttpServer: no Winsock");
}

// The bytes of one connection. A read waits in slices and gives up once the server stops:
// Wine's shutdown does not wake a receive that waits on another thread, and its WinHttp keeps
// connections open after their handles are closed.
class Stream {
  public:
    Stream(SOCKET fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
    // Bytes read into `buffer`, or 0 at the end of the stream, on any error, or once stopping.
    std::size_t read_some(char* buffer, std::size_t size) {
        for (;;) {
            if (stopping_.load()) return 0;
            WSAPOLLFD poll{fd_, POLLRDNORM, 0};
            const int ready = WSAPoll(&poll, 1, 50);
            if (ready < 0) return 0;
            if (ready > 0) break;
        }
        int n = ::recv(fd_, buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    bool write_all(std::string_view data) {
        while (!data.empty()) {
            int written = ::send(fd_, data.data(),
                                 static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX)), 0);
            if (written <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

  private:
    SOCKET fd_;
    const std::atomic<bool>& stopping_;
};

}  // namespace

struct RawHttpServer::State {
    ReplyHandler handler;
    SOCKET listen_fd = INVALID_SOCKET;
    std::uint16_t port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::atomic<bool> stop_reads{false};  // `stopping`, for reads that wait without the lock
    std::vector<RecordedRequest> requests;
    std::size_t connections = 0;
    std::set<SOCKET> open_fds;
    std::atomic<int> endless_open{0};

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers;  // touched by the acceptor thread, then by the destructor
    std::thread acceptor;

    void accept_loop();
    void serve(SOCKET fd, int connection_index);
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
        return !changed.wait_for(lock, delay, [this] { return stopping; });
    }
};

void RawHttpServer::State::accept_loop() {
    for (;;) {
        SOCKET fd = ::accept(listen_fd, nullptr, nullptr);
        if (fd == INVALID_SOCKET) {
            if (WSAGetLastError() == WSAECONNRESET) continue;
            return;  // the listening socket was closed
        }
        BOOL one = TRUE;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
        int index = 0;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                ::closesocket(fd);
                return;
            }
            open_fds.insert(fd);
            index = static_cast<int>(connections++);
        }
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers.push_back({std::thread([this, fd, index, done] {
                               serve(fd, index);
                               done->store(true);
                           }),
                           done});
    }
}

void RawHttpServer::State::serve(SOCKET fd, int connection_index) {
    Stream stream(fd, stop_reads);
    std::string pending;
    char buffer[16384];
    // What the last reply said to do after its bytes; a client that leaves first ends it all.
    Reply::Then then = Reply::Then::close_later;
    for (;;) {
        std::optional<RecordedRequest> next = RecordedRequest::read_next(
            pending,
            [&stream](char* into, std::size_t size) { return stream.read_some(into, size); });
        if (!next) break;
        RecordedRequest request = std::move(*next);
        request.connection_index = connection_index;

        ReplyHandler current;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            current = handler;
        }
        changed.notify_all();
        const Reply reply = current ? current(request) : Reply::close_now();
        const bool sent = send_bytes(stream, reply);
        if (!sent) break;
        // A reply cut short ends with its connection, or stalls.
        then = reply.send_limit < reply.bytes.size() && reply.then != Reply::Then::stall
                   ? Reply::Then::close
                   : reply.then;
        if (then == Reply::Then::keep_alive) continue;
        if (then == Reply::Then::endless) send_endlessly(stream, reply);
        if (then == Reply::Then::close_later) pause(reply.piece_delay);
        break;
    }
    if (then == Reply::Then::close) {
        ::shutdown(fd, SD_SEND);
    }
    if (then == Reply::Then::close || then == Reply::Then::stall) {
        while (stream.read_some(buffer, sizeof buffer) > 0) {
        }
    }
    {
        std::lock_guard lock(mutex);
        open_fds.erase(fd);
    }
    ::shutdown(fd, SD_SEND);
    ::closesocket(fd);
}

bool RawHttpServer::State::send_bytes(Stream& stream, const Reply& reply) {
    std::string_view out = reply.bytes;
    if (reply.send_limit < out.size()) out = out.substr(0, reply.send_limit);
    if (reply.trickle_delay.count() <= 0) return stream.write_all(out);
    for (std::size_t at = 0; at < out.size(); at += reply.trickle_chunk) {
        if (!pause(reply.trickle_delay) || !stream.write_all(out.substr(at, reply.trickle_chunk)))
            return false;
    }
    return true;
}

void RawHttpServer::State::send_endlessly(Stream& stream, const Reply& reply) {
    ++endless_open;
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

RawHttpServer::RawHttpServer(Reply reply, std::optional<TlsFiles> tls)
    : RawHttpServer([reply](const RecordedRequest&) { return reply; }, std::move(tls)) {}

RawHttpServer::RawHttpServer(ReplyHandler handler, std::optional<TlsFiles> tls)
    : state_(std::make_shared<State>()) {
    if (tls) throw std::runtime_error("RawHttpServer: no TLS in the Windows build");
    start_winsock();
    state_->handler = std::move(handler);
    SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (fd == INVALID_SOCKET ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd != INVALID_SOCKET) ::closesocket(fd);
        throw std::runtime_error("RawHttpServer: cannot listen on 127.0.0.1");
    }
    state_->listen_fd = fd;
    state_->port = ntohs(address.sin_port);
    state_->acceptor = std::thread([state = state_.get()] { state->accept_loop(); });
}

RawHttpServer::~RawHttpServer() {
    State& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.stop_reads = true;
    state.changed.notify_all();
    // Closing the listening socket ends a waiting accept; shutting a connection down ends a
    // waiting receive.
    ::closesocket(state.listen_fd);
    state.acceptor.join();
    {
        std::lock_guard lock(state.mutex);
        for (SOCKET fd : state.open_fds) ::shutdown(fd, SD_BOTH);
    }
    for (auto& worker : state.workers) worker.thread.join();
}

std::uint16_t RawHttpServer::port() const {
    return state_->port;
}

std::string RawHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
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

bool RawHttpServer::wait_for_endless_streams_to_end(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->endless_open == 0; });
}

std::size_t RawHttpServer::connection_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections;
}

bool RawHttpServer::wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->requests.size() >= count; });
}

std::uint16_t refused_port() {
    start_winsock();
    SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::closesocket(fd);
    return ntohs(address.sin_port);
}

}  // namespace tovmira::testing
