// For the fatal error's test: a shown window to wire the program to, and a watcher that answers
// the error box.
//   close_error_box_soon("运行时出错!\r\n\r\n");
#pragma once

#include <string>

namespace tovmira {

class Win32MainWindow;

// A shown main window, made on first use and kept until the process ends.
Win32MainWindow& shown_test_window();

// Starts a thread that waits (up to ten seconds) for a box captioned "错误", writes "error box as
// expected" to stderr when its text is `expected_utf8`, else what it shows, and closes it; with no
// box by then, ends the process with exit code 3.
void close_error_box_soon(std::string expected_utf8);

}  // namespace tovmira
