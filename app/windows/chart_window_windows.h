// ChartWindow: one of the details window's charts on Win32, a child window that lays its chart
// out afresh for its size and DPI whenever it paints; its window text is the chart's accessible
// name and the description is given to screen readers too. Ctrl+C copies the picture and its
// menu copies it or saves it as PNG.
//   ChartWindow chart(parent, rise_share_chart);  chart.show_report(report);
#pragma once

#include <string>

#include <windows.h>

#include "analysis/chart_picture.h"
#include "analysis/fund_report.h"
#include "app/windows/chart_painter_windows.h"
#include "app/windows/handles_windows.h"

namespace tovmira {

class ChartWindow {
  public:
    // Lays a report out for a size: rise_share_chart or trailing_share_chart.
    using Layout = ChartPicture (*)(const FundReport&, ChartSize);

    // A visible child of `parent`, empty until show_report; `parent` destroys it.
    ChartWindow(HWND parent, Layout layout);
    ChartWindow(const ChartWindow&) = delete;
    ChartWindow& operator=(const ChartWindow&) = delete;

    // Shows `report` in place of what was shown, and names and describes it.
    void show_report(const FundReport& report);
    // The text height of the chart in pixels, the message font's at the window's DPI.
    void set_font(const LOGFONTW& font);

    // The chart laid out for the window's present size, and painted into a bitmap.
    ChartPicture picture() const;
    ChartBitmap image() const;

    // Puts the picture on the clipboard (Ctrl+C and "复制图片"); false when it could not.
    bool copy_image() const;
    // Writes the picture to `path` as PNG; false, with nothing written, when that fails.
    bool save_image(const std::wstring& path) const;

    HWND handle() const { return window_; }
    const std::string& description() const { return description_; }
    HMENU context_menu() const { return context_menu_.get(); }

    static constexpr UINT copy_command = 40201;
    static constexpr UINT save_command = 40202;

  private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    void on_context_menu(LPARAM lparam);
    // "保存图片…": asks for a file, then saves there.
    void save_image_as() const;

    HWND window_ = nullptr;  // the parent destroys it
    Layout layout_;
    FundReport report_;
    LOGFONTW font_{};
    std::string description_;
    MenuHandle context_menu_;
};

}  // namespace tovmira
