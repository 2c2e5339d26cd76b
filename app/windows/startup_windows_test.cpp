// No windows.h here: text/fatal.h's MessageBox would meet its macro.
#include "app/windows/startup_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/query.h"
#include "app/windows/error_box_watch_windows_test.h"
#include "text/codepage.h"
#include "text/events.h"
#include "text/fatal.h"
#include "text/fatal_exit.h"

namespace tovmira {
namespace {

// The query's window in these tests: no query runs, so it is never read or written.
class NoResults : public QueryWindow {
  public:
    Text control_text(std::string_view) const override { return {}; }
    void set_control_text(std::string_view, TextView) override {}
    void set_control_description(std::string_view, TextView) override {}
};

TEST(WindowsStartup, FloatingPointNeverTrapsAndRoundsToNearest) {
    prepare_floating_point();
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_TRUE(std::isinf(1.0 / zero));
    volatile double third = 1.0;
    EXPECT_EQ(std::nearbyint(2.5), 2.0);  // to nearest, ties to even
    EXPECT_EQ(third / 3.0 * 3.0, 1.0);
}

TEST(WindowsStartup, FatalErrorShowsTheBoxCaptionedErrorAndExitsWithMinusOne) {
    EXPECT_EXIT(
        {
            NoResults results;
            QueryRunner runner(results, HistorySources{});
            WindowSeams seams(shown_test_window(), runner);
            close_error_box_soon("运行时出错!\r\n\r\n错误代码：5\r\n\r\n错误信息：磁盘已满\r\n");
            fatal_run_error(5, utf8_to_gbk("磁盘已满"));
        },
        ExitedWithFatalCode(), "error box as expected");
}

TEST(WindowsStartup, SeamsDispatchEventsWhileTheyLive) {
    int dispatched = 0;
    auto previous = set_event_dispatcher([&dispatched] { ++dispatched; });
    {
        NoResults results;
        QueryRunner runner(results, HistorySources{});
        WindowSeams seams(shown_test_window(), runner);
        process_events();  // the window's pump now, not the counter
        EXPECT_EQ(dispatched, 0);
    }
    process_events();
    EXPECT_EQ(dispatched, 1);
    set_event_dispatcher(std::move(previous));
}

}  // namespace
}  // namespace tovmira
