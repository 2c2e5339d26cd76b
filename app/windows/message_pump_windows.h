// The message pump of the Win32 window, in a header without windows.h: the queued messages
// dispatched at once (what process_events runs), or until the quit request.
//   void Win32Platform::handle_events() { process_pending_messages(window_); }
#pragma once

namespace tovmira {

class Win32MainWindow;

// Dispatches the messages already queued for this thread and returns without waiting; a quit
// request met on the way is queued again and ends the round.
void process_pending_messages(Win32MainWindow& window);

// Dispatches messages until the quit request; returns its exit code.
int run_message_loop(Win32MainWindow& window);

}  // namespace tovmira
