// No windows.h here: text/fatal.h's MessageBox would meet its macro.
#include "app/windows/startup_windows.h"

#include <float.h>

#include "app/query.h"
#include "app/windows/error_box_windows.h"
#include "app/windows/message_pump_windows.h"
#include "text/events.h"
#include "text/fatal.h"

namespace tovmira {

void prepare_floating_point() {
    _fpreset();
    _clearfp();
    // Every exception masked, rounding to nearest. On x86-64 doubles are computed in SSE2 with
    // their own 53-bit significand; the x87 precision control does not apply there, and the
    // runtime refuses _MCW_PC on this architecture.
    _controlfp(_MCW_EM, _MCW_EM);
    _controlfp(_RC_NEAR, _MCW_RC);
}

WindowSeams::WindowSeams(MainWindow& window, const QueryRunner&) {
    previous_dispatcher_ = set_event_dispatcher([&window] { process_pending_messages(window); });
    previous_message_box_ = set_message_box(show_error_box);
}

WindowSeams::~WindowSeams() {
    set_event_dispatcher(std::move(previous_dispatcher_));
    set_message_box(std::move(previous_message_box_));
}

}  // namespace tovmira
