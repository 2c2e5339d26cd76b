/*
 * Works out what the WinHttp calls of a fetch need from its parameters: the URL is cracked through
 * the operations table into host, port, scheme and object name, the proxy gets its session name,
 * the method number its verb, the seconds a millisecond limit, and the header block its default
 * lines. to_wide carries text to UTF-16 for the layer, and crack_url is the only function here
 * that calls into the layer; the rest only compute.
 */
#include "http/request_settings.h"

#include <array>
#include <climits>
#include <cstring>

#include "http/winhttp/operations.h"
#include "text/codepage.h"
#include "text/find.h"

namespace tovmira {
namespace {

// Indexed by the method number, so this order is the numbering callers rely on; index 1 is also
// the POST that assemble_header_block adds the form type for.
constexpr std::array<TextView, 8> kMethodNames = {"GET",     "POST",   "HEAD",  "PUT",
                                                  "OPTIONS", "DELETE", "TRACE", "CONNECT"};

constexpr int kDefaultTimeoutMilliseconds = 30000;

struct DefaultHeader {
    TextView search_text;
    bool ignore_case;
    TextView line;
};

// Each search text is looked for anywhere in the block, so 'X-User-Agent: ' also counts as an
// agent; only the content type is searched with case, and it has no space after its colon.
constexpr DefaultHeader kAgent = {
    "User-Agent: ", true,
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)"};
constexpr DefaultHeader kAccept = {"Accept: ", true,
                                   "Accept: text/html, application/xhtml+xml, */*"};
constexpr DefaultHeader kEncoding = {"Accept-Encoding: ", true, "Accept-Encoding: gbk, GB2312"};
constexpr DefaultHeader kLanguage = {"Accept-Language: ", true, "Accept-Language: zh-cn"};
constexpr DefaultHeader kFormType = {"Content-Type:", false,
                                     "Content-Type: application/x-www-form-urlencoded"};
constexpr DefaultHeader kNoCache = {"Cache-Control: ", true, "Cache-Control: no-cache"};
constexpr TextView kCookieSearch = "Cookie: ";

constexpr TextView kLineEnd = "\r\n";

// The line is skipped when its search text occurs anywhere in the block, including defaults
// appended before it, so 'X-User-Agent: X' keeps the agent default out; otherwise it is added with
// CR LF after it.
void append_unless_present(Text& block, TextView search_text, bool ignore_case, TextView line) {
    if (find_text(block, search_text, 1, ignore_case) != -1) return;
    block += line;
    block += kLineEnd;
}

void append_unless_present(Text& block, const DefaultHeader& header) {
    append_unless_present(block, header.search_text, header.ignore_case, header.line);
}

// A null pointer from the crack gives an empty view whatever length came with it, so that length
// is never read against a missing string.
WideStringView cracked(const WCHAR* start, DWORD length) {
    if (start == nullptr) return {};
    return {start, length};
}

}  // namespace

// ansi_to_wide gives the units as raw bytes, two per unit; the copy is skipped for an empty
// result, and an odd trailing byte would be dropped by the halving.
WideString to_wide(TextView text) {
    const ByteSet bytes = ansi_to_wide(text, true);
    WideString units(bytes.size() / 2, WCHAR{});
    if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * 2);
    return units;
}

std::optional<UrlParts> crack_url(TextView url) {
    // The empty URL has no characters at all to hand to the layer: a cracking failure.
    const WideString units = to_wide(url);
    if (units.empty()) return std::nullopt;

    // A nonzero length with a null pointer asks WinHttpCrackUrl to point into units instead of
    // copying, so every view below borrows units and must be copied out, as host and object_name
    // are, before units goes out of scope.
    URL_COMPONENTS components{};  // every field zero: no user name or password is asked for
    components.dwStructSize = sizeof components;
    components.dwSchemeLength = static_cast<DWORD>(-1);
    components.dwHostNameLength = static_cast<DWORD>(-1);
    components.dwUrlPathLength = static_cast<DWORD>(-1);
    components.dwExtraInfoLength = static_cast<DWORD>(-1);
    const DWORD length = static_cast<DWORD>(units.size());
    if (!winhttp_operations().WinHttpCrackUrl(units.c_str(), length, 0, &components)) {
        return std::nullopt;
    }

    const WideStringView host = cracked(components.lpszHostName, components.dwHostNameLength);
    UrlParts parts;
    parts.host =
        wide_to_ansi({reinterpret_cast<const std::uint8_t*>(host.data()), host.size() * 2});
    parts.port = components.nPort;
    parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
    parts.object_name =
        object_name_of(cracked(components.lpszUrlPath, components.dwUrlPathLength),
                       cracked(components.lpszExtraInfo, components.dwExtraInfoLength));
    return parts;
}

WideString object_name_of(WideStringView path, WideStringView extra_info) {
    // An empty path gives '/' even with a query, so ('', '?x=1') gives '/'; otherwise ('/a/b',
    // '?x=1') gives '/a/b?x=1'.
    if (path.empty()) return WideString(1, WCHAR{'/'});
    WideString name(path);
    name += extra_info;
    return name;
}

ProxySetting proxy_setting(TextView proxy, bool secure) {
    ProxySetting setting;
    if (proxy.empty()) return setting;
    setting.access_type = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    // Only plain http gets the 'http=' prefix: 'p:81' becomes 'http=p:81' for http and stays
    // 'p:81' for https.
    Text name = secure ? Text(proxy) : Text("http=") + Text(proxy);
    setting.name = to_wide(name);
    return setting;
}

TextView method_name(int method) {
    if (method < 0 || method >= static_cast<int>(kMethodNames.size())) return kMethodNames[0];
    return kMethodNames[static_cast<std::size_t>(method)];
}

int timeout_milliseconds(int timeout_seconds) {
    if (timeout_seconds <= 0) return kDefaultTimeoutMilliseconds;
    // The check comes before the multiplication so that it cannot overflow: with a 32-bit int,
    // 2147483 seconds gives 2147483000 and 2147484 gives INT_MAX.
    if (timeout_seconds > INT_MAX / 1000) return INT_MAX;
    return timeout_seconds * 1000;
}

Text assemble_header_block(TextView request_headers, int method, TextView cookies) {
    // The caller's text is taken as it is: one that already ends with CR LF leaves an empty
    // line before the defaults.
    Text block;
    if (!request_headers.empty()) {
        block = request_headers;
        block += kLineEnd;
    }
    append_unless_present(block, kAgent);
    append_unless_present(block, kAccept);
    append_unless_present(block, kEncoding);
    append_unless_present(block, kLanguage);
    if (method == 1) append_unless_present(block, kFormType);
    append_unless_present(block, kNoCache);
    if (!cookies.empty()) {
        Text line = Text(kCookieSearch) + Text(cookies);
        // The Cookie search ignores case, so a caller's 'cookie: z=9' line keeps the given cookies
        // out entirely.
        append_unless_present(block, kCookieSearch, true, line);
    }
    return block;
}

}  // namespace tovmira
