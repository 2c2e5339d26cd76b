#include "app/windows/error_box_windows.h"

#include <windows.h>

#include "app/windows/wide_text_windows.h"

namespace tovmira {

void show_error_box(const Text& caption, const Text& text) {
    // Task-modal with no owner: the box must show even when the main window is gone or broken.
    MessageBoxW(nullptr, gbk_to_wide(text).c_str(), gbk_to_wide(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace tovmira
