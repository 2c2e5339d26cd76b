// The program as every platform wires it, over a recording window and a recording platform:
// what the window reports reaches the query, the platform's seams are in place while the program
// lives, and a newer click or closing the window during a query ends that query at once.
#include "app/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/recording_window.h"
#include "text/codepage.h"
#include "text/events.h"
#include "text/fatal_exit.h"

namespace tovmira {
namespace {

using testing::FakeFundService;
using testing::generate_history;
using testing::PageFailure;

// A platform that counts the events it was asked to handle, runs `on_events` for them (as a
// user acting in the window would), and shows a fatal error by writing it to stderr.
class RecordingPlatform final : public Platform {
  public:
    void handle_events() override {
        ++events_handled;
        if (on_events) on_events();
    }
    void show_fatal_error(const Text& caption, const Text& text) override {
        const std::string shown = "box " + gbk_to_utf8(caption) + ": " + gbk_to_utf8(text);
        std::fputs(shown.c_str(), stderr);
    }

    int events_handled = 0;
    std::function<void()> on_events;
};

std::vector<std::string> labels_of(const RecordingWindow& window) {
    std::vector<std::string> shown;
    for (std::string_view name : result_label_names) shown.push_back(window.utf8(name));
    return shown;
}

constexpr std::int32_t history_end_day = 43945;  // 2020-04-24, generate_history's last day

struct WiredProgram {
    explicit WiredProgram(std::vector<testing::HistoryDay> history)
        : service(std::move(history)),
          program(window, platform, service.sources(), [] { return history_end_day; }) {}

    FakeFundService service;
    RecordingWindow window;
    RecordingPlatform platform;
    Program program;
};

TEST(Program, AClickInTheWindowRunsTheQueryAndAPeriodCountsAgain) {
    WiredProgram wired(generate_history(317, 7));
    wired.window.type_code("161725");
    wired.window.click();
    EXPECT_EQ(wired.window.utf8(status_label_name), "示例成长混合A：共 317 条净值记录");
    EXPECT_EQ(wired.service.request_targets(),
              std::vector<std::string>{"/pingzhongdata/161725.js"});
    const std::vector<std::string> whole = labels_of(wired.window);
    EXPECT_NE(whole, std::vector<std::string>(10, ""));

    // A period counts the kept history again; choosing it again changes nothing.
    wired.window.choose(Period::one_year);
    EXPECT_EQ(wired.program.period(), Period::one_year);
    EXPECT_TRUE(wired.window.utf8(status_label_name).starts_with("示例成长混合A：近一年 共 "));
    wired.window.writes.clear();
    wired.window.choose(Period::one_year);
    EXPECT_TRUE(wired.window.writes.empty());
    wired.window.choose(Period::since_inception);
    EXPECT_EQ(labels_of(wired.window), whole);
    EXPECT_EQ(wired.service.request_count(), 1u);
}

// A click made while the query's request waits (the platform handles the window's events then)
// starts the newer query at once; the older one writes nothing after it.
TEST(Program, ANewerClickDuringAWaitingRequestWins) {
    WiredProgram wired(generate_history(120, 4));
    wired.service.set_slow_delay(std::chrono::milliseconds(3000));
    wired.service.fail_request(1, PageFailure::slow);
    bool clicked = false;
    wired.platform.on_events = [&] {
        if (clicked || wired.service.request_count() != 1) return;
        clicked = true;
        wired.window.type_code("000002");
        wired.window.click();
    };
    wired.window.type_code("000001");
    const auto start = std::chrono::steady_clock::now();
    wired.window.click();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(wired.service.request_targets(),
              (std::vector<std::string>{"/pingzhongdata/000001.js", "/pingzhongdata/000002.js"}));
    EXPECT_EQ(wired.window.utf8(status_label_name), "示例成长混合A：共 120 条净值记录");
    EXPECT_EQ(wired.window.writes.back().first, status_label_name);
    EXPECT_FALSE(wired.program.busy());
}

// Closing the window while a request waits ends the query at once: it writes nothing more, and
// a click after it runs nothing.
TEST(Program, ClosingTheWindowDuringAWaitingRequestEndsTheQuery) {
    WiredProgram wired(generate_history(120, 4));
    wired.service.fail_request(1, PageFailure::stall);
    wired.platform.on_events = [&] {
        if (wired.service.request_count() == 1) wired.window.close();
    };
    const auto start = std::chrono::steady_clock::now();
    wired.window.click();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(wired.program.busy());
    EXPECT_EQ(wired.window.utf8(status_label_name), "正在读取净值历史");
    EXPECT_EQ(labels_of(wired.window), std::vector<std::string>(10, ""));
    wired.platform.on_events = nullptr;
    wired.window.click();
    EXPECT_EQ(wired.service.request_count(), 1u);
}

// While the program lives, process_events is the platform's and a fatal error shows in its box;
// afterwards both are what they were, and the window reports to nobody.
TEST(Program, InstallsThePlatformsSeamsWhileItLives) {
    int before = 0;
    auto previous = set_event_dispatcher([&before] { ++before; });
    {
        RecordingWindow window;
        RecordingPlatform platform;
        Program program(window, platform, HistorySources{});
        process_events();
        EXPECT_EQ(platform.events_handled, 1);
        EXPECT_EQ(before, 0);
        EXPECT_TRUE(window.reports());
        EXPECT_EXIT(fatal_run_error(5, utf8_to_gbk("磁盘已满")), ExitedWithFatalCode(),
                    "box 错误: 运行时出错!");
    }
    process_events();
    EXPECT_EQ(before, 1);
    set_event_dispatcher(std::move(previous));
}

TEST(Program, RunsAWholeQueryWithoutAWindowsEvents) {
    FakeFundService service(generate_history(60, 2));
    RecordingWindow window;
    ConsolePlatform platform;
    Program program(window, platform, service.sources());
    window.type_code("000001");
    window.click();
    EXPECT_EQ(window.utf8(status_label_name), "示例成长混合A：共 60 条净值记录");
    EXPECT_FALSE(program.busy());
}

}  // namespace
}  // namespace tovmira
