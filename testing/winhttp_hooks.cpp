// The test hooks of winhttp_hooks.h. The failing calls and the handle count come from the table
// of operations that http_fetch calls through, filled here with wrappers of the layer's own
// functions when the program starts. The curl transfers are counted, and the test CA is handed
// to each new transfer, by wrapping curl_easy_init and curl_easy_cleanup at link time
// (-Wl,--wrap, set by the CMake target that carries this file).
#include "testing/winhttp_hooks.h"

#include <curl/curl.h>

#include <atomic>
#include <utility>

#include "http/winhttp/operations.h"

extern "C" {
// Replaces the entries of the WinHttp operation table with wrappers at static initialisation, so
// that one chosen call can be made to fail and open handles are counted, and wraps curl's easy
// init and cleanup to count transfers and hand each the test CA. Every wrapper either returns a
// failure or forwards to the same function in layer. The public functions only set or read the
// shared state: failing_call, the CA path and the two atomic counters. The __real_ and __wrap_
// names follow the linker's --wrap convention, which sends curl_easy_init calls to the wrapper and
// __real_ calls to curl itself.
CURL* __real_curl_easy_init();
void __real_curl_easy_cleanup(CURL* easy);
CURL* __wrap_curl_easy_init();
void __wrap_curl_easy_cleanup(CURL* easy);
}

namespace tovmira {

namespace {

// Raised for each non-null handle a wrapper hands out and lowered for each successful close, so
// handles left open show as a nonzero count.
std::atomic<std::size_t> open_handles{0};
std::atomic<std::size_t> live_transfers{0};
// Read by every wrapper on each call; none means every call goes straight to the layer.
FailingCall failing_call = FailingCall::none;

// A function-local static, so the path is constructed on first use even if a curl transfer is
// created during another file's static initialisation.
std::string& extra_ca() {
    static std::string path;
    return path;
}

// The layer's own functions, as the table holds them before the wrappers go in.
const WinHttpOperations layer;

bool fails(FailingCall call) {
    return failing_call == call;
}

// Counts only successful opens, matching close_handle, which subtracts only when a close succeeds.
HINTERNET counted(HINTERNET handle) {
    if (handle != nullptr) ++open_handles;
    return handle;
}

BOOL check_platform() {
    return fails(FailingCall::check_platform) ? 0 : layer.WinHttpCheckPlatform();
}

BOOL crack_url(LPCWSTR url, DWORD length, DWORD flags, LPURL_COMPONENTS components) {
    if (fails(FailingCall::crack_url)) return 0;
    return layer.WinHttpCrackUrl(url, length, flags, components);
}

HINTERNET open_session(LPCWSTR agent, DWORD access, LPCWSTR proxy, LPCWSTR bypass, DWORD flags) {
    // A forced failure returns null before the layer is called, so nothing is opened and the count
    // is untouched.
    if (fails(FailingCall::open_session)) return nullptr;
    return counted(layer.WinHttpOpen(agent, access, proxy, bypass, flags));
}

HINTERNET connect(HINTERNET session, LPCWSTR server, INTERNET_PORT port, DWORD reserved) {
    if (fails(FailingCall::connect)) return nullptr;
    return counted(layer.WinHttpConnect(session, server, port, reserved));
}

HINTERNET open_request(HINTERNET connection, LPCWSTR verb, LPCWSTR object, LPCWSTR version,
                       LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags) {
    if (fails(FailingCall::open_request)) return nullptr;
    return counted(
        layer.WinHttpOpenRequest(connection, verb, object, version, referrer, accept_types, flags));
}

BOOL set_timeouts(HINTERNET request, int resolve, int connect, int send, int receive) {
    if (fails(FailingCall::set_timeouts)) return 0;
    return layer.WinHttpSetTimeouts(request, resolve, connect, send, receive);
}

BOOL set_credentials(HINTERNET request, DWORD target, DWORD scheme, LPCWSTR user, LPCWSTR password,
                     LPVOID params) {
    // Any target other than the server is taken as the proxy's credentials.
    if (fails(target == WINHTTP_AUTH_TARGET_SERVER ? FailingCall::server_credentials
                                                   : FailingCall::proxy_credentials)) {
        return 0;
    }
    return layer.WinHttpSetCredentials(request, target, scheme, user, password, params);
}

BOOL set_option(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
    // A DISABLE_FEATURE call whose flags include WINHTTP_DISABLE_REDIRECTS counts as the redirect
    // option; every other option call, the cookie one included, counts as the cookie option.
    const bool redirect_option = option == WINHTTP_OPTION_DISABLE_FEATURE && buffer != nullptr &&
                                 (*static_cast<const DWORD*>(buffer) & WINHTTP_DISABLE_REDIRECTS);
    if (fails(redirect_option ? FailingCall::redirect_option : FailingCall::cookie_option)) {
        return 0;
    }
    return layer.WinHttpSetOption(handle, option, buffer, length);
}

BOOL add_request_headers(HINTERNET request, LPCWSTR headers, DWORD length, DWORD modifiers) {
    if (fails(FailingCall::add_request_headers)) return 0;
    return layer.WinHttpAddRequestHeaders(request, headers, length, modifiers);
}

BOOL send_request(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                  DWORD optional_length, DWORD total_length, DWORD_PTR context) {
    if (fails(FailingCall::send_request)) return 0;
    return layer.WinHttpSendRequest(request, headers, headers_length, optional, optional_length,
                                    total_length, context);
}

BOOL receive_response(HINTERNET request, LPVOID reserved) {
    if (fails(FailingCall::receive_response)) return 0;
    return layer.WinHttpReceiveResponse(request, reserved);
}

BOOL read_data(HINTERNET request, LPVOID buffer, DWORD size, LPDWORD read) {
    if (fails(FailingCall::read_data)) {
        // A forced read failure also reports zero bytes read, so a caller that appends *read after
        // a failure adds nothing.
        if (read != nullptr) *read = 0;
        return 0;
    }
    return layer.WinHttpReadData(request, buffer, size, read);
}

BOOL query_headers(HINTERNET request, DWORD level, LPCWSTR name, LPVOID buffer, LPDWORD length,
                   LPDWORD index) {
    if (fails(FailingCall::query_headers)) return 0;
    return layer.WinHttpQueryHeaders(request, level, name, buffer, length, index);
}

// Closing is never made to fail; the count drops only when the layer really closes a handle.
BOOL close_handle(HINTERNET handle) {
    const BOOL closed = layer.WinHttpCloseHandle(handle);
    if (closed) --open_handles;
    return closed;
}

// Runs once during static initialisation; layer is defined above it in this file, so it is already
// built when the table entries are replaced.
[[maybe_unused]] const bool wrappers_installed = [] {
    WinHttpOperations& table = winhttp_operations();
    table.WinHttpCheckPlatform = check_platform;
    table.WinHttpCrackUrl = crack_url;
    table.WinHttpOpen = open_session;
    table.WinHttpConnect = connect;
    table.WinHttpOpenRequest = open_request;
    table.WinHttpSetTimeouts = set_timeouts;
    table.WinHttpSetCredentials = set_credentials;
    table.WinHttpSetOption = set_option;
    table.WinHttpAddRequestHeaders = add_request_headers;
    table.WinHttpSendRequest = send_request;
    table.WinHttpReceiveResponse = receive_response;
    // Data availability is never made to fail: http_fetch takes a failure there for the end.
    table.WinHttpReadData = read_data;
    table.WinHttpQueryHeaders = query_headers;
    table.WinHttpCloseHandle = close_handle;
    return true;
}();

}  // namespace

// Takes effect for transfers created afterwards, since the path is applied in the init wrapper;
// existing transfers keep what they got.
void trust_extra_ca_for_tests(std::string pem_path) {
    extra_ca() = std::move(pem_path);
}

std::size_t open_winhttp_handles_for_tests() {
    return open_handles.load();
}

std::size_t live_curl_transfers_for_tests() {
    return live_transfers.load();
}

// Stays in force across every later request, and across tests, until set back to
// FailingCall::none.
void fail_winhttp_call_for_tests(FailingCall call) {
    failing_call = call;
}

}  // namespace tovmira

// Counts only transfers curl actually created, and sets CURLOPT_CAINFO only when a path was given,
// so an empty path leaves curl's default CA settings.
CURL* __wrap_curl_easy_init() {
    CURL* easy = __real_curl_easy_init();
    if (easy == nullptr) return nullptr;
    ++tovmira::live_transfers;
    const std::string& ca = tovmira::extra_ca();
    if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    return easy;
}

// A null handle is passed on to curl without touching the count, mirroring the init wrapper, which
// counts only non-null handles.
void __wrap_curl_easy_cleanup(CURL* easy) {
    if (easy != nullptr) --tovmira::live_transfers;
    __real_curl_easy_cleanup(easy);
}
