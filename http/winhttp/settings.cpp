// The settings half of the winhttp layer: handles, proxy, time limits, credentials, options and
// request headers. The transfer itself is in transfer.cpp.
#include "http/winhttp/winhttp.h"

#include <algorithm>
#include <memory>

#include "http/winhttp/handles.h"
#include "text/ascii.h"

namespace tovmira {

using namespace winhttp;

namespace {

// Strips only spaces and tabs from both ends; a stray carriage return or other whitespace stays in
// the result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "host:port" for all schemes, "http=host:port" and "https=host:port" for one, several separated
// by ';' or spaces. False when no entry names a proxy.
bool parse_proxy_list(std::string_view list, ProxySettings& proxy) {
    // Set only by an entry for all schemes, for http or for https, so a list such as "ftp=p:21"
    // alone still returns false.
    bool any = false;
    while (!list.empty()) {
        std::size_t end = list.find_first_of("; ");
        std::string_view entry = list.substr(0, end);
        // The rest starts after the separator, so "a;;b" yields an empty middle entry, which is
        // skipped below.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (entry.empty()) continue;
        std::size_t equals = entry.find('=');
        std::string_view scheme = equals == std::string_view::npos ? "" : entry.substr(0, equals);
        std::string_view address =
            equals == std::string_view::npos ? entry : entry.substr(equals + 1);
        if (address.starts_with("http://")) address.remove_prefix(7);
        if (address.empty()) continue;
        std::string lowered = lower_ascii(scheme);
        // A later entry overwrites an earlier one, so "p1:80;http=p2:81" leaves for_http at p2:81
        // and for_https at p1:80.
        if (lowered.empty() || lowered == "http") proxy.for_http = std::string(address);
        if (lowered.empty() || lowered == "https") proxy.for_https = std::string(address);
        any = any || lowered.empty() || lowered == "http" || lowered == "https";
    }
    return any;
}

std::chrono::milliseconds limit_of(int ms) {
    // Negative values below -1 also come out as 0 here.
    return std::chrono::milliseconds(ms > 0 ? ms : 0);  // 0 and -1 mean no limit
}

// Ownership passes to the returned handle; WinHttpCloseHandle takes it back and frees it.
template <class T>
HINTERNET hand_over(std::unique_ptr<T> handle) {
    return to_handle(handle.release());
}

}  // namespace

BOOL WinHttpCheckPlatform() {
    return 1;
}

HINTERNET WinHttpOpen(LPCWSTR agent, DWORD access_type, LPCWSTR proxy_name, LPCWSTR proxy_bypass,
                      DWORD flags) {
    (void)agent;
    (void)proxy_bypass;
    (void)flags;
    auto session = std::make_unique<Session>();
    if (access_type == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
        std::string list = wide_to_utf8(wide_string(proxy_name));
        // A named-proxy list with no usable entry fails the open; other access types leave the
        // session's proxy as it was built.
        if (!parse_proxy_list(list, session->proxy)) return nullptr;
    }
    return hand_over(std::move(session));
}

HINTERNET WinHttpConnect(HINTERNET session, LPCWSTR server_name, INTERNET_PORT port,
                         DWORD reserved) {
    (void)reserved;
    // A null result from of_handle fails the call.
    const Session* from = of_handle<Session>(session);
    if (from == nullptr) return nullptr;
    std::string host = wide_to_utf8(wide_string(server_name));
    if (host.empty()) return nullptr;
    for (char c : host) {
        // Control bytes, space and the bytes that end or split a URL's authority are refused,
        // since the host is later placed inside a URL.
        if (static_cast<unsigned char>(c) <= 0x20 || c == '/' || c == '?' || c == '#' || c == '@') {
            return nullptr;
        }
    }
    // A bare colon is taken as an IPv6 literal, so "::1" becomes "[::1]"; an already bracketed
    // host is kept.
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    auto connection = std::make_unique<Connection>();
    // The proxy is copied, so the connection keeps it after the session handle is closed.
    connection->proxy = from->proxy;
    connection->host = std::move(host);
    connection->port = port;
    return hand_over(std::move(connection));
}

HINTERNET WinHttpOpenRequest(HINTERNET connection, LPCWSTR verb, LPCWSTR object_name,
                             LPCWSTR version, LPCWSTR referrer, LPCWSTR* accept_types,
                             DWORD flags) {
    (void)version;
    (void)accept_types;
    const Connection* from_connection = of_handle<Connection>(connection);
    if (from_connection == nullptr) return nullptr;
    const Connection& from = *from_connection;
    auto request = std::make_unique<Request>();
    request->proxy = from.proxy;
    request->host = from.host;
    request->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
    // Port 0 picks the default for the secure flag: 443 with WINHTTP_FLAG_SECURE, otherwise 80.
    request->port = from.port != 0 ? from.port : (request->secure ? 443 : 80);
    request->verb = wide_to_utf8(wide_string(verb));
    if (request->verb.empty()) request->verb = "GET";
    for (char c : request->verb) {
        // Any non-ASCII verb fails here, because its UTF-8 bytes are all at or above 0x80.
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            return nullptr;
        }
    }
    std::string object = wide_to_utf8(wide_string(object_name));
    // The target always starts with '/': "index.html" becomes "/index.html" and an empty name
    // becomes "/".
    if (object.empty() || object.front() != '/') object.insert(object.begin(), '/');
    std::size_t fragment = object.find('#');
    if (fragment != std::string::npos) object.erase(fragment);  // never sent
    request->target = escape_request_target(object);
    // The referrer goes out in code page 936; its key is lowercased like those of
    // WinHttpAddRequestHeaders, so a later REPLACE finds it.
    std::string referrer_text = wide_to_cp936(wide_string(referrer));
    if (!referrer_text.empty())
        request->headers.emplace_back("referer", "Referer: " + referrer_text);
    return hand_over(std::move(request));
}

BOOL WinHttpSetTimeouts(HINTERNET request, int resolve_ms, int connect_ms, int send_ms,
                        int receive_ms) {
    Request* r = of_handle<Request>(request);
    // -1 is the lowest accepted value; anything below fails the call and leaves every limit
    // unchanged.
    if (r == nullptr || resolve_ms < -1 || connect_ms < -1 || send_ms < -1 || receive_ms < -1) {
        return 0;
    }
    // Resolving and connecting are two phases of one curl limit, so their limits add up; either
    // one without a limit leaves the whole phase without one.
    bool unlimited = resolve_ms <= 0 || connect_ms <= 0;
    // Resolve 2000 and connect 3000 give a 5000 ms connect limit; 0 or -1 in either gives 0.
    r->connect_limit =
        unlimited ? std::chrono::milliseconds(0) : limit_of(resolve_ms) + limit_of(connect_ms);
    r->send_limit = limit_of(send_ms);
    r->receive_limit = limit_of(receive_ms);
    return 1;
}

BOOL WinHttpSetCredentials(HINTERNET request, DWORD target, DWORD scheme, LPCWSTR user,
                           LPCWSTR password, void* params) {
    (void)params;
    Request* r = of_handle<Request>(request);
    // Credentials are taken only before sending, only for Basic and only with a user.
    if (r == nullptr || r->stage != Stage::opened || scheme != WINHTTP_AUTH_SCHEME_BASIC ||
        user == nullptr) {
        return 0;
    }
    if (target != WINHTTP_AUTH_TARGET_SERVER && target != WINHTTP_AUTH_TARGET_PROXY) return 0;
    // Server and proxy logins are kept apart; a repeated call overwrites the earlier one. A null
    // password becomes empty, because wide_string gives an empty string for null.
    Credentials& login = target == WINHTTP_AUTH_TARGET_SERVER ? r->server_login : r->proxy_login;
    login.user = wide_to_cp936(wide_string(user));
    login.password = wide_to_cp936(wide_string(password));
    login.set = true;
    return 1;
}

BOOL WinHttpSetOption(HINTERNET handle, DWORD option, void* buffer, DWORD buffer_length) {
    Request* r = of_handle<Request>(handle);
    // Only a DWORD-sized value is accepted, and only while the request is still opened.
    if (r == nullptr || buffer == nullptr || buffer_length != sizeof(DWORD) ||
        r->stage != Stage::opened) {
        return 0;
    }
    DWORD value = *static_cast<const DWORD*>(buffer);
    if (option == WINHTTP_OPTION_DISABLE_FEATURE) {
        // Only the two listed bits count; other bits are ignored, and nothing here turns cookies
        // or redirects back on.
        if ((value & WINHTTP_DISABLE_COOKIES) != 0) r->cookies = false;
        if ((value & WINHTTP_DISABLE_REDIRECTS) != 0) r->redirects = false;
        return 1;
    }
    if (option == WINHTTP_OPTION_ENABLE_FEATURE) {
        // Revocation checking is accepted; curl over OpenSSL verifies the chain and the host name.
        return value == WINHTTP_ENABLE_SSL_REVOCATION ? 1 : 0;
    }
    // Every other option fails.
    return 0;
}

BOOL WinHttpAddRequestHeaders(HINTERNET request, LPCWSTR headers, DWORD headers_length,
                              DWORD modifiers) {
    Request* r = of_handle<Request>(request);
    if (r == nullptr || headers == nullptr || r->stage != Stage::opened) return 0;
    // A length of (DWORD)-1 reads up to the terminator, through wide_string.
    std::string block = wide_to_cp936(wide_string(headers, headers_length));
    // Every line is checked before any is applied, so a bad line changes nothing.
    std::vector<std::pair<std::string, std::string>> lines;
    std::string_view rest = block;
    while (!rest.empty()) {
        // Splitting at either CR or LF leaves an empty piece between the two bytes of "\r\n",
        // which trimming and the check below skip.
        std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line = trim(line);
        if (line.empty()) continue;
        std::size_t colon = line.find(':');
        // A line without a colon or with an empty name fails the whole call.
        if (colon == std::string_view::npos) return 0;
        std::string_view name = trim(line.substr(0, colon));
        if (name.empty()) return 0;
        std::string_view value = trim(line.substr(colon + 1));
        // The key is lowercased so names match without case; the line keeps the caller's spelling,
        // e.g. "Content-TYPE : a" gives key "content-type" and line "Content-TYPE: a".
        lines.emplace_back(lower_ascii(name), std::string(name) + ": " + std::string(value));
    }
    bool replace = (modifiers & WINHTTP_ADDREQ_FLAG_REPLACE) != 0;
    // No flag means ADD; REPLACE alone re-adds only names that already existed; ADD with REPLACE,
    // as WinHttpSendRequest passes, removes every old copy and adds the new line.
    bool add = (modifiers & WINHTTP_ADDREQ_FLAG_ADD) != 0 || !replace;
    for (auto& entry_line : lines) {
        // Named members rather than a structured binding: the lambda captures the name, which
        // some compilers (clang 14, which builds the fuzz targets) refuse for a binding.
        const std::string& name = entry_line.first;
        std::string& line = entry_line.second;
        auto same = [&name](const auto& entry) { return entry.first == name; };
        // This is computed before the erase, so REPLACE alone still puts back a header that was
        // there.
        bool existed = std::any_of(r->headers.begin(), r->headers.end(), same);
        if (replace) std::erase_if(r->headers, same);
        // The line is just the name plus ": ", i.e. the trimmed value was empty.
        bool empty_value = line.size() == name.size() + 2;
        if (replace && empty_value) continue;  // replacing with nothing removes the header
        // Without REPLACE, the same name given twice in one block is sent twice; with REPLACE the
        // later line wins.
        if (add || existed) r->headers.emplace_back(name, std::move(line));
    }
    return 1;
}

BOOL WinHttpCloseHandle(HINTERNET handle) {
    // Closing a session leaves its connections and requests usable, since they copied the proxy
    // and host they need.
    if (handle == nullptr) return 0;
    std::unique_ptr<InternetHandle> owner(static_cast<InternetHandle*>(handle));
    return 1;
}

}  // namespace tovmira
