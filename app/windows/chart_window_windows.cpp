/*
 * ChartWindow is a child window whose procedure finds its object through GWLP_USERDATA, set from
 * the creation parameter at WM_NCCREATE. show_report stores the report and takes the accessible
 * name and description from a layout at the default size. picture lays the report out afresh for
 * the client size and font height, image paints that into a bitmap, and painting, copying and
 * saving all start from image, so each matches the current size. Ctrl+C and the context menu lead
 * to copy_image or save_image_as. After WM_DESTROY clears window_, messages go straight to
 * DefWindowProcW and show_report and set_font stop touching the window.
 */
#include "app/windows/chart_window_windows.h"

#include <commdlg.h>
#include <oleacc.h>
#include <windowsx.h>

#include <cmath>

#include "app/windows/chart_image_windows.h"
#include "app/windows/wide_text_windows.h"

namespace tovmira {
namespace {

constexpr wchar_t window_class_name[] = L"TovmiraChart";

void register_window_class(WNDPROC procedure) {
    // The static local runs the registration once per process, so the procedure passed by the
    // first ChartWindow is the one registered. CS_HREDRAW and CS_VREDRAW repaint the whole window
    // on any resize, which the size-dependent layout needs.
    static const bool registered = [procedure] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.lpszClassName = window_class_name;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

// Gives screen readers the chart's description through the system's accessibility annotations;
// where the system offers none the window text still names the chart.
void annotate_description(HWND window, const std::wstring& description) {
    IAccPropServices* services = nullptr;
    // This fails when COM is not initialised on the calling thread; the chart is then named only
    // by its window text.
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services))))
        return;
    // OBJID_CLIENT with CHILDID_SELF annotates the window's client object itself, the one a screen
    // reader reads for the focused chart.
    services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_DESCRIPTION, description.c_str());
    services->Release();
}

bool control_key_down() {
    // The high bit of GetKeyState is set when the key was down as the current message was made.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

}  // namespace

ChartWindow::ChartWindow(HWND parent, Layout layout) : layout_(layout) {
    register_window_class(&ChartWindow::window_procedure);
    // Without the system's metrics only the height is set, giving 12-pixel text.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font_ = metrics.lfMessageFont;
    else
        font_.lfHeight = -12;
    // `this` goes as the creation parameter for window_procedure to store. Messages sent while
    // CreateWindowExW is still running find window_ null and go to DefWindowProcW. The size stays
    // 0 until the parent places the window.
    window_ = CreateWindowExW(0, window_class_name, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                              0, 0, parent, nullptr, GetModuleHandleW(nullptr), this);
    context_menu_.reset(CreatePopupMenu());
    AppendMenuW(context_menu_.get(), MF_STRING, copy_command, utf8_to_wide("复制图片").c_str());
    AppendMenuW(context_menu_.get(), MF_STRING, save_command, utf8_to_wide("保存图片…").c_str());
    // An empty report gives the window a name and description from the start.
    show_report(FundReport{});
}

void ChartWindow::show_report(const FundReport& report) {
    report_ = report;
    // The name and the description do not depend on the size.
    const ChartPicture described = layout_(report_, ChartSize{});
    description_ = described.accessible_description;
    // Before the window exists, or after it is destroyed, the report is only stored.
    if (window_ == nullptr) return;
    SetWindowTextW(window_, utf8_to_wide(described.accessible_name).c_str());
    annotate_description(window_, utf8_to_wide(description_));
    InvalidateRect(window_, nullptr, FALSE);
}

void ChartWindow::set_font(const LOGFONTW& font) {
    font_ = font;
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

ChartPicture ChartWindow::picture() const {
    RECT client{};
    if (window_ != nullptr) GetClientRect(window_, &client);
    // With no window the client rectangle stays 0 x 0. The absolute value of lfHeight is taken as
    // the text height in pixels, whether the height was given as a character height or a cell
    // height.
    return layout_(report_, ChartSize{.width = client.right,
                                      .height = client.bottom,
                                      .font_size = std::abs(static_cast<double>(font_.lfHeight))});
}

ChartBitmap ChartWindow::image() const {
    return chart_bitmap(picture(), font_);
}

bool ChartWindow::copy_image() const {
    return put_bitmap_on_clipboard(window_, image());
}

bool ChartWindow::save_image(const std::wstring& path) const {
    return save_png(image(), path);
}

void ChartWindow::save_image_as() const {
    wchar_t path[MAX_PATH] = L"";
    const std::wstring title = utf8_to_wide("保存图片");
    // The filter needs embedded nulls and a double null at its end. The 8-character constructor
    // keeps all of "\0*.png\0\0", which a plain literal would cut at its first null.
    const std::wstring filter = utf8_to_wide("PNG 图片") + std::wstring(L"\0*.png\0\0", 8);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    // The root ancestor owns the dialog, so the dialog blocks the whole top-level window, not only
    // this child.
    dialog.hwndOwner = GetAncestor(window_, GA_ROOT);
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"png";
    // OFN_NOCHANGEDIR keeps the process's current directory where it was.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) return;
    // The dialog has filled path and added ".png" when the user typed no extension.
    if (!save_image(path))
        MessageBoxW(dialog.hwndOwner, (utf8_to_wide("无法写入 ") + path).c_str(), title.c_str(),
                    MB_OK | MB_ICONWARNING);
}

LRESULT CALLBACK ChartWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
    if (message == WM_NCCREATE) {
        // lpCreateParams carries the ChartWindow that CreateWindowExW was given.
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<ChartWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT ChartWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting covers every pixel
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Repainted so that the focus rectangle appears or disappears.
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS;
        case WM_KEYDOWN:
            // Other keys fall through to DefWindowProcW.
            if (wparam == 'C' && control_key_down()) {
                copy_image();
                return 0;
            }
            break;
        case WM_COMMAND:
            if (LOWORD(wparam) == copy_command) copy_image();
            if (LOWORD(wparam) == save_command) save_image_as();
            return 0;
        case WM_CONTEXTMENU:
            on_context_menu(lparam);
            return 0;
        case WM_DESTROY:
            // From here on window_procedure passes every message to DefWindowProcW, and the object
            // no longer uses the dead handle.
            window_ = nullptr;
            return 0;
    }
    // window_ is non-null here, because window_procedure checked it.
    return DefWindowProcW(window_, message, wparam, lparam);
}

void ChartWindow::paint() {
    PAINTSTRUCT paint_state;
    HDC dc = BeginPaint(window_, &paint_state);
    // Painted into a bitmap first and copied in one go, so the chart never flickers.
    const ChartBitmap bitmap = image();
    if (bitmap.bitmap) {
        const MemoryDc source(CreateCompatibleDC(dc));
        const SelectedObject selected(source.get(), bitmap.bitmap.get());
        // The bitmap has the client area's size, so one copy at the origin covers the window.
        BitBlt(dc, 0, 0, bitmap.width, bitmap.height, source.get(), 0, 0, SRCCOPY);
    }
    // The focus rectangle is drawn on the window only, after the copy, so copied and saved images
    // never contain it.
    if (GetFocus() == window_) {
        RECT client{};
        GetClientRect(window_, &client);
        DrawFocusRect(dc, &client);
    }
    // EndPaint must pair with BeginPaint; it marks the area valid so no further WM_PAINT follows
    // for it.
    EndPaint(window_, &paint_state);
}

void ChartWindow::on_context_menu(LPARAM lparam) {
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so negative coordinates on monitors left of or
    // above the primary one survive.
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    // From the keyboard (Shift+F10, the menu key) the menu opens at the chart's corner.
    if (lparam == -1) {
        RECT frame{};
        GetWindowRect(window_, &frame);
        point = {frame.left, frame.top};
    }
    // TPM_RETURNCMD returns the chosen command instead of posting WM_COMMAND; a dismissed menu
    // returns 0, which matches neither command.
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(
        context_menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, window_, nullptr));
    if (command == copy_command) copy_image();
    if (command == save_command) save_image_as();
}

}  // namespace tovmira
