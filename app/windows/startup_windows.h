// Start-up of the Windows program: the floating-point state and the seams through which the text
// library reaches the Win32 window (event dispatch, fatal-error box).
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
// process_events dispatches the queued messages (a quit stays queued; a query's stop check runs
// it while a request waits on the network); a fatal error shows a MessageBoxW captioned "错误".
// Both must outlive the seams.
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
};

}  // namespace tovmira
