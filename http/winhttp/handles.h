// The handle kinds behind HINTERNET (session, connection, request) and the owners of their curl
// objects; internal to the winhttp layer. Each kind owns its values; nothing is shared.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/stop_check.h"
#include "http/winhttp/winhttp.h"

namespace tovmira::winhttp {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
struct CurlFree {
    void operator()(char* text) const { curl_free(text); }
};
// A string that curl made (curl_url_get, ...), freed with curl_free.
using CurlString = std::unique_ptr<char, CurlFree>;

struct InternetHandle {
    enum class Kind { session, connection, request };
    explicit InternetHandle(Kind handle_kind) : kind(handle_kind) {}
    virtual ~InternetHandle() = default;
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    Kind kind;
};

// The HINTERNET that stands for `handle`, and back; of_handle gives null for a null handle or
// one of another kind.
inline HINTERNET to_handle(InternetHandle* handle) {
    return handle;
}
template <class T>
T* of_handle(HINTERNET handle) {
    auto* base = static_cast<InternetHandle*>(handle);
    if (base == nullptr || base->kind != T::handle_kind) return nullptr;
    return static_cast<T*>(base);
}

// Where requests go: "" means directly.
struct ProxySettings {
    std::string for_http;   // "host:port" used for http URLs
    std::string for_https;  // "host:port" used for https URLs
};

struct Session : InternetHandle {
    static constexpr Kind handle_kind = Kind::session;
    Session() : InternetHandle(handle_kind) {}
    ProxySettings proxy;
};

struct Connection : InternetHandle {
    static constexpr Kind handle_kind = Kind::connection;
    Connection() : InternetHandle(handle_kind) {}
    ProxySettings proxy;
    std::string host;  // UTF-8, IPv6 literals in brackets
    INTERNET_PORT port = 0;
};

struct Credentials {
    std::string user;
    std::string password;
    bool set = false;
};

// What one hop of a transfer (the first request, or one redirect followed) has seen. A new hop
// starts from Hop{}.
struct Hop {
    bool connected = false;  // curl's pre-request callback ran: what follows is the server's
    std::vector<std::string> tunnel_lines;  // the proxy's answer to the tunnel request
    bool tunnel_refused = false;            // ... and it refused the tunnel
    std::vector<std::string> header_lines;  // the response: status line first, no CR LF
    long status = 0;
    bool headers_done = false;      // the final (non-1xx) header block ended
    std::string next_url;           // the redirect to follow; empty when there is none
    bool redirect_refused = false;  // a redirect beyond the hop limit
    bool finished = false;          // the hop's transfer ended, with `result`
    CURLcode result = CURLE_OK;
    curl_off_t uploaded = 0;  // request body bytes sent so far

    bool follows_redirect() const { return !next_url.empty(); }
    // The headers are those of the final response: no redirect comes after them.
    bool final_headers() const { return headers_done && !follows_redirect() && !redirect_refused; }
};

// How far WinHttp's calls have taken a request.
enum class Stage { opened, sent, received, read_failed };

// One exchange: settings first, then the curl transfer stepped by Send/Receive/Read.
struct Request : InternetHandle {
    static constexpr Kind handle_kind = Kind::request;
    Request() : InternetHandle(handle_kind) {}
    ~Request() override;

    // Settings.
    ProxySettings proxy;
    std::string host;
    INTERNET_PORT port = 0;
    bool secure = false;
    std::string verb;                            // as given: "GET", "POST", ...
    std::string target;                          // escaped path and query, starting with "/"
    std::chrono::milliseconds connect_limit{0};  // 0: none
    std::chrono::milliseconds send_limit{0};
    std::chrono::milliseconds receive_limit{0};
    Credentials server_login;
    Credentials proxy_login;
    bool cookies = true;
    bool redirects = true;
    std::vector<std::pair<std::string, std::string>> headers;  // lowercase name, full line

    // Transfer.
    Stage stage = Stage::opened;
    MultiHandle multi;
    EasyHandle easy;
    HeaderList header_list;
    std::string body;       // the request body, kept alive while curl sends it
    std::string url;        // the current hop's URL
    std::string url_first;  // the URL the request was opened for
    int hops = 0;           // redirects followed
    Hop hop;
    bool failed = false;  // aborted by a time limit, by the stop check, or by an error
    std::string received_body;
    std::size_t body_offset = 0;
    bool paused = false;
    std::chrono::steady_clock::time_point last_activity;
    std::chrono::steady_clock::time_point last_stop_check;  // when `stop` was last asked
    StopCheck* stop = nullptr;  // the send's context value: asked while the request waits

    std::size_t buffered() const { return received_body.size() - body_offset; }
};

// Text conversions for the layer's strings.
std::size_t wide_length(LPCWSTR text);
std::u16string wide_string(LPCWSTR text, DWORD length = static_cast<DWORD>(-1));
std::string wide_to_utf8(std::u16string_view text);
// Code page 936 bytes of UTF-16 text, for header lines and credentials.
std::string wide_to_cp936(std::u16string_view text);
std::u16string cp936_to_wide(std::string_view bytes);
// `path` (UTF-8) with spaces, control bytes and bytes above 0x7F percent-escaped.
std::string escape_request_target(std::string_view path);

}  // namespace tovmira::winhttp
