// The built tovmira.exe, started as a process of its own and driven from this one: its window
// shows with the table's controls at the display's scaling (TOVMIRA_TEST_DPI, set by
// run_dpi_test.sh; 96 when unset), and closing it ends the program with exit code 0. No query
// is run: the program asks the real fund service, and tests stay off the internet. A test
// executable of its own: under Wine, a window of another process shown and closed beside the
// windows of a test process leaves that process's next window without the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/control_table.h"

namespace tovmira {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<void, HandleCloser>;

BOOL CALLBACK count_child(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The top-level window captioned "Tovmira" that belongs to process `id`, or null.
HWND window_of(DWORD id) {
    struct Search {
        DWORD id;
        HWND found;
    } search{id, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t caption[32] = {};
            GetWindowTextW(window, caption, 32);
            if (owner != s->id || std::wstring(caption) != L"Tovmira") return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(WindowsProgram, ShowsItsWindowAndExitsWithZeroWhenClosed) {
    std::wstring command = L"\"" TOVMIRA_PROGRAM L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &started))
        << GetLastError();
    const KernelHandle process(started.hProcess);
    const KernelHandle thread(started.hThread);

    // Shown once its controls are made.
    HWND window = nullptr;
    for (int tries = 0; tries < 200 && (window == nullptr || !IsWindowVisible(window)); ++tries) {
        Sleep(50);
        window = window_of(started.dwProcessId);
    }
    ASSERT_TRUE(window != nullptr && IsWindowVisible(window)) << "no window within ten seconds";
    int children = 0;
    EnumChildWindows(window, &count_child, reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children, static_cast<int>(std::size(control_table)));
    // The program's manifest makes it DPI-aware: its client area is the table's, scaled.
    const char* dpi_setting = std::getenv("TOVMIRA_TEST_DPI");
    const double scale = (dpi_setting == nullptr ? 96 : std::atoi(dpi_setting)) / 96.0;
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_NEAR(client.right, window_width * scale, 1.0);
    EXPECT_NEAR(client.bottom, window_height * scale, 1.0);

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace tovmira
