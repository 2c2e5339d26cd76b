/*
 * Supports the fatal error's test: a main window shown on first use and kept for the process, and
 * a detached thread that polls for the error box, reports its text on stderr and dismisses it.
 */
#include "app/windows/error_box_watch_windows_test.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/windows/main_window_windows.h"
#include "app/windows/wide_text_windows.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

// Keeps the text of the longest Static child in the wstring `found` points to; returns TRUE so the
// enumeration visits every child.
BOOL CALLBACK keep_longest_static_text(HWND child, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Static") != 0) return TRUE;
    wchar_t text[1024] = {};
    GetWindowTextW(child, text, 1024);
    auto* longest = reinterpret_cast<std::wstring*>(found);
    if (std::wstring(text).size() > longest->size()) *longest = text;
    return TRUE;
}

}  // namespace

Win32MainWindow& shown_test_window() {
    static Win32MainWindow window;
    // The comma expression shows the window during static initialisation, so only once.
    static const bool shown = (window.show(), true);
    (void)shown;
    return window;
}

void close_error_box_soon(std::string expected_utf8) {
    std::thread([expected = utf8_to_wide(expected_utf8)] {
        const std::wstring caption = utf8_to_wide("错误");
        // 200 tries 50 ms apart give the box about ten seconds.
        for (int attempt = 0; attempt < 200; ++attempt) {
            HWND box = FindWindowW(L"#32770", caption.c_str());
            if (box == nullptr) {
                Sleep(50);
                continue;
            }
            std::wstring text;
            EnumChildWindows(box, keep_longest_static_text, reinterpret_cast<LPARAM>(&text));
            if (text == expected) {
                std::fputs("error box as expected\n", stderr);
            } else {
                std::fprintf(stderr, "error box shows: %s\n",
                             gbk_to_utf8(wide_to_gbk(text)).c_str());
            }
            std::fflush(stderr);
            // Posted, not sent, so this thread does not wait on the box's own thread.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
        // The box never showed: end the process rather than leave it waiting on a box.
        std::fputs("no error box\n", stderr);
        std::fflush(stderr);
        std::_Exit(3);
    }).detach();
}

}  // namespace tovmira
