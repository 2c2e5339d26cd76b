// The loop that drives a request's curl transfer: one curl multi handle per request, stepped
// until the goal of the WinHttp call at hand is met, with the time limits and the request's stop
// check asked on the way.
#include "http/stop_check.h"
#include "http/winhttp/transfer_parts.h"

namespace tovmira::winhttp {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto stop_check_interval = std::chrono::milliseconds(50);

// Multi handles kept for reuse by this thread: making one costs more than a whole short
// transfer over the loopback, and a query makes one request after another. A multi handle keeps
// no connection between requests, since every transfer forbids reuse; a request made while
// another one waits (from the window's events its stop check handles) takes a handle of its own.
class MultiPool {
  public:
    MultiHandle take() {
        if (idle_.empty()) return MultiHandle(curl_multi_init());
        MultiHandle multi = std::move(idle_.back());
        idle_.pop_back();
        return multi;
    }
    void give_back(MultiHandle multi) {
        if (multi && idle_.size() < kKept) idle_.push_back(std::move(multi));
    }

  private:
    static constexpr std::size_t kKept = 4;
    std::vector<MultiHandle> idle_;
};

MultiPool& multi_pool() {
    thread_local MultiPool pool;
    return pool;
}

void initialise_curl_once() {
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

Progress fail(Request& r) {
    r.failed = true;
    return Progress::failed;
}

// Lets the window handle its events and asks the request's stop check; false (and the transfer
// failed) when the request may not go on.
bool ask_stop_check(Request& r) {
    auto before = Clock::now();
    bool go_on = keep_waiting(r.stop);
    auto after = Clock::now();
    r.last_activity += after - before;  // time spent with the window is not the server's delay
    r.last_stop_check = after;
    if (!go_on) r.failed = true;
    return go_on;
}

// Notes the end of the hop's transfer when curl reports it.
void collect_end(Request& r) {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(r.multi.get(), &queued)) {
        if (message->msg != CURLMSG_DONE || r.hop.finished) continue;
        r.hop.finished = true;
        r.hop.result = message->data.result;
        adopt_tunnel_refusal(r);
    }
}

// False when the send or receive limit ran out: no byte went either way for that long.
bool within_limits(Request& r) {
    auto now = Clock::now();
    curl_off_t uploaded = 0;
    curl_easy_getinfo(r.easy.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (uploaded != r.hop.uploaded) {
        r.hop.uploaded = uploaded;
        r.last_activity = now;
    }
    if (!r.hop.connected) return true;  // curl's connect limit covers the time before
    bool sending = uploaded < static_cast<curl_off_t>(r.body.size());
    auto limit = sending ? r.send_limit : r.receive_limit;
    return limit.count() <= 0 || now - r.last_activity < limit;
}

}  // namespace

Request::~Request() {
    if (multi && easy) curl_multi_remove_handle(multi.get(), easy.get());
    easy.reset();
    header_list.reset();
    multi_pool().give_back(std::move(multi));
}

bool goal_met(const Request& r, Goal goal) {
    switch (goal) {
        case Goal::sent: {
            if (!r.hop.header_lines.empty()) return true;
            if (!r.hop.connected) return false;
            // The request head has gone out once curl counts its bytes, the body once every
            // byte of it was uploaded.
            long head_bytes = 0;
            curl_easy_getinfo(r.easy.get(), CURLINFO_REQUEST_SIZE, &head_bytes);
            curl_off_t uploaded = 0;
            curl_easy_getinfo(r.easy.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
            return head_bytes > 0 && uploaded >= static_cast<curl_off_t>(r.body.size());
        }
        case Goal::headers:
            return r.hop.final_headers();
        case Goal::data:
            return r.buffered() > 0;
    }
    return false;
}

Progress drive(Request& r, Goal goal) {
    for (;;) {
        if (r.failed) return Progress::failed;
        int running = 0;
        if (curl_multi_perform(r.multi.get(), &running) != CURLM_OK) return fail(r);
        collect_end(r);
        // The stop check's clock runs across calls and is checked before the goal, so a body
        // whose bytes keep coming still has the check asked about every 50 ms, and cancel.
        if (Clock::now() - r.last_stop_check >= stop_check_interval && !ask_stop_check(r))
            return Progress::failed;
        if (goal_met(r, goal)) return Progress::reached;
        if (r.hop.finished) {
            if (goal == Goal::headers && r.hop.follows_redirect() && r.hop.result == CURLE_OK) {
                if (!start_next_hop(r)) return fail(r);
                continue;
            }
            // A transfer that ends before a hop's headers are done has failed, whatever curl says.
            if (goal != Goal::data && !r.hop.headers_done) r.failed = true;
            return Progress::ended;
        }
        if (!within_limits(r)) return fail(r);
        curl_multi_poll(r.multi.get(), nullptr, 0, static_cast<int>(stop_check_interval.count()),
                        nullptr);
    }
}

bool begin_transfer(Request& r, std::string_view body) {
    initialise_curl_once();
    r.multi = multi_pool().take();
    r.easy = EasyHandle(curl_easy_init());
    if (!r.multi || !r.easy) return false;
    r.body.assign(body);
    r.url = std::string(r.secure ? "https://" : "http://") + r.host + ":" + std::to_string(r.port) +
            r.target;
    r.url_first = r.url;
    configure_transfer(r);
    configure_hop(r);
    r.last_activity = Clock::now();
    r.last_stop_check = r.last_activity;
    return curl_multi_add_handle(r.multi.get(), r.easy.get()) == CURLM_OK;
}

}  // namespace tovmira::winhttp
