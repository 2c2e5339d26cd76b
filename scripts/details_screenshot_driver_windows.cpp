// Shows the Win32 details window with a report of four years' history and writes a PNG of it as
// the screen shows it, frame included: the README's picture of the details on Windows.
//   wine tovmira_details_screenshot_driver_windows.exe Z:/tmp/details-windows.png
#include <objbase.h>
#include <windows.h>

#include <string>

#include "app/windows/chart_image_windows.h"
#include "app/windows/details_window_windows.h"
#include "app/windows/dpi_windows.h"
#include "testing/details_reports.h"

namespace {

void pump_messages_for(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

// The screen's pixels under `frame`, in a bitmap of their own.
tovmira::ChartBitmap screen_pixels(RECT frame) {
    tovmira::ChartPicture blank;
    blank.width = frame.right - frame.left;
    blank.height = frame.bottom - frame.top;
    tovmira::ChartBitmap image = tovmira::chart_bitmap(blank, LOGFONTW{});
    if (!image.bitmap) return image;
    HDC screen = GetDC(nullptr);
    const tovmira::MemoryDc target(CreateCompatibleDC(screen));
    {
        const tovmira::SelectedObject selected(target.get(), image.bitmap.get());
        BitBlt(target.get(), 0, 0, image.width, image.height, screen, frame.left, frame.top,
               SRCCOPY);
        GdiFlush();
    }
    ReleaseDC(nullptr, screen);
    return image;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 64;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    tovmira::DetailsWindow window;
    window.show_report(tovmira::testing::long_details_report());
    SetWindowPos(window.handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window.show();
    pump_messages_for(1500);
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    const bool saved = tovmira::save_png(screen_pixels(frame), argv[1]);
    CoUninitialize();
    return saved ? 0 : 1;
}
