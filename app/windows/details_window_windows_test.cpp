#include "app/windows/details_window_windows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/chart_test_support.h"
#include "analysis/report_numbers.h"
#include "analysis/report_sentences.h"
#include "analysis/report_text.h"
#include "app/windows/wide_text_windows.h"
#include "testing/details_reports.h"

namespace tovmira {
namespace {

using testing::first_details_report;
using testing::long_details_report;
using testing::money_fund_details_report;
using testing::second_details_report;

std::wstring window_text(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring cell_text(HWND table, int row, int column) {
    wchar_t text[128] = {};
    ListView_GetItemText(table, row, column, text, 128);
    return text;
}

std::wstring header_text(HWND table, int column) {
    wchar_t text[64] = {};
    LVCOLUMNW description{};
    description.mask = LVCF_TEXT;
    description.pszText = text;
    description.cchTextMax = 64;
    ListView_GetColumn(table, column, &description);
    return text;
}

RECT place_in_parent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<no clipboard>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void clear_clipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

void dispatch_pending_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// "\n" as "\r\n": the clipboard's text for report_tsv's.
std::wstring windows_lines(const std::string& utf8) {
    std::wstring text;
    for (wchar_t c : utf8_to_wide(utf8)) {
        if (c == L'\n') text += L'\r';
        text += c;
    }
    return text;
}

// Checks that `window` shows `report`: its status, table and sentences.
void expect_shows(const DetailsWindow& window, const FundReport& report) {
    EXPECT_EQ(window_text(window.status_label()), utf8_to_wide(report.status));
    ASSERT_TRUE(report.details);
    const std::array<ReportRow, 6> table = report_table(*report.details);
    ASSERT_EQ(ListView_GetItemCount(window.table()), 5);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 11; ++column)
            EXPECT_EQ(
                cell_text(window.table(), row, column),
                utf8_to_wide(
                    table[static_cast<std::size_t>(row) + 1][static_cast<std::size_t>(column)]))
                << row << " " << column;
    const std::array<std::string, 3> sentences = report_sentences(*report.details);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window_text(window.sentence_label(i)),
                  utf8_to_wide(sentences[static_cast<std::size_t>(i)]));
}

// A details window beside a stand-in for the main window.
class Win32DetailsWindow : public ::testing::Test {
  protected:
    Win32DetailsWindow()
        : owner_(CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_CAPTION, 40, 40, 300,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)),
          window(owner_.get()) {
        ShowWindow(owner_.get(), SW_SHOWNORMAL);
        dispatch_pending_messages();
    }
    ~Win32DetailsWindow() override { dispatch_pending_messages(); }

    WindowHandle owner_;
    DetailsWindow window;
};

TEST_F(Win32DetailsWindow, IsAnOwnedWindowOfTheSystemsControls) {
    HWND handle = window.handle();
    EXPECT_EQ(window_text(handle), L"Tovmira - \u8be6\u7ec6\u5206\u6790");  // 详细分析
    EXPECT_EQ(GetWindow(handle, GW_OWNER), owner_.get());
    EXPECT_FALSE(IsWindowVisible(handle));  // until the wiring shows it
    RECT owner_frame{}, frame{};
    GetWindowRect(owner_.get(), &owner_frame);
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.left, owner_frame.right + 8);  // beside it
    EXPECT_EQ(frame.top, owner_frame.top);

    EXPECT_EQ(class_of(window.table()), L"SysListView32");
    EXPECT_EQ(GetWindowLongPtrW(window.table(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(class_of(window.status_label()), L"Static");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(class_of(window.sentence_label(i)), L"Static");
        EXPECT_TRUE(GetWindowLongPtrW(window.sentence_label(i), GWL_STYLE) & SS_NOPREFIX);
    }
    // The headers stand before any report.
    const std::array<ReportRow, 6> table = report_table(WeekdayReport{});
    ASSERT_EQ(Header_GetItemCount(ListView_GetHeader(window.table())), 11);
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(header_text(window.table(), column),
                  utf8_to_wide(table[0][static_cast<std::size_t>(column)]));
    EXPECT_EQ(ListView_GetItemCount(window.table()), 0);

    window.show_report(first_details_report());
    window.show();
    dispatch_pending_messages();
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_TRUE(IsWindowEnabled(owner_.get()));  // not modal
    EXPECT_EQ(GetFocus(), window.table());
    // The five weekdays and every column fit the table without scrolling.
    RECT table_client{}, friday{};
    GetClientRect(window.table(), &table_client);
    ASSERT_TRUE(ListView_GetItemRect(window.table(), 4, &friday, LVIR_BOUNDS));
    EXPECT_LE(friday.bottom, table_client.bottom);
    EXPECT_LE(friday.right, table_client.right);

    // Closing hides it; the window lives on for the next report.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_EQ(window.handle(), handle);
    // The owner's going takes it along; later reports do no harm.
    owner_.reset();
    EXPECT_EQ(window.handle(), nullptr);
    window.show_report(second_details_report());
    window.show();
}

TEST_F(Win32DetailsWindow, EachReportReplacesTheOneBefore) {
    window.show();
    const FundReport first = first_details_report();
    window.show_report(first);
    expect_shows(window, first);

    // Without details: the status above an empty table, and no sentences.
    window.show_report(money_fund_details_report());
    EXPECT_EQ(window_text(window.status_label()), utf8_to_wide("货币基金没有涨跌可统计"));
    EXPECT_EQ(ListView_GetItemCount(window.table()), 0);
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(window.table())), 11);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window_text(window.sentence_label(i)), L"");

    const FundReport second = second_details_report();
    window.show_report(first);
    window.show_report(second);
    expect_shows(window, second);
}

TEST_F(Win32DetailsWindow, CtrlCAndTheMenuCopyTheReportWithWindowsLineEnds) {
    window.show_report(first_details_report());
    window.show();
    dispatch_pending_messages();
    const std::wstring first = windows_lines(report_tsv(first_details_report()));
    ASSERT_NE(first.find(L"\r\n"), std::wstring::npos);

    // Ctrl+C in the table, through the message loop.
    clear_clipboard();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SetFocus(window.table());
    PostMessageW(window.table(), WM_KEYDOWN, 'C', 1);
    PostMessageW(window.table(), WM_KEYUP, 'C', 0xC0000001);
    dispatch_pending_messages();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(clipboard_text(), first);
    // A plain C copies nothing.
    clear_clipboard();
    PostMessageW(window.table(), WM_KEYDOWN, 'C', 1);
    dispatch_pending_messages();
    EXPECT_EQ(clipboard_text(), L"");

    // The menu's one entry, "复制", copies what is shown now.
    window.show_report(money_fund_details_report());
    wchar_t entry[32] = {};
    EXPECT_EQ(GetMenuItemCount(window.context_menu()), 1);
    GetMenuStringW(window.context_menu(), DetailsWindow::copy_command, entry, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(entry), L"\u590d\u5236");  // 复制
    SendMessageW(window.handle(), WM_COMMAND, DetailsWindow::copy_command, 0);
    EXPECT_EQ(clipboard_text(), windows_lines("货币基金没有涨跌可统计\n"));

    // The menu opened from the keyboard, its entry chosen with the keys the menu's loop reads.
    clear_clipboard();
    PostMessageW(window.table(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(window.table(), WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(window.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.table()), -1);
    dispatch_pending_messages();
    EXPECT_EQ(clipboard_text(), windows_lines("货币基金没有涨跌可统计\n"));
}

TEST_F(Win32DetailsWindow, FollowsTheDpiOfItsMonitor) {
    window.show_report(first_details_report());
    const UINT start = window.dpi();
    auto font_height = [](HWND control) {
        LOGFONTW description{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                   sizeof description, &description);
        return description.lfHeight;
    };
    const RECT table_before = place_in_parent(window.table());
    const int column_before = ListView_GetColumnWidth(window.table(), 6);
    const LONG font_before = font_height(window.table());
    const RECT chart_before = place_in_parent(window.trailing_chart().handle());

    // Wine never sends WM_DPICHANGED; this is what the system sends on a move to a 200% monitor:
    // a frame for twice the client area (around the frame Wine draws, which keeps its size).
    RECT frame{}, client{};
    GetWindowRect(window.handle(), &frame);
    GetClientRect(window.handle(), &client);
    frame.right = frame.left + (frame.right - frame.left) + client.right;
    frame.bottom = frame.top + (frame.bottom - frame.top) + client.bottom;
    const UINT doubled = 2 * start;
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(doubled, doubled),
                 reinterpret_cast<LPARAM>(&frame));
    EXPECT_EQ(window.dpi(), doubled);
    // The widths follow the client area, which Wine's sizing border (drawn at the system's DPI)
    // leaves a pixel or two off twice the old one: within 2 pixels.
    const RECT table_after = place_in_parent(window.table());
    EXPECT_NEAR(table_after.left, 2 * table_before.left, 1);
    EXPECT_NEAR(table_after.right - table_after.left, 2 * (table_before.right - table_before.left),
                2);
    EXPECT_NEAR(ListView_GetColumnWidth(window.table(), 6), 2 * column_before, 1);
    EXPECT_NEAR(font_height(window.table()), 2 * font_before, 1);
    // The charts grow with the rest, their texts with the font.
    const RECT chart_after = place_in_parent(window.trailing_chart().handle());
    EXPECT_NEAR(chart_after.right - chart_after.left, 2 * (chart_before.right - chart_before.left),
                2);
    EXPECT_EQ(window.trailing_chart().picture().width, chart_after.right - chart_after.left);
    EXPECT_EQ(font_height(window.sentence_label(2)), font_height(window.table()));
    expect_shows(window, first_details_report());
}

// A larger window gives the charts its extra width and height, and the charts are laid out for
// their new size; the window never gets smaller than its first size.
TEST_F(Win32DetailsWindow, ChartsFollowTheWindowsSize) {
    window.show_report(first_details_report());
    window.show();
    dispatch_pending_messages();
    RECT frame{}, client{};
    GetWindowRect(window.handle(), &frame);
    GetClientRect(window.handle(), &client);
    const RECT share_before = place_in_parent(window.share_chart().handle());
    const RECT trailing_before = place_in_parent(window.trailing_chart().handle());
    const RECT sentence_before = place_in_parent(window.sentence_label(0));

    // Within the virtual display (1024 x 768), which bounds the window's size.
    const int wider = 100, taller = 60;
    SetWindowPos(window.handle(), nullptr, 0, 0, frame.right - frame.left + wider,
                 frame.bottom - frame.top + taller, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dispatch_pending_messages();
    const RECT share = place_in_parent(window.share_chart().handle());
    const RECT trailing = place_in_parent(window.trailing_chart().handle());
    const int dpi = static_cast<int>(window.dpi());
    // In 96-DPI units the window grew by wider * 96 / dpi; the share chart takes two fifths.
    const int share_growth = MulDiv(MulDiv(wider, 96, dpi) * 2 / 5, dpi, 96);
    EXPECT_NEAR(share.right - share.left, share_before.right - share_before.left + share_growth, 2);
    EXPECT_NEAR(trailing.right, trailing_before.right + wider, 2);
    EXPECT_NEAR(trailing.bottom - trailing.top,
                trailing_before.bottom - trailing_before.top + taller, 2);
    EXPECT_EQ(window.trailing_chart().picture().width, trailing.right - trailing.left);
    EXPECT_EQ(window.share_chart().picture().height, share.bottom - share.top);
    EXPECT_NEAR(place_in_parent(window.sentence_label(0)).top, sentence_before.top + taller, 2);

    // Dragged smaller than at first: it keeps its first size.
    SetWindowPos(window.handle(), nullptr, 0, 0, 100, 100,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dispatch_pending_messages();
    RECT smallest{};
    GetClientRect(window.handle(), &smallest);
    EXPECT_GE(smallest.right, client.right);
    EXPECT_GE(smallest.bottom, client.bottom);
    expect_shows(window, first_details_report());
}

// The file's bytes, empty when it cannot be read.
std::string file_bytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

SIZE client_size(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

TEST_F(Win32DetailsWindow, ChartsUnderTheTableShowTheReportAndNameIt) {
    const FundReport report = long_details_report();
    window.show_report(report);
    window.show();
    dispatch_pending_messages();
    const ChartWindow& shares = window.share_chart();
    const ChartWindow& trailing = window.trailing_chart();
    EXPECT_EQ(class_of(shares.handle()), L"TovmiraChart");
    EXPECT_EQ(GetParent(shares.handle()), window.handle());
    EXPECT_TRUE(GetWindowLongPtrW(shares.handle(), GWL_STYLE) & WS_TABSTOP);
    const RECT table = place_in_parent(window.table());
    const RECT left = place_in_parent(shares.handle());
    const RECT right = place_in_parent(trailing.handle());
    EXPECT_GT(left.top, table.bottom);
    EXPECT_GT(right.left, left.right);
    EXPECT_GT(place_in_parent(window.sentence_label(0)).top, left.bottom);

    // The window text names the chart; the description says each weekday's figures.
    EXPECT_EQ(window_text(shares.handle()), utf8_to_wide("上涨比例图（近一年）"));
    EXPECT_EQ(window_text(trailing.handle()), utf8_to_wide("上涨比例随时间变化图"));
    const WeekdayFigures& monday = report.details->weekdays[0];
    EXPECT_NE(shares.description().find("周一 " + percent_text(monday.rise_share) + "（95% 区间 " +
                                        percent_text(monday.rise_share_interval->low) + " 至 " +
                                        percent_text(monday.rise_share_interval->high) + "）"),
              std::string::npos);
    EXPECT_NE(trailing.description().find(
                  "周五 从 " + percent_text(report.trailing->points.front().rise_share[4]) +
                  " 到 " + percent_text(report.trailing->points.back().rise_share[4]) + "。"),
              std::string::npos);

    // Laid out for the chart's own size and painted there: Wednesday's bar in its colour.
    EXPECT_EQ(shares.picture().width, client_size(shares.handle()).cx);
    EXPECT_EQ(shares.picture().height, client_size(shares.handle()).cy);
    const ChartBitmap image = shares.image();
    ASSERT_TRUE(image.bitmap);
    const std::vector<ChartRect> bars = parts_of<ChartRect>(shares.picture(), ChartPart::bar);
    ASSERT_EQ(bars.size(), 5u);
    const auto x = static_cast<std::size_t>(bars[2].left + bars[2].width / 2);
    const auto y = static_cast<std::size_t>(bars[2].top + bars[2].height / 2);
    const auto* pixel = static_cast<const unsigned char*>(image.pixels) +
                        (y * static_cast<std::size_t>(image.width) + x) * 4;
    EXPECT_EQ(RGB(pixel[2], pixel[1], pixel[0]), RGB(0, 158, 115));

    // Another report, other pictures: two weeks are too short for the lines.
    window.show_report(first_details_report());
    EXPECT_EQ(trailing.description(), "历史不足 250 个交易日（只有 10 个），画不出随时间的变化");
    window.show_report(money_fund_details_report());
    EXPECT_EQ(shares.description(), "无数据");
}

TEST_F(Win32DetailsWindow, AChartIsSavedAsPngAndCopiedAsABitmap) {
    window.show_report(long_details_report());
    window.show();
    dispatch_pending_messages();
    const ChartWindow& chart = window.trailing_chart();
    const SIZE size = client_size(chart.handle());

    // Saved through GDI+ and read back: a PNG of the chart's size.
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring path =
        std::wstring(folder) + L"tovmira-chart-" + std::to_wstring(GetCurrentProcessId()) + L".png";
    ASSERT_TRUE(chart.save_image(path));
    const std::string png = file_bytes(path);
    DeleteFileW(path.c_str());
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(png, 16), static_cast<std::uint32_t>(size.cx));
    EXPECT_EQ(big_endian(png, 20), static_cast<std::uint32_t>(size.cy));
    // Where the file cannot be written, nothing is.
    const std::wstring missing = std::wstring(folder) + L"tovmira-missing-folder\\chart.png";
    EXPECT_FALSE(chart.save_image(missing));
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

    // Ctrl+C on the chart: the clipboard holds the picture, as a DIB and as a bitmap.
    clear_clipboard();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SetFocus(chart.handle());
    PostMessageW(chart.handle(), WM_KEYDOWN, 'C', 1);
    dispatch_pending_messages();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_EQ(header->biWidth, size.cx);
    EXPECT_EQ(std::abs(header->biHeight), size.cy);
    GlobalUnlock(dib);
    CloseClipboard();
    EXPECT_EQ(clipboard_text(), L"");  // not the report's text

    // The chart's menu: copy the picture, save it.
    wchar_t entry[32] = {};
    ASSERT_EQ(GetMenuItemCount(chart.context_menu()), 2);
    GetMenuStringW(chart.context_menu(), ChartWindow::copy_command, entry, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(entry), utf8_to_wide("复制图片"));
    GetMenuStringW(chart.context_menu(), ChartWindow::save_command, entry, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(entry), utf8_to_wide("保存图片…"));
    clear_clipboard();
    SendMessageW(chart.handle(), WM_COMMAND, ChartWindow::copy_command, 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

}  // namespace
}  // namespace tovmira
