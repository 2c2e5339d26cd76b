// The Win32 window at the display scaling its Wine prefix is set to (run_dpi_test.sh runs this at
// 96, 120, 144 and 192 DPI and names the DPI in TOVMIRA_TEST_DPI): the client area and every
// control are the table's geometry scaled by DPI/96, within a pixel, and every control's text
// fits inside it in the control's own font. Wine gives all monitors one DPI and never sends
// WM_DPICHANGED, so a move to a monitor of another scaling is played by sending the message as
// the system would, with the frame it would suggest.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/control_table.h"
#include "app/query_window.h"
#include "app/windows/dpi_windows.h"
#include "app/windows/main_window_windows.h"
#include "app/windows/wide_text_windows.h"

namespace tovmira {
namespace {

// The DPI the prefix was set to; 96 when the test runs outside run_dpi_test.sh.
UINT expected_dpi() {
    const char* dpi = std::getenv("TOVMIRA_TEST_DPI");
    return dpi == nullptr ? unscaled_dpi : static_cast<UINT>(std::atoi(dpi));
}

RECT place_in_parent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// `length` in 96-DPI units at `dpi`, unrounded.
double exactly(int length, UINT dpi) {
    return length * static_cast<double>(dpi) / unscaled_dpi;
}

// The text a control must hold: its own, a share as long as any ("100.00%") for the result
// labels, a fund code for the code box. Empty for the status line, whose text is a sentence.
std::wstring widest_text(const ControlRow& row) {
    if (row.name == status_label_name) return L"";
    for (std::string_view name : result_label_names)
        if (row.name == name) return L"100.00%";
    if (row.name == fund_code_edit_name) return L"000001";
    return utf8_to_wide(row.text);
}

// Checks that the window and every control are laid out for `dpi` and that every text fits.
void expect_laid_out_for(const Win32MainWindow& window, UINT dpi) {
    SCOPED_TRACE(testing::Message() << "laid out for " << dpi << " DPI");
    EXPECT_EQ(window.dpi(), dpi);
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_NEAR(client.right, exactly(window_width, dpi), 1.0);
    EXPECT_NEAR(client.bottom, exactly(window_height, dpi), 1.0);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi));
    const int edge = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
    const int check_box = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi);

    for (const ControlRow& row : control_table) {
        SCOPED_TRACE(std::string(row.name));
        HWND control = window.control(row.name);
        const RECT place = place_in_parent(control);
        const int width = place.right - place.left, height = place.bottom - place.top;
        EXPECT_NEAR(place.left, exactly(row.left, dpi), 1.0);
        EXPECT_NEAR(place.top, exactly(row.top, dpi), 1.0);
        EXPECT_NEAR(width, exactly(row.width, dpi), 1.0);
        EXPECT_NEAR(height, exactly(row.height, dpi), 1.0);

        // The control's own font is the message font for this DPI.
        auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        LOGFONTW description{};
        ASSERT_TRUE(font != nullptr && GetObjectW(font, sizeof description, &description));
        EXPECT_EQ(description.lfHeight, metrics.lfMessageFont.lfHeight);

        const std::wstring text = widest_text(row);
        if (text.empty()) continue;
        HDC context = GetDC(control);
        HGDIOBJ previous = SelectObject(context, font);
        SIZE extent{};
        GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
        TEXTMETRICW text_metrics{};
        GetTextMetricsW(context, &text_metrics);
        SelectObject(context, previous);
        ReleaseDC(control, context);

        // The room for the text: a label's whole width; a push button's inside its edges; a
        // radio button's beside its circle; the code box's inside its sunken border.
        int room = width, room_height = height;
        switch (row.kind) {
            case ControlKind::label:
                break;
            case ControlKind::push_button:
                room -= 4 * edge;
                break;
            case ControlKind::radio_button:
                room -= check_box + edge;
                break;
            case ControlKind::edit_box:
                room -= 4 * edge;
                room_height -= 2 * edge;
                break;
        }
        EXPECT_LE(extent.cx, room) << "the text is " << extent.cx << " wide";
        EXPECT_LE(text_metrics.tmHeight, room_height);
    }
}

class WindowAtPrefixDpi : public testing::Test {
  protected:
    WindowAtPrefixDpi() { window.show(); }
    ~WindowAtPrefixDpi() override {
        window.report_to(nullptr);
        SendMessageW(window.handle(), WM_CLOSE, 0, 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    // Sends WM_DPICHANGED for `dpi` with the frame the system would suggest: the client area
    // scaled to `dpi` where it is now, in the window's frame. (Windows scales a per-monitor
    // window's frame with the monitor; Wine draws every frame at the system's DPI.)
    void move_to_monitor_of(UINT dpi) {
        RECT frame{}, client{};
        GetWindowRect(window.handle(), &frame);
        GetClientRect(window.handle(), &client);
        frame.right += scaled(window_width, dpi) - client.right;
        frame.bottom += scaled(window_height, dpi) - client.bottom;
        SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&frame));
    }

    Win32MainWindow window;
};

TEST_F(WindowAtPrefixDpi, TakesTheDisplaysDpiAndScalesEverything) {
    ASSERT_EQ(GetDpiForWindow(window.handle()), expected_dpi())
        << "the prefix's LogPixels did not reach the window";
    expect_laid_out_for(window, expected_dpi());
}

TEST_F(WindowAtPrefixDpi, TooltipsAndTheContextMenuFollowTheDpi) {
    const UINT dpi = expected_dpi();
    // The tooltips keep a copy of the font they are given.
    auto height_of_font = [](HWND control) {
        LOGFONTW description{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                   sizeof description, &description);
        return description.lfHeight;
    };
    EXPECT_EQ(height_of_font(window.tooltips()), height_of_font(window.control("标签_1加")));
    EXPECT_EQ(SendMessageW(window.tooltips(), TTM_GETMAXTIPWIDTH, 0, 0), scaled(400, dpi));

    // The menu is offered over the grid in the window's pixels: the middle of a result label,
    // and not the middle of the code box or of the status line.
    auto middle_of = [dpi](std::string_view name) {
        for (const ControlRow& row : control_table)
            if (row.name == name)
                return POINT{scaled(row.left + row.width / 2, dpi),
                             scaled(row.top + row.height / 2, dpi)};
        return POINT{-1, -1};
    };
    EXPECT_TRUE(window.offers_copy_at(middle_of("标签_5减")));
    EXPECT_TRUE(window.offers_copy_at(middle_of("标签2")));
    EXPECT_FALSE(window.offers_copy_at(middle_of(fund_code_edit_name)));
    EXPECT_FALSE(window.offers_copy_at(middle_of(status_label_name)));
}

TEST_F(WindowAtPrefixDpi, LaysItselfOutAgainOnAMonitorOfAnotherScaling) {
    for (UINT dpi : {96u, 120u, 144u, 192u}) {
        if (dpi == expected_dpi()) continue;
        move_to_monitor_of(dpi);
        expect_laid_out_for(window, dpi);
        EXPECT_EQ(SendMessageW(window.tooltips(), TTM_GETMAXTIPWIDTH, 0, 0), scaled(400, dpi));
    }
    move_to_monitor_of(expected_dpi());
    expect_laid_out_for(window, expected_dpi());
}

}  // namespace
}  // namespace tovmira
