/*
 * Switches the Windows console's output code page to UTF-8.
 */
#include <windows.h>

#include "analysis/console_output.h"

namespace tovmira {

void prepare_utf8_console() {
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace tovmira
