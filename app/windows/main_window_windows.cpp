#include "app/windows/main_window_windows.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>
#include <string>
#include <utility>

#include "app/result_table.h"
#include "app/windows/wide_text_windows.h"

namespace tovmira {
namespace {

constexpr wchar_t window_class_name[] = L"TovmiraMainWindow";
constexpr int first_control_id = 100;

// The window class, registered once per process.
void register_window_class(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        // A double click on the result grid's gaps reaches the window as WM_LBUTTONDBLCLK.
        window_class.style = CS_DBLCLKS;
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window_class.lpszClassName = window_class_name;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

constexpr DWORD window_style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The widest a tooltip grows before its text wraps, in 96-DPI units.
constexpr int tooltip_width = 400;

UnscaledRect geometry_of(const ControlRow& row) {
    return {row.left, row.top, row.width, row.height};
}

struct ControlStyle {
    const wchar_t* window_class;
    DWORD style;
    DWORD extended_style;
};

ControlStyle style_of(const ControlRow& row) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    switch (row.kind) {
        case ControlKind::label:
            // Plain text: an '&' a server sent shows as itself. SS_NOTIFY lets the label take
            // the mouse, which its tooltip needs, and report a double click (STN_DBLCLK).
            return {L"STATIC", child | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0};
        case ControlKind::edit_box:
            return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::push_button:
            return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
        case ControlKind::radio_button: {
            // The six buttons form one group, started by the first.
            const DWORD group = row.name == period_button_names[0] ? WS_GROUP : 0;
            return {L"BUTTON", child | WS_TABSTOP | group | BS_AUTORADIOBUTTON, 0};
        }
    }
    return {L"STATIC", child, 0};
}

// Whether the named control is one of the result grid's labels or headings.
bool in_result_grid(std::string_view name) {
    for (std::string_view cell : result_label_names)
        if (cell == name) return true;
    for (std::string_view heading : grid_heading_names)
        if (heading == name) return true;
    return false;
}

int period_of(std::string_view name) {
    for (int period = 0; period < period_count; ++period)
        if (period_button_names[period] == name) return period;
    return -1;
}

std::wstring window_text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// "\n" as "\r\n", the line end of Windows text on the clipboard.
std::wstring with_windows_line_ends(const std::wstring& text) {
    std::wstring converted;
    converted.reserve(text.size() + 8);
    for (wchar_t c : text) {
        if (c == L'\n') converted += L'\r';
        converted += c;
    }
    return converted;
}

}  // namespace

Win32MainWindow::Win32MainWindow() {
    register_window_class(&Win32MainWindow::window_procedure);

    // Made at its 96-DPI place first, so that it starts on the monitor whose DPI it then takes.
    // The table's geometry is the client area's; the frame goes around it.
    const RECT unscaled_frame = frame_for_client(
        {window_left, window_top, window_left + window_width, window_top + window_height},
        window_style, 0, unscaled_dpi);
    window_.reset(CreateWindowExW(0, window_class_name, utf8_to_wide(window_caption).c_str(),
                                  window_style, unscaled_frame.left, unscaled_frame.top,
                                  unscaled_frame.right - unscaled_frame.left,
                                  unscaled_frame.bottom - unscaled_frame.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this));
    const UINT dpi = window_dpi(window_.get());
    const RECT frame =
        frame_for_client(scaled_rect({window_left, window_top, window_width, window_height}, dpi),
                         window_style, 0, dpi);
    SetWindowPos(window_.get(), nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);

    // The controls are placed and given their font by lay_out below.
    for (std::size_t i = 0; i < std::size(control_table); ++i) {
        const ControlRow& row = control_table[i];
        const ControlStyle control_style = style_of(row);
        HWND control = CreateWindowExW(
            control_style.extended_style, control_style.window_class,
            utf8_to_wide(row.text).c_str(), control_style.style, 0, 0, 0, 0, window_.get(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + i)),
            GetModuleHandleW(nullptr), nullptr);
        if (row.name == selected_period_name) SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
        controls_[i] = control;
    }

    tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_.get(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    lay_out(dpi);

    result_menu_.reset(CreatePopupMenu());
    AppendMenuW(result_menu_.get(), MF_STRING, copy_command, utf8_to_wide("复制结果").c_str());
    AppendMenuW(result_menu_.get(), MF_STRING, details_command, utf8_to_wide("详细分析…").c_str());

    // The result grid: the ten result labels and the grid's headings.
    auto add_to_grid = [this](std::string_view name) {
        const ControlRow& row = control_table[static_cast<std::size_t>(index_of(name))];
        RECT cell{row.left, row.top, row.left + row.width, row.top + row.height};
        UnionRect(&result_grid_, &result_grid_, &cell);
    };
    for (std::string_view name : result_label_names) add_to_grid(name);
    for (std::string_view name : grid_heading_names) add_to_grid(name);
}

Win32MainWindow::~Win32MainWindow() {
    // The window goes first, while this object can still answer its last messages.
    window_.reset();
}

void Win32MainWindow::lay_out(UINT dpi) {
    dpi_ = dpi;
    for (std::size_t i = 0; i < std::size(control_table); ++i) {
        const RECT place = scaled_rect(geometry_of(control_table[i]), dpi);
        SetWindowPos(controls_[i], nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Long descriptions wrap instead of running off the screen.
    SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, scaled(tooltip_width, dpi));
    // Without a message font for this DPI the controls keep the one they have.
    FontHandle font = message_font(dpi);
    if (!font) return;
    const WPARAM handle = reinterpret_cast<WPARAM>(font.get());
    for (HWND control : controls_) SendMessageW(control, WM_SETFONT, handle, TRUE);
    SendMessageW(tooltips_, WM_SETFONT, handle, TRUE);
    // Every control has let go of the old font now.
    font_ = std::move(font);
}

void Win32MainWindow::on_dpi_changed(UINT dpi, const RECT& suggested_frame) {
    lay_out(dpi);
    SetWindowPos(window_.get(), nullptr, suggested_frame.left, suggested_frame.top,
                 suggested_frame.right - suggested_frame.left,
                 suggested_frame.bottom - suggested_frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32MainWindow::show() {
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    UpdateWindow(window_.get());
    SetFocus(control(fund_code_edit_name));
}

int Win32MainWindow::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < std::size(control_table); ++i)
        if (control_table[i].name == name) return static_cast<int>(i);
    return -1;
}

HWND Win32MainWindow::control(std::string_view name) const {
    const int index = index_of(name);
    return index < 0 ? nullptr : controls_[static_cast<std::size_t>(index)];
}

Text Win32MainWindow::control_text(std::string_view name) const {
    HWND window = control(name);
    return window == nullptr ? Text() : wide_to_gbk(window_text(window));
}

void Win32MainWindow::set_control_text(std::string_view name, TextView text) {
    if (HWND window = control(name)) SetWindowTextW(window, gbk_to_wide(text).c_str());
}

void Win32MainWindow::set_control_description(std::string_view name, TextView text) {
    HWND window = control(name);
    if (window == nullptr) return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window_.get();
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty()) return;
    // The tooltip keeps its own copy of the text.
    std::wstring description = gbk_to_wide(text);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.lpszText = description.data();
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool Win32MainWindow::offers_copy_at(POINT client_point) const {
    const RECT grid =
        scaled_rect({result_grid_.left, result_grid_.top, result_grid_.right - result_grid_.left,
                     result_grid_.bottom - result_grid_.top},
                    dpi_);
    return PtInRect(&grid, client_point) != FALSE;
}

bool Win32MainWindow::copy_result() {
    const std::wstring text = with_windows_line_ends(gbk_to_wide(result_table_text(*this)));
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return false;
    void* target = GlobalLock(memory.get());
    if (target == nullptr) return false;
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory.get());

    if (!OpenClipboard(window_.get())) return false;
    EmptyClipboard();
    // Once SetClipboardData takes the memory, the clipboard owns it.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
    if (placed) (void)memory.release();
    CloseClipboard();
    return placed;
}

bool Win32MainWindow::pre_translate(MSG& message) {
    if (!window_) return false;
    HWND edit = control(fund_code_edit_name);
    const bool in_window = GetAncestor(message.hwnd, GA_ROOT) == window_.get();
    if (message.message == WM_KEYDOWN && message.wParam == 'D' &&
        (GetKeyState(VK_CONTROL) & 0x8000) && in_window) {
        request_details();
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == 'C' &&
        (GetKeyState(VK_CONTROL) & 0x8000) && in_window) {
        // The code box copies its own selection; with nothing selected the window copies the
        // result.
        DWORD start = 0, end = 0;
        if (message.hwnd == edit)
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
        if (start == end) {
            copy_result();
            return true;
        }
        return false;
    }
    if (message.hwnd == edit && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        if (events_) events_->query_clicked();
        return true;
    }
    return IsDialogMessageW(window_.get(), &message) != FALSE;
}

LRESULT CALLBACK Win32MainWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_.get() == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT Win32MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = window_.get();
    switch (message) {
        case WM_COMMAND:
            on_command(LOWORD(wparam), HIWORD(wparam));
            return 0;
        case WM_CONTEXTMENU:
            on_context_menu(lparam);
            return 0;
        case WM_LBUTTONDBLCLK:
            // Between the grid's labels; the labels themselves report STN_DBLCLK.
            if (offers_copy_at({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) request_details();
            return 0;
        case WM_DPICHANGED:
            // Moved to a monitor of another scaling: the system suggests the new frame.
            on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_CLOSE:
            // A running query stops at its next event point; then the window goes and the
            // message loop ends.
            if (events_) events_->window_closing();
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // Destroyed already, with its children: later writes find no control and do nothing.
            (void)window_.release();
            controls_.fill(nullptr);
            tooltips_ = nullptr;
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32MainWindow::on_command(int id, int notification) {
    if (id == static_cast<int>(copy_command)) {
        copy_result();
        return;
    }
    if (id == static_cast<int>(details_command)) {
        request_details();
        return;
    }
    const int index = id - first_control_id;
    if (index < 0 || index >= static_cast<int>(std::size(control_table))) return;
    const ControlRow& row = control_table[static_cast<std::size_t>(index)];
    if (notification == STN_DBLCLK && row.kind == ControlKind::label && in_result_grid(row.name)) {
        request_details();
        return;
    }
    if (notification != BN_CLICKED) return;
    if (row.name == query_button_name) {
        if (events_) events_->query_clicked();
        return;
    }
    const int period = period_of(row.name);
    HWND button = controls_[static_cast<std::size_t>(index)];
    if (period < 0 || SendMessageW(button, BM_GETCHECK, 0, 0) != BST_CHECKED) return;
    if (events_) events_->period_chosen(static_cast<Period>(period));
}

void Win32MainWindow::on_context_menu(LPARAM lparam) {
    // From the keyboard (no position) nothing in the grid has the focus: no menu.
    if (lparam == -1) return;
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    POINT client_point = point;
    ScreenToClient(window_.get(), &client_point);
    if (!offers_copy_at(client_point)) return;
    const UINT command =
        static_cast<UINT>(TrackPopupMenuEx(result_menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                           point.x, point.y, window_.get(), nullptr));
    if (command != 0) on_command(static_cast<int>(command), 0);
}

void Win32MainWindow::request_details() {
    if (events_) events_->details_requested();
}

void process_pending_messages(Win32MainWindow& window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit belongs to the message loop: queue it again and stop here.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (window.pre_translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int run_message_loop(Win32MainWindow& window) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.pre_translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : -1;
}

}  // namespace tovmira
