// The curl options of a request: those that hold for the whole transfer, those of each hop
// (URL, proxy, credentials, method and body), and the step from one hop to the next.
#include <algorithm>

#include "http/winhttp/transfer_parts.h"

namespace tovmira::winhttp {

namespace {

bool has_header(const Request& r, std::string_view name) {
    return std::any_of(r.headers.begin(), r.headers.end(),
                       [name](const auto& entry) { return entry.first == name; });
}

// The header list: the caller's lines (less its Cookie line when `without_cookie`), and blanks
// that stop curl's own additions.
HeaderList build_header_list(const Request& r, bool without_cookie = false) {
    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (longer != nullptr) list = longer;
    };
    for (const char* name : {"accept", "expect", "content-type", "proxy-connection"}) {
        if (!has_header(r, name)) {
            std::string blank(name);
            blank += ':';
            append(blank);
        }
    }
    for (const auto& [name, line] : r.headers) {
        if (without_cookie && name == "cookie") continue;
        // curl drops a header given as "Name:"; "Name;" sends it with an empty value.
        if (line.size() == name.size() + 2) {
            append(line.substr(0, name.size()) + ";");
        } else {
            append(line);
        }
    }
    return HeaderList(list);
}

// From the second hop on, the cookie engine sends the cookies that earlier hops set in a Cookie
// line of its own. A request carries one Cookie line, so the caller's cookies move into it.
void join_caller_cookies(Request& r) {
    if (!r.cookies) return;
    auto caller = std::find_if(r.headers.begin(), r.headers.end(),
                               [](const auto& entry) { return entry.first == "cookie"; });
    if (caller == r.headers.end()) return;
    curl_easy_setopt(r.easy.get(), CURLOPT_COOKIE,
                     caller->second.substr(caller->first.size() + 2).c_str());
    HeaderList list = build_header_list(r, true);
    curl_easy_setopt(r.easy.get(), CURLOPT_HTTPHEADER, list.get());
    r.header_list = std::move(list);
}

// The method, and the body whatever the method. GET and HEAD without a body use curl's own
// modes; a body with any verb is sent as curl sends a POST's, under the verb's own name.
void set_method_and_body(Request& r) {
    CURL* e = r.easy.get();
    const bool has_body = !r.body.empty();
    if (r.verb == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        if (has_body) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
    } else if (r.verb == "HEAD" && !has_body) {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        return;
    } else if (r.verb != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.verb.c_str());
    }
    if (has_body || r.verb == "POST" || r.verb == "PUT") {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
}

}  // namespace

void configure_transfer(Request& r) {
    CURL* e = r.easy.get();
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Every hop gets a connection of its own: no call keeps one for later, and a hop never goes
    // out on a connection the server may be closing (curl's retries of those are few).
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // The tunnel's answer comes to on_header, which keeps it apart from the response.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 0L);
    // Certificates and host names are checked against the system's CA store.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (r.connect_limit.count() > 0) {
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connect_limit.count()));
    }
    if (r.proxy_login.set) {
        curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, r.proxy_login.user.c_str());
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, r.proxy_login.password.c_str());
    }
    if (r.cookies) curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // this request's own engine
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, on_prerequest);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &r);
    r.header_list = build_header_list(r);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.header_list.get());
}

void configure_hop(Request& r) {
    CURL* e = r.easy.get();
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    const std::string& proxy = is_https(r.url) ? r.proxy.for_https : r.proxy.for_http;
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());  // "" never falls back to the environment
    if (proxy.empty()) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // The first hop goes to the server the credentials were given for.
    bool same_origin = r.hops == 0 || origin_of(r.url) == origin_of(r.url_first);
    if (r.server_login.set && same_origin) {
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(e, CURLOPT_USERNAME, r.server_login.user.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, r.server_login.password.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(e, CURLOPT_PASSWORD, nullptr);
    }
    set_method_and_body(r);
}

bool start_next_hop(Request& r) {
    curl_multi_remove_handle(r.multi.get(), r.easy.get());
    const long status = r.hop.status;
    bool to_get = (status == 303 && r.verb != "HEAD") ||
                  ((status == 301 || status == 302) && r.verb == "POST");
    if (to_get) {
        r.verb = "GET";
        r.body.clear();
        curl_easy_setopt(r.easy.get(), CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(r.easy.get(), CURLOPT_POSTFIELDS, nullptr);
    }
    r.url = std::move(r.hop.next_url);
    ++r.hops;
    r.hop = Hop{};
    r.last_activity = std::chrono::steady_clock::now();
    configure_hop(r);
    join_caller_cookies(r);
    return curl_multi_add_handle(r.multi.get(), r.easy.get()) == CURLM_OK;
}

}  // namespace tovmira::winhttp
