/*
 * Checks the layout of the fatal error's text and that fatal_run_error ends the process with the
 * fatal exit code. Without a message box it writes to stderr, and with one installed it writes
 * through the box; a reservation too large to allocate also ends this way.
 */
#include "text/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/bytes.h"
#include "text/codepage.h"
#include "text/fatal_exit.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

TEST(FatalErrorText, LeavesOutCodeZeroAndEmptyMessage) {
    EXPECT_EQ(gbk_to_utf8(fatal_error_text(4, "数组成员引用下标必须大于等于1"_gbk)),
              "运行时出错!\r\n\r\n错误代码：4\r\n\r\n错误信息：数组成员引用下标必须大于等于1\r\n");
    EXPECT_EQ(gbk_to_utf8(fatal_error_text(0, "x")), "运行时出错!\r\n\r\n错误信息：x\r\n");
    EXPECT_EQ(gbk_to_utf8(fatal_error_text(-3, "")), "运行时出错!\r\n\r\n错误代码：-3\r\n\r\n");
    EXPECT_EQ(gbk_to_utf8(fatal_error_text(0, "")), "运行时出错!\r\n\r\n");
}

TEST(FatalRunErrorDeathTest, WritesToStandardErrorWithoutMessageBox) {
    EXPECT_EXIT(fatal_run_error(7, "boom"), ExitedWithFatalCode(),
                "^运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：boom\r\n$");
}

TEST(FatalRunErrorDeathTest, ShowsTheInstalledMessageBoxThenExits) {
    auto run = [] {
        // The box is installed inside the death-test child, so the parent process keeps no box and
        // later tests still see stderr output.
        set_message_box([](const Text& caption, const Text& text) {
            std::string shown = "box " + gbk_to_utf8(caption) + ": " + gbk_to_utf8(text);
            std::fputs(shown.c_str(), stderr);
        });
        fatal_run_error(1, "m");
    };
    EXPECT_EXIT(run(), ExitedWithFatalCode(), "^box 错误: 运行时出错!\r\n\r\n错误代码：1");
}

// A sanitizer may print a warning of its own before the message.
TEST(FatalRunErrorDeathTest, MemoryThatCannotBeHadNamesTheSize) {
    constexpr std::size_t absurd = std::size_t{1} << 60;
    // Text asks for one byte more than the reservation and ByteSet for exactly it, so the sizes in
    // the two messages differ by one.
    EXPECT_EXIT(Text().reserve(absurd), ExitedWithFatalCode(),
                "运行时出错!\r\n\r\n错误信息：分配 1152921504606846977 字节内存失败!\r\n$");
    EXPECT_EXIT(ByteSet().reserve(absurd), ExitedWithFatalCode(),
                "分配 1152921504606846976 字节内存失败!");
}

}  // namespace
}  // namespace tovmira
