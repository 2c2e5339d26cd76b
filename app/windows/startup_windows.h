// Start-up of the Windows program: the floating-point state and the seams through which the text
// and HTTP libraries reach the Win32 window (event dispatch, fatal-error box, network wait hook).
//   prepare_floating_point(); MainWindow window; ... WindowSeams seams(window, query_runner);
#pragma once

#include <functional>

#include "text/types.h"

namespace tovmira {

class MainWindow;
class QueryRunner;

// Masks every floating-point exception (0/0 gives a NaN, never a trap) and rounds to nearest.
void prepare_floating_point();

// Installs the seams for `window` while it lives and puts back the previous ones on destruction:
// process_events dispatches the queued messages (a quit stays queued); a fatal error shows a
// MessageBoxW captioned "错误"; a request waiting on the network dispatches the queued messages
// and gives up once `query_runner`'s query is superseded or the window closes. Both must outlive
// the seams.
class WindowSeams {
  public:
    WindowSeams(MainWindow& window, const QueryRunner& query_runner);
    ~WindowSeams();
    WindowSeams(const WindowSeams&) = delete;
    WindowSeams& operator=(const WindowSeams&) = delete;

  private:
    std::function<void()> previous_dispatcher_;
    // text/fatal.h's MessageBox, spelt out: that header and windows.h do not meet in one file.
    std::function<void(const Text&, const Text&)> previous_message_box_;
    std::function<bool()> previous_wait_hook_;
};

}  // namespace tovmira
