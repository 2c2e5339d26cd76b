// Win32Platform: the seams of the Windows program, which Program installs while it lives: the
// window handles its events by dispatching the messages already queued (a quit request stays
// queued for the message loop), and a fatal error shows in a MessageBoxW.
//   Win32MainWindow window; Win32Platform platform(window); Program program(window, platform);
#pragma once

#include "app/program.h"

namespace tovmira {

class Win32MainWindow;

class Win32Platform final : public Platform {
  public:
    // `window` must outlive the platform.
    explicit Win32Platform(Win32MainWindow& window) : window_(window) {}

    void handle_events() override;
    // Task-modal with no owner: the box shows even when the main window is gone or broken.
    void show_fatal_error(const Text& caption, const Text& text) override;

  private:
    Win32MainWindow& window_;
};

}  // namespace tovmira
