// Which redirects a request follows: 301, 302, 303, 307 and 308 with a Location that resolves
// to an http or https URL, at most ten hops, never from https down to http.
#include <cstdlib>
#include <string>

#include "http/winhttp/transfer_parts.h"
#include "text/ascii.h"

namespace tovmira::winhttp {

namespace {

constexpr int max_redirect_hops = 10;

// Part `part` of `url` as text; empty when curl has none.
std::string url_part(CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK) return {};
    CurlString owned(raw);
    return owned ? std::string(owned.get()) : std::string();
}

// `location` resolved against `base`, escaped as it will go out; empty when it cannot be.
std::string resolve_location(const std::string& base, std::string_view location) {
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
        return {};
    std::string escaped = escape_request_target(location);
    if (curl_url_set(handle.get(), CURLUPART_URL, escaped.c_str(), 0) != CURLUE_OK) return {};
    std::string scheme = url_part(handle.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return {};
    return url_part(handle.get(), CURLUPART_URL);
}

// The value of the first Location line of the hop's headers; empty when there is none.
std::string_view location_of(const Hop& hop) {
    for (std::size_t i = 1; i < hop.header_lines.size(); ++i) {
        std::string_view line = hop.header_lines[i];
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            equal_ignoring_ascii_case(line.substr(0, colon), "Location")) {
            std::string_view location = line.substr(colon + 1);
            while (!location.empty() && (location.front() == ' ' || location.front() == '\t')) {
                location.remove_prefix(1);
            }
            return location;
        }
    }
    return {};
}

}  // namespace

long status_of_line(std::string_view status_line) {
    std::size_t space = status_line.find(' ');
    if (space == std::string_view::npos) return 0;
    return std::atol(std::string(status_line.substr(space + 1, 3)).c_str());
}

bool is_https(std::string_view url) {
    return url.starts_with("https://");
}

std::string origin_of(const std::string& url) {
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    return url_part(handle.get(), CURLUPART_SCHEME) + "://" +
           url_part(handle.get(), CURLUPART_HOST) + ":" +
           url_part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

void decide_redirect(Request& r) {
    Hop& hop = r.hop;
    hop.next_url.clear();
    if (!r.redirects) return;
    if (hop.status != 301 && hop.status != 302 && hop.status != 303 && hop.status != 307 &&
        hop.status != 308) {
        return;
    }
    std::string_view location = location_of(hop);
    if (location.empty()) return;
    std::string next = resolve_location(r.url, location);
    if (next.empty()) return;
    if (is_https(r.url) && !is_https(next)) return;  // never from https down to http
    if (r.hops >= max_redirect_hops) {
        hop.redirect_refused = true;
        return;
    }
    hop.next_url = std::move(next);
}

}  // namespace tovmira::winhttp
