// Test-only switches and counters of the winhttp layer; production code never calls them.
// trust_extra_ca_for_tests(test_certificate().certificate_path) lets a test's TLS server in.
#pragma once

#include <cstddef>
#include <string>

namespace tovmira {

// Trusts the CA certificates in the PEM file at `pem_path` besides the system's store for every
// request opened afterwards; an empty path goes back to the system's store alone.
void trust_extra_ca_for_tests(std::string pem_path);

// The file set by trust_extra_ca_for_tests, or the empty string.
const std::string& extra_ca_for_tests();

// The WinHttp handles (sessions, connections and requests) open at this moment.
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

// From now on `call` fails every time, as a broken platform would make it; FailingCall::none
// ends that.
void fail_winhttp_call_for_tests(FailingCall call);

// True when a test made `call` fail.
bool winhttp_call_fails(FailingCall call);

}  // namespace tovmira
