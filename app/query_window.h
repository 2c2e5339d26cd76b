// QueryWindow: the main window as the program sees it, free of any window toolkit. A view: the
// query reads and writes control texts and descriptions by the controls' names, and the window
// reports what the user does (WindowEvents) to whoever the program puts there.
//   window.set_control_text(status_label_name, "共 3 条净值记录"_gbk);
#pragma once

#include <string_view>

#include "app/period.h"
#include "text/types.h"

namespace tovmira {

// Control names as the window carries them (UTF-8 source text, also the Qt object names).
inline constexpr std::string_view fund_code_edit_name = "编辑框_基金代码";
inline constexpr std::string_view query_button_name = "按钮_查询";
inline constexpr std::string_view status_label_name = "标签_状态";

// The ten result labels: the rise row Monday to Friday, then the fall row Monday to Friday. This
// is the order in which a query clears them and writes them.
inline constexpr std::string_view result_label_names[10] = {
    "标签_1加", "标签_2加", "标签_3加", "标签_4加", "标签_5加",
    "标签_1减", "标签_2减", "标签_3减", "标签_4减", "标签_5减",
};

// The period buttons, in the order of Period (6月, 一年, 两年, 三年, 五年, 成立以来).
inline constexpr std::string_view period_button_names[6] = {
    "单选框1", "单选框2", "单选框3", "单选框4", "单选框5", "单选框6",
};

// What the user does in the window, as the window reports it.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    // 查询 was clicked, or Enter pressed in the code box.
    virtual void query_clicked() = 0;
    // A period button was chosen (perhaps the one already chosen: that changes nothing).
    virtual void period_chosen(Period period) = 0;
    // The user closes the window.
    virtual void window_closing() = 0;
    // The user asks for the details: a double click on the grid, its menu's 详细分析… or Ctrl+D.
    virtual void details_requested() = 0;
};

class QueryWindow {
  public:
    virtual ~QueryWindow() = default;
    // What the user does from now on goes to `events`; null: to nobody.
    virtual void report_to(WindowEvents* events) = 0;
    // A new GBK text holding the named control's current text; empty for an empty or unknown one.
    virtual Text control_text(std::string_view name) const = 0;
    // The named control shows `text` (GBK) from now on; an unknown name changes nothing.
    virtual void set_control_text(std::string_view name, TextView text) = 0;
    // The named control carries `text` (GBK) as its tooltip and as the description a screen
    // reader reads; empty removes both. An unknown name changes nothing.
    virtual void set_control_description(std::string_view name, TextView text) = 0;
};

}  // namespace tovmira
