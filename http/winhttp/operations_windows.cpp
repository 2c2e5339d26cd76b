#include "http/winhttp/operations.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "http/winhttp/waiting_call_windows.h"

// The process's table on the system's WinHttp. Most entries are the system's functions; the
// calls that wait on the network run on a worker while the request's stop check is asked (see
// call_while_waiting; the check is the send's context value), and two rules of the service are
// made explicit:
// - a response that never starts: Wine's WinHttpSendRequest waits for the response's head with
//   no limit unless the receive-response limit is set, so it is set with the receive limit;
// - a body that breaks off or stops coming: WinHttpQueryDataAvailable's failure would end the
//   body as if it were complete, so it is handed on to the read that follows, which fails; the
//   same for a body that ends before its Content-Length, which Wine reports as complete.
namespace tovmira {
namespace {

// WSAETIMEDOUT, which Wine's WinHttp passes on where Windows reports ERROR_WINHTTP_TIMEOUT.
constexpr DWORD kSocketTimeout = 10060;

// What the layer keeps of an open request between calls. Touched on the calling thread only.
struct RequestState {
    DWORD failure = 0;       // met while waiting for body data; the next read reports it
    DWORD ready = 0;         // bytes reported ready and not yet read: a read of these never waits
    bool head = false;       // a HEAD request, whose response has no body whatever it says
    ULONGLONG received = 0;  // body bytes read so far
    // The body sent: the service reads it again when a 307 or 308 sends it on, after the send.
    std::shared_ptr<const std::vector<unsigned char>> sent_body;
    StopCheck* stop = nullptr;  // the send's context value, asked while a call waits
    std::chrono::steady_clock::time_point last_stop_check;  // when the body's calls last asked
};

std::unordered_map<HINTERNET, RequestState>& request_states() {
    static std::unordered_map<HINTERNET, RequestState> states;
    return states;
}

DWORD service_error(DWORD error) {
    return error == kSocketTimeout ? ERROR_WINHTTP_TIMEOUT : error;
}

// `ok`, with a time-out's error code the same under Wine as on Windows.
BOOL reported(BOOL ok) {
    if (!ok) SetLastError(service_error(GetLastError()));
    return ok;
}

// A number from the response's headers; nullopt when the header is missing. Wine knows only the
// 32-bit form.
std::optional<ULONGLONG> header_number(HINTERNET request, DWORD header) {
    ULONGLONG wide = 0;
    DWORD size = sizeof wide;
    if (WinHttpQueryHeaders(request, header | WINHTTP_QUERY_FLAG_NUMBER64,
                            WINHTTP_HEADER_NAME_BY_INDEX, &wide, &size, WINHTTP_NO_HEADER_INDEX)) {
        return wide;
    }
    DWORD narrow = 0;
    size = sizeof narrow;
    if (WinHttpQueryHeaders(request, header | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &narrow, &size,
                            WINHTTP_NO_HEADER_INDEX)) {
        return narrow;
    }
    return std::nullopt;
}

// Whether the request may go on: its stop check is asked when 50 ms have passed since the body's
// calls last asked it. Its clock runs across those calls, as in the other build, so a body whose
// bytes keep coming, for which no call waits, still has the check asked, and end it.
bool may_go_on_now(HINTERNET request) {
    const auto now = std::chrono::steady_clock::now();
    RequestState& state = request_states()[request];
    if (now - state.last_stop_check < stop_check_period) return true;
    state.last_stop_check = now;
    return keep_waiting(state.stop);
}

// Whether a body that has just ended is shorter than its Content-Length says.
bool ended_short(HINTERNET request, const RequestState& state) {
    if (state.head) return false;
    const std::optional<ULONGLONG> status = header_number(request, WINHTTP_QUERY_STATUS_CODE);
    if (!status || *status < 200 || *status == 204 || *status == 304) return false;
    const std::optional<ULONGLONG> length = header_number(request, WINHTTP_QUERY_CONTENT_LENGTH);
    return length && state.received < *length;
}

HINTERNET WINAPI open_request(HINTERNET connection, LPCWSTR verb, LPCWSTR object_name,
                              LPCWSTR version, LPCWSTR referrer, LPCWSTR* accept_types,
                              DWORD flags) {
    HINTERNET request =
        WinHttpOpenRequest(connection, verb, object_name, version, referrer, accept_types, flags);
    if (request != nullptr) {
        RequestState state;
        state.head = verb != nullptr && std::wstring_view(verb) == L"HEAD";
        request_states()[request] = std::move(state);
    }
    return request;
}

BOOL WINAPI set_timeouts(HINTERNET handle, int resolve, int connect, int send, int receive) {
    if (!WinHttpSetTimeouts(handle, resolve, connect, send, receive)) return FALSE;
    DWORD limit = static_cast<DWORD>(receive);
    return WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &limit, sizeof limit);
}

BOOL WINAPI send_request(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                         DWORD optional_length, DWORD total_length, DWORD_PTR context) {
    // Copies, which the worker shares: it may outlive this call.
    auto extra_headers = std::make_shared<std::wstring>();
    if (headers != nullptr) {
        *extra_headers = headers_length == static_cast<DWORD>(-1)
                             ? std::wstring(headers)
                             : std::wstring(headers, headers_length);
    }
    auto body = std::make_shared<std::vector<unsigned char>>();
    if (optional != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(optional);
        body->assign(bytes, bytes + optional_length);
    }
    // The service may read the body until the request is closed, long after the caller's copy
    // is gone: the request keeps this one.
    RequestState& state = request_states()[request];
    state.sent_body = body;
    state.stop = reinterpret_cast<StopCheck*>(context);
    state.last_stop_check = std::chrono::steady_clock::now();
    return reported(call_while_waiting(state.stop, [=] {
        return WinHttpSendRequest(
            request,
            extra_headers->empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : extra_headers->c_str(),
            static_cast<DWORD>(extra_headers->size()),
            body->empty() ? WINHTTP_NO_REQUEST_DATA : body->data(),
            static_cast<DWORD>(body->size()), total_length, context);
    }));
}

BOOL WINAPI receive_response(HINTERNET request, LPVOID reserved) {
    return reported(call_while_waiting(request_states()[request].stop, [request, reserved] {
        return WinHttpReceiveResponse(request, reserved);
    }));
}

BOOL WINAPI query_data_available(HINTERNET request, LPDWORD available) {
    if (!may_go_on_now(request)) {
        // One byte "ready", so that the read comes and reports the cancellation.
        RequestState& state = request_states()[request];
        state.failure = ERROR_WINHTTP_OPERATION_CANCELLED;
        state.ready = 0;
        if (available != nullptr) *available = 1;
        return TRUE;
    }
    auto count = std::make_shared<DWORD>(0);
    const BOOL ok = call_while_waiting(request_states()[request].stop, [request, count] {
        return WinHttpQueryDataAvailable(request, count.get());
    });
    DWORD failure = ok ? 0 : service_error(GetLastError());
    RequestState& state = request_states()[request];
    if (ok && *count == 0 && ended_short(request, state)) failure = ERROR_WINHTTP_CONNECTION_ERROR;
    state.ready = *count;
    if (failure != 0) {
        // One byte "ready", so that the read comes and reports the failure.
        state.failure = failure;
        state.ready = 0;
        *count = 1;
    }
    if (available != nullptr) *available = *count;
    return TRUE;
}

BOOL WINAPI read_data(HINTERNET request, LPVOID buffer, DWORD size, LPDWORD read) {
    if (read != nullptr) *read = 0;
    if (const RequestState state = request_states()[request]; state.failure != 0) {
        SetLastError(state.failure);
        return FALSE;
    } else if (size <= state.ready) {
        DWORD count = 0;
        const BOOL ok = WinHttpReadData(request, buffer, size, &count);
        RequestState& now = request_states()[request];
        now.ready = ok ? state.ready - count : 0;
        now.received += count;
        if (read != nullptr) *read = count;
        return reported(ok);
    }
    // More than was reported ready may wait: read into a piece the worker shares.
    auto piece = std::make_shared<std::vector<unsigned char>>(size);
    auto count = std::make_shared<DWORD>(0);
    const BOOL ok = call_while_waiting(request_states()[request].stop, [request, piece, count] {
        return WinHttpReadData(request, piece->data(), static_cast<DWORD>(piece->size()),
                               count.get());
    });
    RequestState& now = request_states()[request];
    now.ready = 0;
    if (!ok) return reported(FALSE);
    now.received += *count;
    if (*count > 0) std::memcpy(buffer, piece->data(), *count);
    if (read != nullptr) *read = *count;
    return TRUE;
}

BOOL WINAPI close_handle(HINTERNET handle) {
    request_states().erase(handle);
    return WinHttpCloseHandle(handle);
}

WinHttpOperations with_waiting_calls() {
    WinHttpOperations operations;  // the system's functions
    operations.WinHttpOpenRequest = &open_request;
    operations.WinHttpSetTimeouts = &set_timeouts;
    operations.WinHttpSendRequest = &send_request;
    operations.WinHttpReceiveResponse = &receive_response;
    operations.WinHttpQueryDataAvailable = &query_data_available;
    operations.WinHttpReadData = &read_data;
    operations.WinHttpCloseHandle = &close_handle;
    return operations;
}

}  // namespace

WinHttpOperations& winhttp_operations() {
    static WinHttpOperations operations = with_waiting_calls();
    return operations;
}

}  // namespace tovmira
