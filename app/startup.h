// Start-up of the program: the floating-point state and the seams through which the text library
// reaches the window layer (event dispatch, fatal-error box).
#pragma once

#include <functional>

#include "app/main_window.h"
#include "text/fatal.h"

namespace tovmira {

// Masks every floating-point exception (0/0 gives a NaN, never a trap) and rounds to nearest.
void prepare_floating_point();

// Installs the seams for `window` while it lives and puts back the previous ones on destruction:
// process_events runs Qt's processEvents (which a query's stop check also runs while a request
// waits on the network); a fatal error shows a box captioned "错误".
class WindowSeams {
  public:
    explicit WindowSeams(MainWindow& window);
    ~WindowSeams();
    WindowSeams(const WindowSeams&) = delete;
    WindowSeams& operator=(const WindowSeams&) = delete;

  private:
    std::function<void()> previous_dispatcher_;
    MessageBoxFunction previous_message_box_;
};

}  // namespace tovmira
