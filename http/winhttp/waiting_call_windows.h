// A blocking WinHttp call made on a worker thread while the calling thread runs the wait hook
// about every 50 ms. call_while_waiting([request] { return WinHttpReceiveResponse(request, 0); }).
#pragma once

#include <functional>

#include "http/winhttp/winhttp.h"

namespace tovmira {

// `call`'s result, with the call's last error set on this thread. When the wait hook returns
// false, FALSE at once with ERROR_WINHTTP_OPERATION_CANCELLED: the call is left to end on its own
// (closing its request handle ends it on Windows; under Wine it runs to its time limit), so
// `call` must own, or share, everything it touches.
BOOL call_while_waiting(std::function<BOOL()> call);

}  // namespace tovmira
