// Storage of the test-only CA file, the failing call and the handle counters.
#include "http/test_hooks.h"

#include <utility>

#include "http/winhttp_handles.h"

namespace tovmira {

namespace {
// Function-local statics are created on their first call and live until the program exits. The
// empty path means the system's store alone.
std::string& extra_ca() {
    static std::string path;
    return path;
}

FailingCall& failing_call() {
    static FailingCall call = FailingCall::none;
    return call;
}
}  // namespace

namespace winhttp {
// Atomic, so the counts can be changed and read without a lock; the test getters only load them.
std::atomic<std::size_t>& open_handle_count() {
    static std::atomic<std::size_t> count{0};
    return count;
}

std::atomic<std::size_t>& live_easy_count() {
    static std::atomic<std::size_t> count{0};
    return count;
}
}  // namespace winhttp

void trust_extra_ca_for_tests(std::string pem_path) {
    extra_ca() = std::move(pem_path);
}

const std::string& extra_ca_for_tests() {
    return extra_ca();
}

std::size_t open_winhttp_handles_for_tests() {
    return winhttp::open_handle_count().load();
}

std::size_t live_curl_transfers_for_tests() {
    return winhttp::live_easy_count().load();
}

void fail_winhttp_call_for_tests(FailingCall call) {
    failing_call() = call;
}

// FailingCall::none never fails, even when it is the one set, so setting none turns failures off.
bool winhttp_call_fails(FailingCall call) {
    return call != FailingCall::none && failing_call() == call;
}

}  // namespace tovmira
