// The program's own wiring in one process: the Win32 window, its details window, the Win32
// platform and Program, as wWinMain puts them together, against the fake fund service on 127.0.0.1
// in today's world (the listing gone, the history in one file). The tests type a code and click
// 查询 through the window's messages and read what the controls show.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/windows/details_window_windows.h"
#include "app/windows/main_window_windows.h"
#include "app/windows/startup_windows.h"
#include "app/windows/wide_text_windows.h"
#include "testing/recording_window.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

using Clock = std::chrono::steady_clock;
using testing::FakeFundService;
using testing::generate_history;
using testing::PageFailure;

std::string shown(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return gbk_to_utf8(wide_to_gbk(text));  // every text shown here is in code page 936
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `action` once, `delay` from now, from the message loop of this thread (a thread timer:
// it fires while the window's queue is pumped, as a user's click would arrive).
class ActionLater {
  public:
    ActionLater(std::chrono::milliseconds delay, std::function<void()> action) {
        pending() = std::move(action);
        timer_ = SetTimer(nullptr, 0, static_cast<UINT>(delay.count()), &fire);
    }
    ~ActionLater() {
        KillTimer(nullptr, timer_);
        pending() = nullptr;
    }
    ActionLater(const ActionLater&) = delete;
    ActionLater& operator=(const ActionLater&) = delete;

  private:
    static std::function<void()>& pending() {
        static std::function<void()> action;
        return action;
    }
    static void CALLBACK fire(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        std::function<void()> action = std::exchange(pending(), nullptr);
        if (action) action();
    }
    UINT_PTR timer_ = 0;
};

// The program as wWinMain wires it, over the fake service, counting from the history's last day.
class WindowQuery : public ::testing::Test {
  protected:
    WindowQuery()
        : service(generate_history(317, 7)),
          program(window, platform, service.sources(), [] { return 43945; }) {  // 2020-04-24
        program.set_details(&details);
        service.set_listing_gone(true);
        window.show();
        process_pending_messages(window);
    }
    ~WindowQuery() override {
        process_pending_messages(window);
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    // Types `code` into the code box and clicks 查询, as a second process driving the window
    // would; returns once the click's query has ended.
    void type_and_click(const char* code) {
        SendMessageW(window.control(fund_code_edit_name), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(utf8_to_wide(code).c_str()));
        SendMessageW(window.control(query_button_name), BM_CLICK, 0, 0);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> texts;
        for (std::string_view name : result_label_names)
            texts.push_back(shown(window.control(name)));
        return texts;
    }
    std::string status() const { return shown(window.control(status_label_name)); }
    std::string details_status() const { return shown(details.status_label()); }

    // Presses Ctrl+`key` in `control`, through the message loop's own path.
    void press_with_control(HWND control, WPARAM key) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SetFocus(control);
        PostMessageW(control, WM_KEYDOWN, key, 1);
        PostMessageW(control, WM_KEYUP, key, 0xC0000001);
        process_pending_messages(window);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    FakeFundService service;
    Win32MainWindow window;
    DetailsWindow details{window.handle()};
    Win32Platform platform{window};
    Program program;
};

void expect_shares_of(const std::vector<std::string>& labels, const ExpectedCounts& counts) {
    ASSERT_EQ(labels.size(), 10u);
    for (int day = 0; day < 5; ++day) {
        const int rises = counts.rises[day], falls = counts.falls[day];
        ASSERT_GT(rises + falls, 0);
        EXPECT_NEAR(shown_percent(labels[day]), 100.0 * rises / (rises + falls), 0.005 + 1e-9)
            << labels[day];
        EXPECT_NEAR(shown_percent(labels[5 + day]), 100.0 * falls / (rises + falls), 0.005 + 1e-9)
            << labels[5 + day];
    }
}

TEST_F(WindowQuery, ClickShowsTheSharesAndTheFundsStatus) {
    const Clock::time_point start = Clock::now();
    type_and_click("161725");
    std::printf("the whole query of 317 days through the window: %.1f ms\n",
                seconds_since(start) * 1000);
    expect_shares_of(labels(), count_independently(service.history()));
    EXPECT_EQ(status(), "示例成长混合A：共 317 条净值记录");
    EXPECT_EQ(service.request_targets().back(), "/pingzhongdata/161725.js");

    // A period button counts the kept history again, without a request.
    const std::size_t requests = service.request_count();
    SendMessageW(window.control(period_button_names[1]), BM_CLICK, 0, 0);
    EXPECT_TRUE(status().starts_with("示例成长混合A：近一年 共 ")) << status();
    EXPECT_EQ(service.request_count(), requests);
}

// A request that waits on a silent server: a newer click, or closing the window, delivered by
// the pump of the query's stop check, ends it at once instead of at the request's time limit.
TEST_F(WindowQuery, NewerClickDuringAWaitEndsTheWaitingQuery) {
    // Request 1 is the file, which the query asks first.
    service.fail_request(1, PageFailure::stall);
    ActionLater click(std::chrono::milliseconds(300), [this] { type_and_click("000002"); });
    const Clock::time_point start = Clock::now();
    type_and_click("000001");
    EXPECT_LT(seconds_since(start), 5.0);
    const std::vector<std::string> targets = service.request_targets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "/pingzhongdata/000001.js");
    EXPECT_EQ(targets[1], "/pingzhongdata/000002.js");
    EXPECT_EQ(status(), "示例成长混合A：共 317 条净值记录");
    expect_shares_of(labels(), count_independently(service.history()));
    EXPECT_FALSE(program.busy());
}

// Pages of 20 that claim two billion records for a fund of 317: the query reads the 16 real pages
// and the empty one after them, and ends with the usual status.
TEST_F(WindowQuery, AWrongRecordCountEndsAtThePageThatListsNothing) {
    service.fail_source(testing::Source::trend_file, PageFailure::not_found);
    service.set_claimed_total_count(2'000'000'000);
    const Clock::time_point start = Clock::now();
    type_and_click("161725");
    std::printf("317 days under a claimed count of two billion: %zu pages asked, %.1f ms\n",
                service.request_count(testing::Source::fund_pages), seconds_since(start) * 1000);
    EXPECT_EQ(service.request_count(testing::Source::fund_pages), 17u);
    EXPECT_EQ(status(), "共 317 条净值记录");
    expect_shares_of(labels(), count_independently(service.history()));
}

// The top-level windows of this thread that are details windows owned by `owner`.
int details_windows_owned_by(HWND owner) {
    struct Count {
        HWND owner;
        int found;
    } count{owner, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* c = reinterpret_cast<Count*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) == L"TovmiraDetailsWindow" &&
                GetWindow(window, GW_OWNER) == c->owner)
                ++c->found;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.found;
}

TEST_F(WindowQuery, DetailsOpenThreeWaysAndFollowQueriesAndPeriods) {
    type_and_click("161725");
    ASSERT_EQ(status(), "示例成长混合A：共 317 条净值记录");
    // Closed, the details window is not kept up to date.
    EXPECT_FALSE(details.is_open());
    EXPECT_TRUE(details.content().rows.empty());

    // Ctrl+D, the grid's menu and a double click on the grid all open the one details window
    // with the query's result. Each starts from a closed window showing nothing.
    const std::pair<const char*, std::function<void()>> open_ways[] = {
        {"Ctrl+D", [this] { press_with_control(window.control(fund_code_edit_name), 'D'); }},
        {"menu",
         [this] {
             SendMessageW(window.handle(), WM_COMMAND, Win32MainWindow::details_command, 0);
         }},
        {"double click",
         [this] {
             PostMessageW(window.control("标签_2加"), WM_LBUTTONDBLCLK, MK_LBUTTON,
                          MAKELPARAM(5, 5));
             process_pending_messages(window);
         }},
    };
    for (const auto& [way, open] : open_ways) {
        SendMessageW(details.handle(), WM_CLOSE, 0, 0);
        details.show_report(FundReport{});
        ASSERT_FALSE(details.is_open()) << way;
        open();
        EXPECT_TRUE(details.is_open()) << way;
        EXPECT_TRUE(IsWindowVisible(details.handle())) << way;
        EXPECT_EQ(details_status(), status()) << way;
        EXPECT_EQ(details.content().rows.size(), 5u) << way;
    }
    EXPECT_EQ(details_windows_owned_by(window.handle()), 1);

    // Another period: both windows show it at once, and nobody asks the service.
    const std::size_t requests = service.request_count();
    SendMessageW(window.control(period_button_names[1]), BM_CLICK, 0, 0);
    EXPECT_TRUE(status().starts_with("示例成长混合A：近一年 共 ")) << status();
    EXPECT_EQ(details_status(), status());
    EXPECT_EQ(details.content().rows.size(), 5u);
    EXPECT_EQ(service.request_count(), requests);

    // A new query: the details follow once it has read the history; a code the service does not
    // know leaves no details, only its status.
    service.fail_source(testing::Source::trend_file, PageFailure::not_found);
    service.fail_source(testing::Source::fund_pages, PageFailure::not_found);
    type_and_click("999999");
    EXPECT_GT(service.request_count(), requests);
    EXPECT_EQ(details_status(), status());
    EXPECT_TRUE(details.content().rows.empty());
    EXPECT_EQ(details_windows_owned_by(window.handle()), 1);
}

TEST_F(WindowQuery, ClosingDuringAWaitEndsTheQueryAndTheWindow) {
    service.fail_source(testing::Source::trend_file, PageFailure::stall);
    ActionLater close(std::chrono::milliseconds(300),
                      [this] { SendMessageW(window.handle(), WM_CLOSE, 0, 0); });
    const Clock::time_point start = Clock::now();
    type_and_click("000001");
    EXPECT_LT(seconds_since(start), 5.0);
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_FALSE(program.busy());
    EXPECT_EQ(run_message_loop(window), 0);  // the quit request the close left
}

}  // namespace
}  // namespace tovmira
