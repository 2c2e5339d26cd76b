/*
 * Tests the Win32 main window inside the test process, through real Win32 calls. Each test gets a
 * fresh window whose reports go into a log; the window is shown and its queue drained before the
 * test starts. Keys and double clicks are posted rather than sent, and then run through
 * process_pending_messages, so they take the path the message loop gives them: pre_translate
 * first, then dispatch. The helpers read window texts, class names, child rectangles and the
 * clipboard, so the checks compare plain wide strings and numbers.
 */
#include "app/windows/main_window_windows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/windows/wide_text_windows.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

// Reads at most 255 characters into a zeroed buffer, so a longer text comes back cut short but
// always terminated.
std::wstring window_text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// GetWindowRect gives screen coordinates; mapping the RECT as two POINTs from the screen (null)
// into the parent gives the control's place in the parent's client area, which is what the table's
// left, top, width and height describe.
RECT client_rect_of(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Returns a marker rather than empty text when the clipboard cannot be opened, so a failed open
// never passes for an empty clipboard; without Unicode text on it the result is empty.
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

// The size counts the terminating null so the copy includes it; after SetClipboardData the system
// owns the memory, so it is not freed here.
void put_on_clipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Drops a quit request that closing a window left for this thread's message loop.
bool take_quit(int* code = nullptr) {
    // Only WM_QUIT is looked for and removed; every other queued message stays where it is.
    MSG message;
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (code) *code = static_cast<int>(message.wParam);
    return true;
}

// What the window reports, logged instead of running a query.
class LoggedEvents : public WindowEvents {
  public:
    // Each report appends one entry; a period is logged as its enum's int value.
    void query_clicked() override { log.push_back("query"); }
    void period_chosen(Period period) override {
        log.push_back("period " + std::to_string(static_cast<int>(period)));
    }
    void window_closing() override { log.push_back("closing"); }
    void details_requested() override { log.push_back("details"); }

    std::vector<std::string> log;
};

// A window whose reports are logged.
class Win32Window : public testing::Test {
  protected:
    // report_to comes before show so that a report made while showing still reaches the log;
    // draining the queue lets showing and focusing finish before the test acts.
    Win32Window() {
        window.report_to(&events);
        window.show();
        process_pending_messages(window);
    }
    // The window is detached first because `events` is declared after `window` and so is destroyed
    // before it; a message handled while the window is torn down must not reach a destroyed log.
    // take_quit drops a quit left by a test that closed the window, since all tests share this
    // thread's queue.
    ~Win32Window() override {
        window.report_to(nullptr);
        process_pending_messages(window);
        take_quit();
    }

    // Sends a key press to `control` through the message loop's own path.
    void press_key(HWND control, WPARAM key) {
        // The control is focused as a real key press would find it, and the posted messages are
        // queued, so process_pending_messages passes them through pre_translate. The key-up lParam
        // sets the previous-state and transition bits with a repeat count of 1.
        SetFocus(control);
        PostMessageW(control, WM_KEYDOWN, key, 1);
        PostMessageW(control, WM_KEYUP, key, 0xC0000001);
        process_pending_messages(window);
    }

    // Declared before `events`, so destroyed after it: hence the destructor's report_to(nullptr).
    Win32MainWindow window;
    LoggedEvents events;
    std::vector<std::string>& log = events.log;
};

TEST_F(Win32Window, HasTheTwentyEightControlsOfTheTableInOrder) {
    EXPECT_EQ(window_text(window.handle()), L"Tovmira");
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, 413);
    EXPECT_EQ(client.bottom, 297);

    std::vector<HWND> children;
    for (HWND child = GetWindow(window.handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    // Asserted rather than expected, so the loop below never indexes past the children or the
    // table.
    ASSERT_EQ(children.size(), 28u);
    int labels = 0, edits = 0, buttons = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ControlRow& row = control_table[i];
        HWND child = children[i];
        // Names the table row in every failure reported inside this iteration.
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(window.control(row.name), child);
        EXPECT_EQ(window_text(child), utf8_to_wide(row.text));
        const RECT rect = client_rect_of(child);
        // The table's numbers are compared as they stand, so these checks expect the window laid
        // out for 96 DPI.
        EXPECT_EQ(rect.left, row.left);
        EXPECT_EQ(rect.top, row.top);
        EXPECT_EQ(rect.right - rect.left, row.width);
        EXPECT_EQ(rect.bottom - rect.top, row.height);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        switch (row.kind) {
            case ControlKind::label:
                ++labels;
                EXPECT_EQ(class_of(child), L"Static");
                // SS_NOPREFIX keeps an & in a label's text from being drawn as an underlined
                // mnemonic.
                EXPECT_TRUE(style & SS_NOPREFIX);
                break;
            case ControlKind::edit_box:
                ++edits;
                EXPECT_EQ(class_of(child), L"Edit");
                break;
            case ControlKind::push_button:
                ++buttons;
                EXPECT_EQ(class_of(child), L"Button");
                EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
                break;
            case ControlKind::radio_button:
                ++buttons;
                EXPECT_EQ(class_of(child), L"Button");
                EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
                break;
        }
    }
    // 20 + 1 + 7 = 28, the count asserted above, so the four kinds cover every child.
    EXPECT_EQ(labels, 20);  // the status line among them
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(buttons, 7);

    // A few rows by hand, so that a fault in the table itself shows too.
    EXPECT_EQ(window_text(window.control("标签_周一2")), L"\u5468\u56db");  // 周四
    EXPECT_EQ(window_text(window.control("按钮_查询")), L"\u67e5\u8be2");   // 查询
    const RECT since = client_rect_of(window.control("单选框6"));
    EXPECT_EQ(since.left, 256);
    EXPECT_EQ(since.right - since.left, 80);
    const RECT status = client_rect_of(window.control("标签_状态"));
    EXPECT_EQ(status.top, 240);
    EXPECT_EQ(status.right - status.left, 380);
    // The focus comes from show(), which the fixture ran.
    EXPECT_EQ(GetFocus(), window.control(fund_code_edit_name));
}

TEST_F(Win32Window, PeriodButtonsFormOneGroupAndReportEveryChoice) {
    auto checked = [this](std::string_view name) {
        return SendMessageW(window.control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    // At the start 单选框6 is checked and the first five named period buttons are not.
    EXPECT_TRUE(checked("单选框6"));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(checked(period_button_names[i]));

    // BM_CLICK on an automatic radio button checks it and clears the other checked button of its
    // group, so the two checks below show the buttons share one group.
    SendMessageW(window.control("单选框2"), BM_CLICK, 0, 0);
    EXPECT_TRUE(checked("单选框2"));
    EXPECT_FALSE(checked("单选框6"));
    // Chosen again, reported again: the program knows the period already chosen.
    SendMessageW(window.control("单选框2"), BM_CLICK, 0, 0);
    SendMessageW(window.control("单选框6"), BM_CLICK, 0, 0);
    // The repeated click on an already checked button still adds an entry; 单选框2 logs 1 and 单选框6
    // logs 5.
    EXPECT_EQ(log, (std::vector<std::string>{"period 1", "period 1", "period 5"}));
}

TEST_F(Win32Window, ClickAndEnterInTheCodeBoxAskForAQuery) {
    // BM_CLICK is sent straight to the button and reaches the window without the queue; Enter
    // instead is posted and must be caught by pre_translate.
    SendMessageW(window.control(query_button_name), BM_CLICK, 0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"query"});
    press_key(window.control(fund_code_edit_name), VK_RETURN);
    EXPECT_EQ(log, (std::vector<std::string>{"query", "query"}));
    // Enter or Esc elsewhere runs nothing, and copies nothing either.
    put_on_clipboard(L"old");
    press_key(window.control("单选框3"), VK_RETURN);
    press_key(window.control("单选框3"), VK_ESCAPE);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(clipboard_text(), L"old");
}

TEST_F(Win32Window, ControlTextsAreGbkBothWays) {
    // A leading space, Chinese text and an & make the round trip through the Unicode window text
    // show that spaces and & stay as they are and that the GBK bytes convert both ways.
    const Text code = utf8_to_gbk(" 000001 中文&");
    window.set_control_text(fund_code_edit_name, code);
    EXPECT_EQ(window.control_text(fund_code_edit_name), code);
    EXPECT_EQ(window_text(window.control(fund_code_edit_name)), L" 000001 \u4e2d\u6587&");
    window.set_control_text("标签_1加", utf8_to_gbk("52.38%"));
    EXPECT_EQ(gbk_to_utf8(window.control_text("标签_1加")), "52.38%");
    EXPECT_EQ(gbk_to_utf8(window.control_text("标签_周一")), "周一");
    // An unknown name writes nothing and reads back an empty Text instead of failing.
    window.set_control_text("没有这个", utf8_to_gbk("x"));
    EXPECT_EQ(window.control_text("没有这个"), Text());
}

TEST_F(Win32Window, DescriptionsAreTooltipsAndEmptyRemovesThem) {
    auto tip_of = [this](std::string_view name) -> std::wstring {
        wchar_t text[512] = {};
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = window.handle();
        tool.uId = reinterpret_cast<UINT_PTR>(window.control(name));
        tool.lpszText = text;
        if (!SendMessageW(window.tooltips(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
            return L"<none>";
        SendMessageW(window.tooltips(), TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
        return text;
    };
    EXPECT_EQ(class_of(window.tooltips()), L"tooltips_class32");
    // Set twice on one control, the second text replaces the first and the count below stays 2, so
    // a control has at most one tool.
    window.set_control_description("标签_1加", utf8_to_gbk("周一 11 天涨，共 21 天"));
    window.set_control_description("标签_1加", utf8_to_gbk("周一 12 天涨"));
    window.set_control_description("标签_5减", utf8_to_gbk("周五"));
    EXPECT_EQ(tip_of("标签_1加"), utf8_to_wide("周一 12 天涨"));
    EXPECT_EQ(tip_of("标签_5减"), utf8_to_wide("周五"));
    EXPECT_EQ(SendMessageW(window.tooltips(), TTM_GETTOOLCOUNT, 0, 0), 2);
    // Empty text removes the control's tool, and an unknown name adds none, which leaves the count
    // at 1.
    window.set_control_description("标签_1加", Text());
    window.set_control_description("没有这个", utf8_to_gbk("x"));
    EXPECT_EQ(tip_of("标签_1加"), L"<none>");
    EXPECT_EQ(SendMessageW(window.tooltips(), TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(Win32Window, CopyPutsTheResultTableOnTheClipboard) {
    const char* shares[10] = {"52.38%", "47.62%", "50.00%", "40.00%", "60.00%",
                              "47.62%", "52.38%", "45.00%", "60.00%", "40.00%"};
    // The first five texts fill the second line of the expected table and the last five the third,
    // in the order of result_label_names.
    for (int i = 0; i < 10; ++i)
        window.set_control_text(result_label_names[i], utf8_to_gbk(shares[i]));
    // The tab inside the status text turns into a space in the expected text, so a cell's own tab
    // cannot split the table's columns.
    window.set_control_text(status_label_name, utf8_to_gbk("某基金\t共 243 条净值记录"));
    const std::wstring expected = utf8_to_wide(
        "\t周一\t周二\t周三\t周四\t周五\r\n"
        "涨\t52.38%\t47.62%\t50.00%\t40.00%\t60.00%\r\n"
        "跌\t47.62%\t52.38%\t45.00%\t60.00%\t40.00%\r\n"
        "某基金 共 243 条净值记录\r\n");

    // The menu's entry.
    wchar_t entry[32] = {};
    GetMenuStringW(window.result_menu(), Win32MainWindow::copy_command, entry, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(entry), utf8_to_wide("复制结果"));
    // The grid includes the weekday headings but neither the code box nor the status line.
    EXPECT_TRUE(window.offers_copy_at({70, 90}));     // a result label
    EXPECT_TRUE(window.offers_copy_at({33, 50}));     // the weekday row's heading
    EXPECT_FALSE(window.offers_copy_at({130, 180}));  // the code box
    EXPECT_FALSE(window.offers_copy_at({20, 245}));   // the status line
    put_on_clipboard(L"old");
    // A WM_COMMAND whose wparam is copy_command and whose lparam is 0 acts like choosing the menu
    // entry.
    SendMessageW(window.handle(), WM_COMMAND, Win32MainWindow::copy_command, 0);
    EXPECT_EQ(clipboard_text(), expected);

    // Ctrl+C, with nothing selected in the code box.
    put_on_clipboard(L"old");
    HWND edit = window.control(fund_code_edit_name);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // Ctrl is marked as held in this thread's keyboard state only, with no real input, so the
    // posted 'C' is read as Ctrl+C.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    press_key(edit, 'C');
    EXPECT_EQ(clipboard_text(), expected);

    // Ctrl+C with a selection in the code box copies the selection.
    window.set_control_text(fund_code_edit_name, utf8_to_gbk("000001"));
    // Selects the first three characters; with a selection, the edit box's own copy runs instead
    // of the result copy, which gives "000".
    SendMessageW(edit, EM_SETSEL, 0, 3);
    put_on_clipboard(L"old");
    press_key(edit, 'C');
    // Ctrl is released and the remaining messages drained before the check, because the thread's
    // keyboard state outlives this test.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    process_pending_messages(window);
    EXPECT_EQ(clipboard_text(), L"000");
}

// The middle of the named control in the window's client area.
POINT middle_of(HWND control) {
    const RECT place = client_rect_of(control);
    // Integer halves, so an odd width or height rounds toward the left and top.
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

TEST_F(Win32Window, DetailsAreAskedForFromTheGridOnly) {
    wchar_t entry[32] = {};
    // Two entries, with the details entry at position 1, after the copy entry.
    ASSERT_EQ(GetMenuItemCount(window.result_menu()), 2);
    EXPECT_EQ(GetMenuItemID(window.result_menu(), 1), Win32MainWindow::details_command);
    GetMenuStringW(window.result_menu(), 1, entry, 32, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(entry), utf8_to_wide("详细分析…"));

    // A double click reaches a label itself (it takes the mouse for its tooltip) or, between the
    // labels, the window.
    auto double_click = [this](HWND target, POINT point) {
        // The point is in the target's own client coordinates.
        PostMessageW(target, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        process_pending_messages(window);
    };
    // (5, 5) lies inside the label in its own coordinates, so the label itself gets the double
    // click.
    auto on_label = [&](std::string_view name) { double_click(window.control(name), {5, 5}); };
    auto in_window_over = [&](std::string_view name) {
        double_click(window.handle(), middle_of(window.control(name)));
    };
    BYTE keys[256] = {};
    // Ctrl is held only for the one key and released at once, so the "D alone" case sees no Ctrl.
    auto with_control = [&](HWND control, WPARAM key) {
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        press_key(control, key);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    };
    const struct {
        const char* way;
        std::function<void()> act;
        bool asks;
    } cases[] = {
        {"menu entry",
         [&] { SendMessageW(window.handle(), WM_COMMAND, Win32MainWindow::details_command, 0); },
         true},
        {"Ctrl+D in the code box", [&] { with_control(window.control(fund_code_edit_name), 'D'); },
         true},
        {"Ctrl+D on a period button", [&] { with_control(window.control("单选框3"), 'D'); }, true},
        {"D alone", [&] { press_key(window.control(query_button_name), 'D'); }, false},
        {"double click on a share", [&] { on_label("标签_2加"); }, true},
        {"double click on a heading", [&] { on_label("标签2"); }, true},
        {"double click between the shares", [&] { in_window_over("标签_5减"); }, true},
        {"double click on the status line", [&] { on_label(status_label_name); }, false},
        {"double click beside the status line", [&] { in_window_over(status_label_name); }, false},
        {"double click over the code box", [&] { in_window_over(fund_code_edit_name); }, false},
    };
    // The log is cleared for each case so that every expectation sees only its own reports.
    for (const auto& c : cases) {
        log.clear();
        c.act();
        EXPECT_EQ(log, c.asks ? std::vector<std::string>{"details"} : std::vector<std::string>{})
            << c.way;
    }
}

TEST_F(Win32Window, PendingMessagesAreDispatchedAndAQuitStaysQueued) {
    // A click queued for the button, then the quit request.
    PostMessageW(window.control(query_button_name), BM_CLICK, 0, 0);
    // The click was queued first, so it is dispatched before the quit is met; the quit's code 7
    // must survive being queued again.
    PostQuitMessage(7);
    process_pending_messages(window);
    EXPECT_EQ(log, std::vector<std::string>{"query"});
    int code = 0;
    EXPECT_TRUE(take_quit(&code));
    EXPECT_EQ(code, 7);
    // take_quit emptied the queue, and a round over an empty queue must not leave a new quit
    // behind.
    process_pending_messages(window);  // an empty queue returns at once
    EXPECT_FALSE(take_quit());
}

TEST_F(Win32Window, ClosingTellsTheQueryAndEndsTheLoop) {
    // WM_CLOSE is sent, so "closing" is logged and the window destroyed before SendMessageW
    // returns, and the handle reads null.
    SendMessageW(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"closing"});
    EXPECT_EQ(window.handle(), nullptr);
    // Closing left a quit request with code 0 in the queue, so the loop returns 0 at once; it also
    // takes that quit, leaving none for the destructor's take_quit.
    EXPECT_EQ(run_message_loop(window), 0);
    // Writes to the closed window do no harm.
    window.set_control_text("标签_1加", utf8_to_gbk("1%"));
    window.set_control_description("标签_1加", utf8_to_gbk("x"));
    // With the window gone there is nothing to dispatch, and this round must still return.
    process_pending_messages(window);
}

}  // namespace
}  // namespace tovmira
