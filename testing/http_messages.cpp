// The request and reply values of the test server, and the responses the tests send.
#include <algorithm>
#include <cstdlib>

#include "testing/raw_http_server.h"
#include "text/ascii.h"

namespace tovmira::testing {

namespace {

// Strips spaces and tabs only, from both ends; other whitespace stays.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<RecordedRequest> RecordedRequest::read_next(
    std::string& pending, const std::function<std::size_t(char*, std::size_t)>& read_some) {
    char buffer[16384];
    std::size_t head_end;
    // Reads until the blank line that ends the head; bytes already left in pending by an earlier
    // call count first.
    while ((head_end = pending.find("\r\n\r\n")) == std::string::npos) {
        std::size_t n = read_some(buffer, sizeof buffer);
        // A connection that closes before a full head yields no request, and any partial head
        // stays in pending.
        if (n == 0) return std::nullopt;
        pending.append(buffer, n);
    }
    // The head passed on ends with the last header line's CR LF, not with the blank line.
    RecordedRequest request = parse_head(std::string_view(pending).substr(0, head_end + 2));
    std::size_t body_length = 0;
    if (auto length = request.header("Content-Length")) {
        // No Content-Length means no body; a value that is not a number parses as 0.
        body_length = std::strtoull(length->c_str(), nullptr, 10);
    }
    std::size_t total = head_end + 4 + body_length;
    while (pending.size() < total) {
        std::size_t n = read_some(buffer, sizeof buffer);
        // If the peer closes early, the request keeps whatever part of the body arrived.
        if (n == 0) break;
        pending.append(buffer, n);
    }
    total = std::min(total, pending.size());
    request.bytes = pending.substr(0, total);
    request.body = request.bytes.substr(std::min(head_end + 4, total));
    // Only this request's bytes are removed, so a pipelined next request stays in pending for the
    // next call.
    pending.erase(0, total);
    return request;
}

RecordedRequest RecordedRequest::parse_head(std::string_view head) {
    RecordedRequest request;
    std::size_t line_end = head.find("\r\n");
    request.request_line = std::string(head.substr(0, line_end));
    std::string_view line = request.request_line;
    // The method runs to the first space and the target to the next; a line without a space is all
    // method and leaves the target empty.
    std::size_t space = line.find(' ');
    request.method = std::string(line.substr(0, space));
    if (space != std::string_view::npos) {
        std::string_view rest = line.substr(space + 1);
        request.target = std::string(rest.substr(0, rest.find(' ')));
    }
    std::size_t pos = line_end == std::string_view::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view header = head.substr(pos, end - pos);
        if (header.empty()) break;
        std::size_t colon = header.find(':');
        // A line without a colon is kept as a name with an empty value; otherwise the value is
        // trimmed, so "Host:  a " gives ("Host", "a").
        if (colon == std::string_view::npos) {
            request.headers.emplace_back(std::string(header), std::string());
        } else {
            request.headers.emplace_back(std::string(header.substr(0, colon)),
                                         std::string(trim(header.substr(colon + 1))));
        }
        pos = end + 2;
    }
    return request;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Names match ignoring ASCII case, and for repeated headers the first match wins.
        if (equal_ignoring_ascii_case(key, name)) return value;
    }
    return std::nullopt;
}

std::string RecordedRequest::header_block() const {
    std::size_t start = bytes.find("\r\n");
    std::size_t end = bytes.find("\r\n\r\n");
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    // Runs from after the request line through the last header's CR LF: for "GET /
    // HTTP/1.1\r\nHost: a\r\n\r\n" it is "Host: a\r\n".
    return bytes.substr(start + 2, end - start);
}

Reply Reply::full(std::string bytes, bool keep_alive) {
    return {.bytes = std::move(bytes), .then = keep_alive ? Then::keep_alive : Then::close};
}

Reply Reply::cut(std::string bytes, std::size_t count) {
    return {.bytes = std::move(bytes), .send_limit = count};
}

Reply Reply::stall() {
    Reply reply;
    reply.then = Then::stall;
    return reply;
}

Reply Reply::cut_then_stall(std::string bytes, std::size_t count) {
    return {.bytes = std::move(bytes), .then = Then::stall, .send_limit = count};
}

Reply Reply::close_now() {
    Reply reply;
    reply.then = Then::close_later;
    reply.piece_delay = std::chrono::milliseconds(0);
    return reply;
}

Reply Reply::trickle(std::string bytes, std::chrono::milliseconds delay, std::size_t chunk) {
    return {.bytes = std::move(bytes),
            .trickle_delay = delay,
            .trickle_chunk = std::max<std::size_t>(chunk, 1)};
}

namespace {

// The status line, the header lines, Content-Length unless `add_length` is false, an empty line
// and the body.
std::string response_bytes(std::string_view status_line, const std::vector<std::string>& lines,
                           std::string_view body, bool add_length) {
    std::string out(status_line);
    out += "\r\n";
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    if (add_length) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += "\r\n";
    out += body;
    return out;
}

}  // namespace

std::string http_response(int status, std::string_view reason, std::string_view body,
                          const std::vector<std::string>& header_lines) {
    bool has_length = false;
    for (const std::string& line : header_lines) {
        // The name is the text before the first colon, or the whole line when there is none; it is
        // compared trimmed and ignoring case.
        std::string_view name = std::string_view(line).substr(0, line.find(':'));
        if (equal_ignoring_ascii_case(trim(name), "Content-Length") ||
            equal_ignoring_ascii_case(trim(name), "Transfer-Encoding")) {
            has_length = true;
        }
    }
    // A caller-given Content-Length or Transfer-Encoding suppresses the automatic length, so the
    // caller's framing is sent as written.
    return response_bytes("HTTP/1.1 " + std::to_string(status) + " " + std::string(reason),
                          header_lines, body, !has_length);
}

std::string response_with_length(std::string_view body,
                                 const std::vector<std::string>& header_lines,
                                 std::string_view status_line) {
    // Always adds Content-Length, even when header_lines already carry one.
    return response_bytes(status_line, header_lines, body, true);
}

std::string http_ok(std::string_view body) {
    return http_response(200, "OK", body, {"Content-Type: text/html"});
}

std::string http_redirect(std::string_view location, int status) {
    // Any other status, such as 302, gets the reason Found.
    std::string reason = status == 301   ? "Moved Permanently"
                         : status == 303 ? "See Other"
                         : status == 307 ? "Temporary Redirect"
                         : status == 308 ? "Permanent Redirect"
                                         : "Found";
    // The body is empty, so http_response adds Content-Length: 0.
    return http_response(status, reason, "", {"Location: " + std::string(location)});
}

}  // namespace tovmira::testing
