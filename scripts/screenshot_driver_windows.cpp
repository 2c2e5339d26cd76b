// The README's Windows picture: the Win32 window wired to Program as tovmira.exe wires it, pointed
// at the fake fund service on 127.0.0.1 instead of the public one, with a fund code typed and 查询
// pressed. Run under Wine by scripts/screenshot_windows.sh.
//
//   screenshot_driver_windows.exe 110022 Z:\tmp\work\geometry
//
// When the query has ended it writes the window's frame on the screen ("620x479+75+42") to the
// given file and keeps the window open until the script deletes the file.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/control_table.h"
#include "app/program.h"
#include "app/query_window.h"
#include "app/windows/main_window_windows.h"
#include "app/windows/startup_windows.h"
#include "app/windows/wide_text_windows.h"
#include "testing/fake_fund_service.h"
#include "text/codepage.h"

namespace {

// Pumps the window's messages for `milliseconds`.
void pump_for(tovmira::Win32MainWindow& window, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        tovmira::process_pending_messages(window);
        Sleep(20);
    }
}

// Written whole under a temporary name and then renamed, so the script never reads half a line.
bool write_ready_file(const std::wstring& path, const RECT& frame) {
    const std::wstring temporary = path + L".part";
    FILE* file = _wfopen(temporary.c_str(), L"w");
    if (file == nullptr) return false;
    std::fprintf(file, "%ldx%ld+%ld+%ld\n", frame.right - frame.left, frame.bottom - frame.top,
                 frame.left, frame.top);
    std::fclose(file);
    return MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot_driver_windows.exe CODE READY_FILE\n");
        return 2;
    }
    tovmira::prepare_floating_point();
    // Three years of trading days, as the service serves them today: the listing gone, the whole
    // history in one file.
    tovmira::testing::FakeFundService service(tovmira::testing::generate_history(780));
    service.set_listing_gone(true);
    tovmira::Win32MainWindow window;
    tovmira::Win32Platform platform(window);
    tovmira::Program program(window, platform, service.sources());
    window.show();
    pump_for(window, 300);

    SetWindowTextW(window.control(tovmira::fund_code_edit_name), argv[1]);
    // The query runs inside the click.
    SendMessageW(window.control(tovmira::query_button_name), BM_CLICK, 0, 0);
    pump_for(window, 500);  // let the last label texts reach the screen
    const std::string status =
        tovmira::gbk_to_utf8(window.control_text(tovmira::status_label_name));
    std::printf("status: %s\n", status.c_str());
    std::fflush(stdout);

    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    if (!write_ready_file(argv[2], frame)) {
        std::fprintf(stderr, "cannot write the ready file\n");
        return 1;
    }
    while (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES) pump_for(window, 100);
    return 0;
}
