#include "app/windows/details_window_windows.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

#include "analysis/share_chart.h"
#include "analysis/trailing_chart.h"
#include "app/windows/clipboard_windows.h"
#include "app/windows/wide_text_windows.h"

namespace tovmira {
namespace {

constexpr wchar_t window_class_name[] = L"TovmiraDetailsWindow";

// The window class, registered once per process.
void register_window_class(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window_class.lpszClassName = window_class_name;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

constexpr DWORD window_style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

// The layout in 96-DPI units at the window's first size: the client area, the status line, the
// table, the two charts side by side under it and under them one sentence after another, each
// with room for two lines. A larger window gives the charts its extra width and height; it is
// never made smaller than this.
constexpr int client_width = 820;
constexpr int margin = 8;
constexpr int charts_top = 184;
constexpr int charts_height = 300;
constexpr int sentence_height = 36;
constexpr int sentence_step = 40;
constexpr int client_height = charts_top + charts_height + margin + 3 * sentence_step;

// Where each control goes in a client area of `width` x `height` 96-DPI units.
struct Layout {
    explicit Layout(int width, int height)
        : width(std::max(width, client_width)),
          chart_height(charts_height + std::max(height, client_height) - client_height) {}
    UnscaledRect status() const { return {margin, margin, width - 2 * margin, 20}; }
    UnscaledRect table() const { return {margin, 32, width - 2 * margin, 144}; }
    int share_chart_width() const { return (width - 3 * margin) * 2 / 5; }
    UnscaledRect share_chart() const {
        return {margin, charts_top, share_chart_width(), chart_height};
    }
    UnscaledRect trailing_chart() const {
        return {2 * margin + share_chart_width(), charts_top,
                width - 3 * margin - share_chart_width(), chart_height};
    }
    UnscaledRect sentence(std::size_t index) const {
        return {margin,
                charts_top + chart_height + margin + static_cast<int>(index) * sentence_step,
                width - 2 * margin, sentence_height};
    }
    int width;
    int chart_height;
};

// The table's column widths in 96-DPI units, in report_table's order: 星期, 交易日, 涨, 跌, 平,
// 上涨比例 and its interval, 平均涨跌 and its interval, 定投收益率, 定投年化. They add up to
// less than the table's width, so no column needs the scroll bar.
constexpr std::array<int, 11> column_widths = {48, 56, 44, 44, 44, 72, 120, 72, 128, 80, 76};
// The gap between the window and the main window it opens beside, in 96-DPI units.
constexpr int owner_gap = 8;

HWND make_child(HWND parent, const wchar_t* window_class, DWORD style, DWORD extended_style) {
    return CreateWindowExW(extended_style, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void place(HWND control, UnscaledRect rect, UINT dpi) {
    const RECT pixels = scaled_rect(rect, dpi);
    SetWindowPos(control, nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
                 pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_text(HWND control, const std::string& utf8) {
    SetWindowTextW(control, utf8_to_wide(utf8).c_str());
}

bool control_key_down() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

}  // namespace

DetailsWindow::DetailsWindow(HWND owner) {
    register_window_class(&DetailsWindow::window_procedure);

    // Made at its 96-DPI place first (beside the owner where there is one), so that it starts
    // on the monitor whose DPI it then takes.
    POINT corner{CW_USEDEFAULT, CW_USEDEFAULT};
    if (owner != nullptr) {
        RECT owner_frame{};
        GetWindowRect(owner, &owner_frame);
        corner = {owner_frame.right + scaled(owner_gap, window_dpi(owner)), owner_frame.top};
    }
    const RECT unscaled_frame =
        frame_for_client({0, 0, client_width, client_height}, window_style, 0, unscaled_dpi);
    window_.reset(CreateWindowExW(0, window_class_name, utf8_to_wide(content_.title).c_str(),
                                  window_style, corner.x, corner.y,
                                  unscaled_frame.right - unscaled_frame.left,
                                  unscaled_frame.bottom - unscaled_frame.top, owner, nullptr,
                                  GetModuleHandleW(nullptr), this));
    HWND window = window_.get();

    // Plain text: an '&' a server sent shows as itself.
    status_label_ = make_child(window, L"STATIC", SS_LEFT | SS_NOPREFIX, 0);
    table_ =
        make_child(window, WC_LISTVIEWW,
                   WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                   WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(table_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    share_chart_.emplace(window, &rise_share_chart);
    trailing_chart_.emplace(window, &trailing_share_chart);
    for (HWND& label : sentence_labels_)
        label = make_child(window, L"STATIC", SS_LEFT | SS_NOPREFIX, 0);

    // The columns are the same for every report: the headers of one without details.
    const DetailsContent empty = details_content(FundReport{});
    for (std::size_t column = 0; column < empty.columns.size(); ++column) {
        std::wstring header = utf8_to_wide(empty.columns[column].header);
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        // The weekday to the left, the figures to the right, as figures line up.
        description.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        description.pszText = header.data();
        description.iSubItem = static_cast<int>(column);
        ListView_InsertColumn(table_, static_cast<int>(column), &description);
    }

    context_menu_.reset(CreatePopupMenu());
    AppendMenuW(context_menu_.get(), MF_STRING, copy_command, utf8_to_wide("复制").c_str());

    const UINT dpi = window_dpi(window);
    const RECT frame = frame_for_client(scaled_rect({0, 0, client_width, client_height}, dpi),
                                        window_style, 0, dpi);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out(dpi);
    show_report(FundReport{});
}

DetailsWindow::~DetailsWindow() {
    // The window goes first, while this object can still answer its last messages.
    window_.reset();
}

void DetailsWindow::place_controls() {
    // The client area in 96-DPI units; a minimised window keeps its layout.
    RECT client{};
    GetClientRect(window_.get(), &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    const Layout layout(MulDiv(client.right, unscaled_dpi, static_cast<int>(dpi_)),
                        MulDiv(client.bottom, unscaled_dpi, static_cast<int>(dpi_)));
    place(status_label_, layout.status(), dpi_);
    place(table_, layout.table(), dpi_);
    place(share_chart_->handle(), layout.share_chart(), dpi_);
    place(trailing_chart_->handle(), layout.trailing_chart(), dpi_);
    for (std::size_t i = 0; i < sentence_labels_.size(); ++i)
        place(sentence_labels_[i], layout.sentence(i), dpi_);
}

void DetailsWindow::lay_out(UINT dpi) {
    dpi_ = dpi;
    place_controls();
    for (std::size_t column = 0; column < column_widths.size(); ++column)
        ListView_SetColumnWidth(table_, static_cast<int>(column),
                                scaled(column_widths[column], dpi));
    // Without a message font for this DPI the controls keep the one they have.
    FontHandle font = message_font(dpi);
    if (!font) return;
    // The charts write their texts at the message font's size for this DPI.
    LOGFONTW chart_font{};
    if (GetObjectW(font.get(), sizeof chart_font, &chart_font) != 0) {
        share_chart_->set_font(chart_font);
        trailing_chart_->set_font(chart_font);
    }
    const WPARAM handle = reinterpret_cast<WPARAM>(font.get());
    // The table hands the font on to its header.
    for (HWND control : {status_label_, table_}) SendMessageW(control, WM_SETFONT, handle, TRUE);
    for (HWND label : sentence_labels_) SendMessageW(label, WM_SETFONT, handle, TRUE);
    // Every control has let go of the old font now.
    font_ = std::move(font);
}

void DetailsWindow::show_report(const FundReport& report) {
    content_ = details_content(report);
    if (!window_) return;
    set_text(status_label_, content_.status);

    SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(table_);
    for (std::size_t row = 0; row < content_.rows.size(); ++row) {
        const std::vector<DetailsCell>& cells = content_.rows[row];
        for (std::size_t column = 0; column < cells.size(); ++column) {
            std::wstring text = utf8_to_wide(cells[column].text);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            if (column == 0) {
                ListView_InsertItem(table_, &item);
            } else {
                ListView_SetItem(table_, &item);
            }
        }
    }
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(table_, nullptr, TRUE);

    for (std::size_t i = 0; i < sentence_labels_.size(); ++i)
        set_text(sentence_labels_[i],
                 i < content_.sentences.size() ? content_.sentences[i] : std::string());
    share_chart_->show_report(report);
    trailing_chart_->show_report(report);
}

void DetailsWindow::show() {
    if (!window_) return;
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    UpdateWindow(window_.get());
    SetFocus(table_);
}

void DetailsWindow::show_result(const std::optional<QueryResult>& result, TextView status) {
    show_report(details_report(result, status));
}

void DetailsWindow::open() {
    if (!window_) return;
    show();
    // Already showing behind another window: brought to the top and made the active one.
    SetWindowPos(window_.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window_.get());
}

bool DetailsWindow::is_open() const {
    return window_ && IsWindowVisible(window_.get()) != FALSE;
}

bool DetailsWindow::copy_report() {
    return put_text_on_clipboard(window_.get(), utf8_to_wide(content_.copied_text));
}

LRESULT CALLBACK DetailsWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                 LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<DetailsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_.get() == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT DetailsWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND window = window_.get();
    switch (message) {
        case WM_NOTIFY: {
            // The table has the focus and reports its keys: Ctrl+C copies the whole report.
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header->hwndFrom == table_ && header->code == LVN_KEYDOWN &&
                reinterpret_cast<const NMLVKEYDOWN*>(lparam)->wVKey == 'C' && control_key_down())
                copy_report();
            return 0;
        }
        case WM_KEYDOWN:
            if (wparam == 'C' && control_key_down()) {
                copy_report();
                return 0;
            }
            break;
        case WM_COMMAND:
            if (LOWORD(wparam) == copy_command) copy_report();
            return 0;
        case WM_CONTEXTMENU:
            on_context_menu(lparam);
            return 0;
        case WM_ACTIVATE:
            // The keys go to the table, the one control that takes them.
            if (LOWORD(wparam) != WA_INACTIVE) SetFocus(table_);
            return 0;
        case WM_SIZE:
            place_controls();
            return 0;
        case WM_GETMINMAXINFO: {
            // Never smaller than the first size at the window's DPI.
            const RECT frame = frame_for_client(
                scaled_rect({0, 0, client_width, client_height}, dpi_), window_style, 0, dpi_);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_DPICHANGED: {
            // Moved to a monitor of another scaling: the system suggests the new frame.
            const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
            lay_out(HIWORD(wparam));
            SetWindowPos(window, nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            // One details window lives as long as its main window: closing only hides it.
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_DESTROY:
            // Destroyed already, with its children (the owner's going takes it along).
            (void)window_.release();
            status_label_ = table_ = nullptr;
            sentence_labels_.fill(nullptr);
            return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void DetailsWindow::on_context_menu(LPARAM lparam) {
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    // From the keyboard (Shift+F10, the menu key) the menu opens at the table's corner.
    if (lparam == -1) {
        RECT table{};
        GetWindowRect(table_, &table);
        point = {table.left, table.top};
    }
    const UINT command =
        static_cast<UINT>(TrackPopupMenuEx(context_menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                           point.x, point.y, window_.get(), nullptr));
    if (command == copy_command) copy_report();
}

}  // namespace tovmira
