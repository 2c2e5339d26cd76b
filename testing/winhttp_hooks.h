// Test-only switches and counters around the winhttp layer, linked into test programs only: the
// program itself never holds them. fail_winhttp_call_for_tests(FailingCall::send_request).
#pragma once

#include <cstddef>
#include <string>

namespace tovmira {

// Trusts the CA certificates in the PEM file at `pem_path` instead of the system's store for
// every request opened afterwards; an empty path goes back to the system's store.
void trust_extra_ca_for_tests(std::string pem_path);

// The WinHttp handles (sessions, connections and requests) that http_fetch holds open now.
std::size_t open_winhttp_handles_for_tests();

// The curl transfers (easy handles) alive at this moment; each belongs to an open request.
std::size_t live_curl_transfers_for_tests();

// A WinHttp call that a test can make fail. The credential and option calls are told apart by
// what they set: the server's or the proxy's login, the cookie or the redirect option.
enum class FailingCall {
    none,
    check_platform,
    crack_url,
    open_session,
    connect,
    open_request,
    set_timeouts,
    server_credentials,
    proxy_credentials,
    cookie_option,
    redirect_option,
    add_request_headers,
    send_request,
    receive_response,
    read_data,
    query_headers,
};

// From now on `call` fails every time http_fetch makes it, as a broken platform would make it;
// FailingCall::none ends that.
void fail_winhttp_call_for_tests(FailingCall call);

}  // namespace tovmira
