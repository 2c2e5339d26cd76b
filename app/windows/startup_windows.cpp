/*
 * Carries Program's two platform seams to Windows: events handled by dispatching queued messages,
 * fatal errors shown in an error box.
 */
#include "app/windows/startup_windows.h"

#include "app/windows/error_box_windows.h"
#include "app/windows/message_pump_windows.h"

namespace tovmira {

void Win32Platform::handle_events() {
    process_pending_messages(window_);
}

void Win32Platform::show_fatal_error(const Text& caption, const Text& text) {
    show_error_box(caption, text);
}

}  // namespace tovmira
