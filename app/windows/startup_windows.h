// Start-up of the Windows program: the floating-point state and the seams through which the text
// library reaches the Win32 window (event dispatch, fatal-error box).
//   prepare_floating_point(); MainWindow window; WindowSeams seams(window);
#pragma once

#include <functional>

#include "text/types.h"

namespace tovmira {

class MainWindow;

// Masks every floating-point exception (0/0 gives a NaN, never a trap) and rounds to nearest.
void prepare_floating_point();

// Installs the seams for `window` while it lives and puts back the previous ones on destruction:
// process_events dispatches the queued messages (a quit stays queued); a fatal error shows a
// MessageBoxW captioned "错误".
class WindowSeams {
  public:
    explicit WindowSeams(MainWindow& window);
    ~WindowSeams();
    WindowSeams(const WindowSeams&) = delete;
    WindowSeams& operator=(const WindowSeams&) = delete;

  private:
    std::function<void()> previous_dispatcher_;
    // text/fatal.h's MessageBox, spelt out: that header and windows.h do not meet in one file.
    std::function<void(const Text&, const Text&)> previous_message_box_;
};

}  // namespace tovmira
