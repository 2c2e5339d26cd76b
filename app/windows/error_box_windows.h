// The fatal error's box on Windows, in a header without windows.h (whose MessageBox macro would
// rename text/fatal.h's MessageBox type): a modal MessageBoxW with an error icon.
//   set_message_box(show_error_box);
#pragma once

#include "text/types.h"

namespace tovmira {

// Shows `text` (GBK) under `caption` (GBK) and returns once the user has closed the box.
void show_error_box(const Text& caption, const Text& text);

}  // namespace tovmira
