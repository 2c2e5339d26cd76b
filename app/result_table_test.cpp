/*
 * Checks the table built from a recording window: the order of cells and rows, and that empty
 * labels and line breaks keep the table's shape.
 */
#include "app/result_table.h"

#include <gtest/gtest.h>

#include "testing/recording_window.h"

namespace tovmira {
namespace {

TEST(ResultTable, HeaderRiseRowFallRowThenStatus) {
    RecordingWindow window;
    // The five rise values run Monday to Friday, then the five fall values, the order of
    // result_label_names.
    const char* shown[10] = {"53.85%", "--", "50%", "0%",   "100%",
                             "46.15%", "--", "50%", "100%", "0%"};
    for (int i = 0; i < 10; ++i)
        window.set_control_text(result_label_names[i], utf8_to_gbk(shown[i]));
    window.set_control_text(status_label_name,
                            utf8_to_gbk("示例成长混合A：近一年 共 243 条净值记录"));
    EXPECT_EQ(gbk_to_utf8(result_table_text(window)),
              "\t周一\t周二\t周三\t周四\t周五\n"
              "涨\t53.85%\t--\t50%\t0%\t100%\n"
              "跌\t46.15%\t--\t50%\t100%\t0%\n"
              "示例成长混合A：近一年 共 243 条净值记录\n");
}

TEST(ResultTable, EmptyLabelsStayCellsAndBreaksInAStatusBecomeSpaces) {
    RecordingWindow window;
    // A failure text comes from a server and may carry anything.
    window.set_control_text(status_label_name, utf8_to_gbk("查询失败：bad\tline\r\nend"));
    // Unset labels read as empty, so each row still has its five tabs; the tab and each character
    // of "\r\n" become a space, which gives the double space.
    EXPECT_EQ(gbk_to_utf8(result_table_text(window)),
              "\t周一\t周二\t周三\t周四\t周五\n"
              "涨\t\t\t\t\t\n"
              "跌\t\t\t\t\t\n"
              "查询失败：bad line  end\n");
}

}  // namespace
}  // namespace tovmira
