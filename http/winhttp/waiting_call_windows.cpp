#include "http/winhttp/waiting_call_windows.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// WinHttp's synchronous calls cannot be interrupted under Wine (closing the handle from another
// thread does not wake them), so the call runs on a worker and this thread waits for it in
// slices, asking the stop check between them; a check that says stop leaves the worker behind.
namespace tovmira {
namespace {

// What the worker hands back; shared, because a worker that was given up on outlives the wait.
struct Outcome {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    BOOL result = FALSE;
    DWORD error = 0;
};

}  // namespace

BOOL call_while_waiting(StopCheck* stop, std::function<BOOL()> call) {
    auto outcome = std::make_shared<Outcome>();
    std::thread worker;
    try {
        worker = std::thread([outcome, call] {
            const BOOL result = call();
            const DWORD error = GetLastError();
            std::lock_guard lock(outcome->mutex);
            outcome->result = result;
            outcome->error = error;
            outcome->done = true;
            outcome->finished.notify_one();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the call blocks this thread instead, without the stop check.
        return call();
    }
    for (;;) {
        {
            std::unique_lock lock(outcome->mutex);
            if (outcome->finished.wait_for(lock, stop_check_period,
                                           [&] { return outcome->done; })) {
                lock.unlock();
                worker.join();
                SetLastError(outcome->error);
                return outcome->result;
            }
        }
        // Asked without the lock: the window's events may start requests of their own.
        if (!keep_waiting(stop)) {
            worker.detach();
            SetLastError(ERROR_WINHTTP_OPERATION_CANCELLED);
            return FALSE;
        }
    }
}

}  // namespace tovmira
