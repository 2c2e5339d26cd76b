// The built tovmira.exe, started as a process of its own and driven from this one: its window
// shows with the table's controls at the display's scaling (TOVMIRA_TEST_DPI, set by
// run_dpi_test.sh; 96 when unset), its grid's menu entry 详细分析… opens the program's one details
// window, and closing it ends the program with exit code 0. No query
// is run: the program asks the real fund service, and tests stay off the internet. A test
// executable of its own: under Wine, a window of another process shown and closed beside the
// windows of a test process leaves that process's next window without the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "app/windows/main_window_windows.h"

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

// The top-level windows of process `id` whose class is `window_class`.
std::vector<HWND> windows_of(DWORD id, const wchar_t* window_class) {
    struct Search {
        DWORD id;
        const wchar_t* window_class;
        std::vector<HWND> found;
    } search{id, window_class, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner == s->id && std::wstring(name) == s->window_class) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The main window of process `id`, or null.
HWND window_of(DWORD id) {
    const std::vector<HWND> found = windows_of(id, L"TovmiraMainWindow");
    return found.empty() ? nullptr : found.front();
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
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_EQ(std::wstring(caption), L"Tovmira");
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

    // The menu's 详细分析… shows the details window the program made for
    // its main window, beside it and owned by it.
    SendMessageW(window, WM_COMMAND, Win32MainWindow::details_command, 0);
    const std::vector<HWND> details = windows_of(started.dwProcessId, L"TovmiraDetailsWindow");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(details.front()));
    EXPECT_EQ(GetWindow(details.front(), GW_OWNER), window);

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace tovmira
