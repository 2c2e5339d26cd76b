// DetailsWindow on Win32: the details of one report beside the main window, in the system's own
// controls scaled to the window's DPI: the status line, a report-mode ListView of the weekdays'
// figures, the two charts under it and the three sentences. Ctrl+C and the menu's "复制" copy
// the whole. As the program's DetailsView it shows the last query's details and opens on 详细分析….
//   DetailsWindow details(main_window.handle());  program.set_details(&details);
#pragma once

#include <array>
#include <optional>

#include <windows.h>

#include "analysis/details_content.h"
#include "analysis/fund_report.h"
#include "app/details_view.h"
#include "app/windows/chart_window_windows.h"
#include "app/windows/dpi_windows.h"
#include "app/windows/handles_windows.h"

namespace tovmira {

class DetailsWindow final : public DetailsView {
  public:
    // Creates the window hidden, with the table's headers and nothing else until show_report.
    // With `owner` (the main window) it opens to the owner's right, stays above it, goes with it
    // and is not modal. Closing it hides it.
    explicit DetailsWindow(HWND owner = nullptr);
    ~DetailsWindow() override;
    DetailsWindow(const DetailsWindow&) = delete;
    DetailsWindow& operator=(const DetailsWindow&) = delete;

    // Shows `report` in place of what was shown: its status line, and its table and sentences
    // where it has details, else an empty table.
    void show_report(const FundReport& report);
    const DetailsContent& content() const { return content_; }

    // Shows the window, with the focus in the table.
    void show();

    // The program's view of it: the details of its last result (details_report), opened above
    // the main window with the focus, and open while it shows (closing it hides it).
    void show_result(const std::optional<QueryResult>& result, TextView status) override;
    void open() override;
    bool is_open() const override;

    // Puts what is shown on the clipboard as tab-separated text (report_tsv) with the Windows
    // line ends CR LF. False when the clipboard could not be had.
    bool copy_report();

    HWND handle() const { return window_.get(); }
    HWND status_label() const { return status_label_; }
    HWND table() const { return table_; }
    // The sentences, 0 ... 2; empty without details.
    HWND sentence_label(int index) const {
        return sentence_labels_.at(static_cast<std::size_t>(index));
    }
    // Under the table: the period's rise shares with their intervals, and how each weekday's
    // share moved over the years.
    const ChartWindow& share_chart() const { return *share_chart_; }
    const ChartWindow& trailing_chart() const { return *trailing_chart_; }
    // The context menu, with its one entry "复制".
    HMENU context_menu() const { return context_menu_.get(); }
    // The DPI the window is laid out for: its monitor's, and a new one's after WM_DPICHANGED.
    UINT dpi() const { return dpi_; }

    // The command id of the menu entry "复制" (also what Ctrl+C runs).
    static constexpr UINT copy_command = 40101;

  private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_context_menu(LPARAM lparam);
    // Places the controls, sizes the table's columns and gives everything the message font, all
    // for `dpi`.
    // Gives the controls and the charts the font for `dpi` and places them.
    void lay_out(UINT dpi);
    // Places the controls in the client area as it is now, at the window's DPI.
    void place_controls();

    DetailsContent content_;
    WindowHandle window_;
    FontHandle font_;
    MenuHandle context_menu_;
    // Children: the window destroys them.
    HWND status_label_ = nullptr;
    HWND table_ = nullptr;
    std::array<HWND, 3> sentence_labels_{};
    std::optional<ChartWindow> share_chart_;  // made with the window, which destroys theirs
    std::optional<ChartWindow> trailing_chart_;
    UINT dpi_ = unscaled_dpi;
};

}  // namespace tovmira
