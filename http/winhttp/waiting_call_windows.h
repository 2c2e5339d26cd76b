// A blocking WinHttp call made on a worker thread while the calling thread lets the window handle
// its events and asks the request's stop check about every 50 ms.
//   call_while_waiting(stop, [request] { return WinHttpReceiveResponse(request, 0); });
#pragma once

#include <chrono>
#include <functional>

#include "http/stop_check.h"
#include "http/winhttp/winhttp.h"

namespace tovmira {

// How often a waiting call asks its stop check.
inline constexpr std::chrono::milliseconds stop_check_period{50};

// `call`'s result, with the call's last error set on this thread. When `stop` (null: never) says
// the request may not go on, FALSE at once with ERROR_WINHTTP_OPERATION_CANCELLED: the call is
// left to end on its own (closing its request handle ends it on Windows; under Wine it runs to
// its time limit), so `call` must own, or share, everything it touches.
BOOL call_while_waiting(StopCheck* stop, std::function<BOOL()> call);

}  // namespace tovmira
