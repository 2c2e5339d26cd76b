// The fatal error's box on Windows: a modal MessageBoxW with an error icon.
//   void Win32Platform::show_fatal_error(...) { show_error_box(caption, text); }
#pragma once

#include "text/types.h"

namespace tovmira {

// Shows `text` (GBK) under `caption` (GBK) and returns once the user has closed the box.
void show_error_box(const Text& caption, const Text& text);

}  // namespace tovmira
