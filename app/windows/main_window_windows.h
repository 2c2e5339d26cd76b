// Win32MainWindow: Tovmira's one window on Win32, with its 28 controls made by CreateWindowExW
// from the shared control table, scaled to the window's DPI, reading and writing their texts as
// GBK. A view: it reports the click and Enter in the code box, the period buttons, closing and a
// request for the details (a double click on the grid, the grid's menu, Ctrl+D) as WindowEvents,
// and copies the result on Ctrl+C or from the grid's menu.
//   Win32MainWindow window; Program program(window, platform); window.show();
#pragma once

#include <array>
#include <string_view>

#include <windows.h>

#include "app/control_table.h"
#include "app/query_window.h"
#include "app/windows/dpi_windows.h"
#include "app/windows/handles_windows.h"
#include "app/windows/message_pump_windows.h"

namespace tovmira {

class Win32MainWindow : public QueryWindow {
  public:
    // Creates the window and its controls, hidden, with the table's geometry and the message
    // font scaled to the window's DPI; show() shows it.
    Win32MainWindow();
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    // Shows the window and puts the focus in the code box.
    void show();

    // A click on a period button is reported whether or not it was checked before.
    void report_to(WindowEvents* events) override { events_ = events; }
    Text control_text(std::string_view name) const override;
    void set_control_text(std::string_view name, TextView text) override;
    void set_control_description(std::string_view name, TextView text) override;

    HWND handle() const { return window_.get(); }
    // The named control (UTF-8 name of the control table), or null.
    HWND control(std::string_view name) const;
    // The tooltip window that shows the descriptions.
    HWND tooltips() const { return tooltips_; }
    // The grid's context menu, with its entries "复制结果" and "详细分析…".
    HMENU result_menu() const { return result_menu_.get(); }
    // The DPI the window is laid out for: its monitor's, and a new one's after WM_DPICHANGED.
    UINT dpi() const { return dpi_; }
    // Whether `client_point` (pixels) is over the result grid, where the context menu is offered
    // and a double click asks for the details.
    bool offers_copy_at(POINT client_point) const;

    // Puts the result on the clipboard as a tab-separated table (result_table_text), with the
    // Windows line ends CR LF. False when the clipboard could not be had.
    bool copy_result();

    // The window's own handling of a message before it is dispatched: Ctrl+C, Ctrl+D, Enter in
    // the code box, and the dialog keys (Tab between the controls, arrows in the period group).
    // True when the message was handled and must not be dispatched.
    bool pre_translate(MSG& message);

    // The command id of the menu entry "复制结果" (also what Ctrl+C runs); clear of IDOK and
    // IDCANCEL, which the dialog keys send for Enter and Esc.
    static constexpr UINT copy_command = 40001;
    // The command id of the menu entry "详细分析…" (also what Ctrl+D and a double click run).
    static constexpr UINT details_command = 40002;

  private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_command(int id, int notification);
    void on_context_menu(LPARAM lparam);
    void request_details();
    int index_of(std::string_view name) const;
    // Places the controls and gives them and the tooltips the message font, all for `dpi`.
    void lay_out(UINT dpi);
    void on_dpi_changed(UINT dpi, const RECT& suggested_frame);

    WindowEvents* events_ = nullptr;
    WindowHandle window_;
    FontHandle font_;
    MenuHandle result_menu_;
    std::array<HWND, std::size(control_table)> controls_{};  // children: the window destroys them
    HWND tooltips_ = nullptr;  // owned by the window: destroyed with it
    RECT result_grid_{};       // in 96-DPI units, as the table
    UINT dpi_ = unscaled_dpi;
};

}  // namespace tovmira
