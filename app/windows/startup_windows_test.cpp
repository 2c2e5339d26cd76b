// The Windows program's start: its floating-point state and the seams Program installs over the
// Win32 platform.
#include "app/windows/startup_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/program.h"
#include "app/windows/error_box_watch_windows_test.h"
#include "app/windows/main_window_windows.h"
#include "text/codepage.h"
#include "text/events.h"
#include "text/fatal.h"
#include "text/fatal_exit.h"

namespace tovmira {
namespace {

// After prepare_floating_point, dividing by zero must give NaN and infinity instead of trapping;
// the volatile operands keep the divisions from being folded at compile time, so they run under
// the state just set.
TEST(WindowsStartup, FloatingPointNeverTrapsAndRoundsToNearest) {
    prepare_floating_point();
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_TRUE(std::isinf(1.0 / zero));
    volatile double third = 1.0;
    // nearbyint follows the current rounding mode, and 2.5 becomes 2.0 only when ties go to even.
    EXPECT_EQ(std::nearbyint(2.5), 2.0);  // to nearest, ties to even
    EXPECT_EQ(third / 3.0 * 3.0, 1.0);
}

TEST(WindowsStartup, FatalErrorShowsTheBoxCaptionedErrorAndExitsWithMinusOne) {
    // EXPECT_EXIT runs the block in a child process. The box's closer is armed before
    // fatal_run_error, so the box is dismissed and the child can reach its exit.
    EXPECT_EXIT(
        {
            Win32Platform platform(shown_test_window());
            Program program(shown_test_window(), platform, HistorySources{});
            close_error_box_soon("运行时出错!\r\n\r\n错误代码：5\r\n\r\n错误信息：磁盘已满\r\n");
            fatal_run_error(5, utf8_to_gbk("磁盘已满"));
        },
        ExitedWithFatalCode(), "error box as expected");
}

TEST(WindowsStartup, TheProgramsSeamsPumpTheWindowWhileItLives) {
    int dispatched = 0;
    // The previous dispatcher is kept so it can be put back at the end for later tests.
    auto previous = set_event_dispatcher([&dispatched] { ++dispatched; });
    {
        Win32Platform platform(shown_test_window());
        Program program(shown_test_window(), platform, HistorySources{});
        // While Program lives, process_events reaches the window's pump, so the counter stays at
        // 0.
        process_events();  // the window's pump now, not the counter
        EXPECT_EQ(dispatched, 0);
    }
    // Program and platform are gone here, and the counting dispatcher is reached again: one call
    // gives 1.
    process_events();
    EXPECT_EQ(dispatched, 1);
    set_event_dispatcher(std::move(previous));
}

}  // namespace
}  // namespace tovmira
