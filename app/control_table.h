// The main window's controls as one table, free of any window toolkit: kind, name, geometry (in
// pixels, relative to the window's client area) and initial text, in reading order.
//   for (const ControlRow& control : control_table) create(control.kind, control.name, ...);
#pragma once

#include <string_view>

namespace tovmira {

enum class ControlKind { label, edit_box, push_button, radio_button };

struct ControlRow {
    ControlKind kind;
    std::string_view name;  // UTF-8, as query_window.h names them
    int left, top, width, height;
    std::string_view text;  // UTF-8; empty for a control that starts empty
};

inline constexpr ControlRow control_table[] = {
    // Three full-width characters need more than 32 pixels in a 9-point font (36 in Windows'
    // message font): the label reaches to just short of 周一.
    {ControlKind::label, "标签2", 32, 48, 44, 24, "星期："},
    {ControlKind::label, "标签_周一", 80, 48, 32, 24, "周一"},
    {ControlKind::label, "标签_周一1", 128, 48, 32, 24, "周二"},
    {ControlKind::label, "标签_周一3", 184, 48, 32, 24, "周三"},
    {ControlKind::label, "标签_周一2", 240, 48, 32, 24, "周四"},
    {ControlKind::label, "标签_周一4", 296, 48, 32, 24, "周五"},
    {ControlKind::label, "标签1", 32, 88, 32, 24, "涨："},
    {ControlKind::label, "标签_1加", 64, 88, 48, 24, ""},
    {ControlKind::label, "标签_2加", 120, 88, 48, 24, ""},
    {ControlKind::label, "标签_3加", 176, 88, 48, 24, ""},
    {ControlKind::label, "标签_4加", 232, 88, 48, 24, ""},
    {ControlKind::label, "标签_5加", 288, 88, 48, 24, ""},
    {ControlKind::label, "标签3", 32, 128, 32, 24, "跌："},
    {ControlKind::label, "标签_1减", 64, 128, 48, 24, ""},
    {ControlKind::label, "标签_2减", 120, 128, 48, 24, ""},
    {ControlKind::label, "标签_3减", 176, 128, 48, 24, ""},
    {ControlKind::label, "标签_4减", 232, 128, 48, 24, ""},
    {ControlKind::label, "标签_5减", 288, 128, 48, 24, ""},
    {ControlKind::label, "标签_基金代码", 48, 176, 64, 24, "基金代码："},
    {ControlKind::edit_box, "编辑框_基金代码", 120, 176, 112, 24, ""},
    {ControlKind::push_button, "按钮_查询", 296, 176, 56, 24, "查询"},
    {ControlKind::radio_button, "单选框1", 16, 208, 48, 24, "6月"},
    {ControlKind::radio_button, "单选框2", 64, 208, 48, 24, "一年"},
    {ControlKind::radio_button, "单选框3", 110, 208, 48, 24, "两年"},
    {ControlKind::radio_button, "单选框4", 160, 208, 48, 24, "三年"},
    {ControlKind::radio_button, "单选框5", 207, 208, 48, 24, "五年"},
    {ControlKind::radio_button, "单选框6", 256, 208, 80, 24, "成立以来"},
    {ControlKind::label, "标签_状态", 16, 240, 380, 24, ""},
};

// The window's caption and its client area's place and size.
inline constexpr std::string_view window_caption = "Tovmira";
inline constexpr int window_left = 50, window_top = 50, window_width = 413, window_height = 297;

// The period button checked when the window opens (成立以来).
inline constexpr std::string_view selected_period_name = "单选框6";

// The labels of the result grid besides the ten results: the weekday row and the row headings.
// The grid's context menu offers the copy over these and the ten result labels.
inline constexpr std::string_view grid_heading_names[] = {
    "标签2", "标签_周一", "标签_周一1", "标签_周一3", "标签_周一2", "标签_周一4", "标签1", "标签3",
};

}  // namespace tovmira
