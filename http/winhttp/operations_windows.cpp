#include "http/winhttp/operations.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "http/winhttp/waiting_call_windows.h"

// The process's table on the system's WinHttp. Most entries are the system's functions; the
// calls that wait on the network run on a worker while the wait hook runs (see
// call_while_waiting), and two rules of the service are made explicit:
// - a response that never starts: Wine's WinHttpSendRequest waits for the response's head with
//   no limit unless the receive-response limit is set, so it is set with the receive limit;
// - a body that breaks off or stops coming: WinHttpQueryDataAvailable's failure would end the
//   body as if it were complete, so it is handed on to the read that follows, which fails.
namespace tovmira {
namespace {

// WSAETIMEDOUT, which Wine's WinHttp passes on where Windows reports ERROR_WINHTTP_TIMEOUT.
constexpr DWORD kSocketTimeout = 10060;

// What the layer keeps of an open request between calls. Touched on the calling thread only.
struct RequestState {
    DWORD failure = 0;  // met while waiting for body data; the next read reports it
    DWORD ready = 0;    // bytes reported ready and not yet read: a read of these never waits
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
    return reported(call_while_waiting([=] {
        return WinHttpSendRequest(
            request,
            extra_headers->empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : extra_headers->c_str(),
            static_cast<DWORD>(extra_headers->size()),
            body->empty() ? WINHTTP_NO_REQUEST_DATA : body->data(),
            static_cast<DWORD>(body->size()), total_length, context);
    }));
}

BOOL WINAPI receive_response(HINTERNET request, LPVOID reserved) {
    return reported(call_while_waiting(
        [request, reserved] { return WinHttpReceiveResponse(request, reserved); }));
}

BOOL WINAPI query_data_available(HINTERNET request, LPDWORD available) {
    auto count = std::make_shared<DWORD>(0);
    const BOOL ok = call_while_waiting(
        [request, count] { return WinHttpQueryDataAvailable(request, count.get()); });
    RequestState& state = request_states()[request];
    if (ok) {
        state.ready = *count;
    } else {
        // One byte "ready", so that the read comes and reports the failure.
        state = {service_error(GetLastError()), 0};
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
        request_states()[request].ready = ok ? state.ready - count : 0;
        if (read != nullptr) *read = count;
        return reported(ok);
    }
    // More than was reported ready may wait: read into a piece the worker shares.
    auto piece = std::make_shared<std::vector<unsigned char>>(size);
    auto count = std::make_shared<DWORD>(0);
    const BOOL ok = call_while_waiting([request, piece, count] {
        return WinHttpReadData(request, piece->data(), static_cast<DWORD>(piece->size()),
                               count.get());
    });
    request_states()[request].ready = 0;
    if (!ok) return reported(FALSE);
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
