// The built installer, started as a user starts it (not /S): its first page is the license page,
// whose text box holds Tovmira's license and the notices of what the program contains. The test
// cancels the installer there, so nothing is installed.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<void, HandleCloser>;

// The visible top-level window of process `id`, or null.
HWND visible_window_of(DWORD id) {
    struct Search {
        DWORD id;
        HWND found;
    } search{id, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->id || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of the first rich-edit box among the descendants of `window` ("" when it has none).
// WM_GETTEXT is sent, not GetWindowText, which reads no control of another process.
std::wstring rich_edit_text(HWND window) {
    struct Search {
        HWND found;
    } search{nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t class_name[64] = {};
            GetClassNameW(child, class_name, 64);
            if (!std::wstring_view(class_name).starts_with(L"RichEdit")) return TRUE;
            reinterpret_cast<Search*>(data)->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return {};
    const auto length = SendMessageW(search.found, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(search.found, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

TEST(InstallerLicensePage, ShowsTheLicenseAndTheNoticesFirst) {
    std::wstring command = L"\"" TOVMIRA_INSTALLER L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &started))
        << GetLastError();
    const KernelHandle process(started.hProcess);
    const KernelHandle thread(started.hThread);

    // The page's text box is filled once the page shows.
    HWND window = nullptr;
    std::wstring text;
    for (int tries = 0; tries < 300 && text.empty(); ++tries) {
        Sleep(50);
        window = visible_window_of(started.dwProcessId);
        if (window != nullptr) text = rich_edit_text(window);
    }
    if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process.get(), 10000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.get(), 1);

    ASSERT_NE(window, nullptr) << "the installer showed no window within fifteen seconds";
    ASSERT_FALSE(text.empty()) << "the installer's first page has no license text";
    for (const wchar_t* expected :
         {L"MIT License", L"Copyright (c) 2026 Tovmira developers", L"Permission is hereby granted",
          L"Third-party notices", L"GCC RUNTIME LIBRARY EXCEPTION", L"winpthreads",
          L"Niels Lohmann"}) {
        EXPECT_NE(text.find(expected), std::wstring::npos)
            << "the license page lacks: " << expected;
    }
    EXPECT_TRUE(ended) << "the installer did not end when its window was closed";
}

}  // namespace
