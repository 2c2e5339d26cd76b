// curl's callbacks for a request: header lines (the proxy's tunnel answer kept apart from the
// response, interim 1xx responses skipped), body bytes (paused while too many wait to be read)
// and the start of each hop's request.
#include <new>

#include "http/winhttp/transfer_parts.h"
#include "text/types.h"

namespace tovmira::winhttp {

namespace {

using Clock = std::chrono::steady_clock;

// The body bytes held before the transfer is paused until the caller reads them.
constexpr std::size_t pause_threshold = 256 * 1024;

// A header line that arrives before the connection is ready is the proxy's answer to the
// tunnel request of an https URL. A refusal is kept, to stand as the response.
void note_tunnel_line(Hop& hop, std::string_view line) {
    if (line.starts_with("HTTP/")) {
        hop.tunnel_lines.assign(1, std::string(line));
        hop.tunnel_refused = false;
    } else if (line.empty()) {
        long status = hop.tunnel_lines.empty() ? 0 : status_of_line(hop.tunnel_lines.front());
        hop.tunnel_refused = status >= 300;
    } else if (!hop.tunnel_lines.empty()) {
        hop.tunnel_lines.emplace_back(line);
    }
}

// A HEAD request that sends a body cannot use curl's own HEAD mode, which drops the body, so
// curl expects the response body that a HEAD response never has: the hop ends with the headers.
bool ends_with_headers(const Request& r) {
    return r.verb == "HEAD" && !r.body.empty();
}

std::size_t take_header_line(Request& r, char* data, std::size_t n) {
    r.last_activity = Clock::now();
    Hop& hop = r.hop;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (!hop.connected) {
        note_tunnel_line(hop, line);
        return n;
    }
    if (line.starts_with("HTTP/")) {
        hop.header_lines.assign(1, std::string(line));
        hop.status = status_of_line(line);
        hop.headers_done = false;
        return n;
    }
    if (line.empty()) {
        if (hop.status >= 100 && hop.status < 200) return n;  // interim: a new response follows
        hop.headers_done = true;
        decide_redirect(r);
        if (ends_with_headers(r)) {
            hop.finished = true;
            hop.result = CURLE_OK;
        }
        return n;
    }
    if (!hop.headers_done) hop.header_lines.emplace_back(line);  // trailers are not headers
    return n;
}

std::size_t take_body_bytes(Request& r, char* data, std::size_t n) {
    r.last_activity = Clock::now();
    // A redirect's own body is dropped, and so is anything after a hop that ended.
    if (r.hop.follows_redirect() || r.hop.redirect_refused || r.hop.finished) return n;
    if (r.buffered() >= pause_threshold) {
        r.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (r.body_offset == r.received_body.size()) {
        r.received_body.clear();
        r.body_offset = 0;
    }
    r.received_body.append(data, n);
    return n;
}

}  // namespace

// No exception may pass through curl: memory that runs out while a line or body bytes are kept
// stops the program, as it does everywhere else.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* request) {
    try {
        return take_header_line(*static_cast<Request*>(request), data, size * count);
    } catch (const std::bad_alloc&) {
        fatal_out_of_memory(size * count);
    }
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* request) {
    try {
        return take_body_bytes(*static_cast<Request*>(request), data, size * count);
    } catch (const std::bad_alloc&) {
        fatal_out_of_memory(size * count);
    }
}

int on_prerequest(void* request, char*, char*, int, int) {
    auto& r = *static_cast<Request*>(request);
    r.hop.connected = true;
    r.last_activity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

void adopt_tunnel_refusal(Request& r) {
    Hop& hop = r.hop;
    if (hop.connected || !hop.tunnel_refused) return;
    hop.header_lines = std::move(hop.tunnel_lines);
    hop.tunnel_lines.clear();
    hop.tunnel_refused = false;
    hop.status = status_of_line(hop.header_lines.front());
    hop.headers_done = true;
    hop.next_url.clear();
    hop.result = CURLE_OK;
}

void resume_if_drained(Request& r) {
    if (r.body_offset == r.received_body.size()) {
        r.received_body.clear();
        r.body_offset = 0;
    }
    if (r.paused && r.buffered() < pause_threshold / 2) {
        if (r.body_offset > 0) {
            r.received_body.erase(0, r.body_offset);
            r.body_offset = 0;
        }
        r.paused = false;
        r.last_activity = Clock::now();
        curl_easy_pause(r.easy.get(), CURLPAUSE_CONT);
    }
}

}  // namespace tovmira::winhttp
