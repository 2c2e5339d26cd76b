// QtPlatform: the seams of the Qt program, which Program installs while it lives: the window
// handles its events through Qt's processEvents, and a fatal error shows in a QMessageBox.
//   QtMainWindow window; QtPlatform platform; Program program(window, platform);
#pragma once

#include "app/program.h"

namespace tovmira {

class QtPlatform final : public Platform {
  public:
    void handle_events() override;
    // A critical QMessageBox with no parent: it shows even when the main window is gone.
    void show_fatal_error(const Text& caption, const Text& text) override;
};

}  // namespace tovmira
