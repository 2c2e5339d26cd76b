// RecordingWindow: a QueryWindow for tests that keeps control texts and descriptions in maps,
// logs every write of each in order, and reports clicks, choices and closing as a user's would;
// count_independently: a history's counts by the calendar.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/query_window.h"
#include "testing/fake_fund_service.h"
#include "text/codepage.h"

namespace tovmira {

class RecordingWindow : public QueryWindow {
  public:
    void report_to(WindowEvents* events) override { events_ = events; }
    // Whether the window reports to anyone.
    bool reports() const { return events_ != nullptr; }
    // The user clicks 查询, chooses `period`, closes the window: reported as the window would.
    void click() {
        if (events_) events_->query_clicked();
    }
    void choose(Period period) {
        if (events_) events_->period_chosen(period);
    }
    void close() {
        if (events_) events_->window_closing();
    }

    Text control_text(std::string_view name) const override {
        auto found = texts_.find(std::string(name));
        return found == texts_.end() ? Text() : found->second;
    }
    void set_control_text(std::string_view name, TextView text) override {
        texts_[std::string(name)] = Text(text);
        writes.emplace_back(std::string(name), gbk_to_utf8(text));
    }
    void set_control_description(std::string_view name, TextView text) override {
        descriptions_[std::string(name)] = Text(text);
        description_writes.emplace_back(std::string(name), gbk_to_utf8(text));
    }
    // The named control's description as UTF-8.
    std::string description(std::string_view name) const {
        auto found = descriptions_.find(std::string(name));
        return found == descriptions_.end() ? std::string() : gbk_to_utf8(found->second);
    }
    // The named control's text as UTF-8.
    std::string utf8(std::string_view name) const { return gbk_to_utf8(control_text(name)); }
    void type_code(std::string_view utf8_code) {
        texts_[std::string(fund_code_edit_name)] = utf8_to_gbk(utf8_code);
    }

    // (control name, text in UTF-8) of every write, in order.
    std::vector<std::pair<std::string, std::string>> writes;
    // (control name, description in UTF-8) of every description set, in order.
    std::vector<std::pair<std::string, std::string>> description_writes;

  private:
    WindowEvents* events_ = nullptr;
    std::map<std::string, Text> texts_;
    std::map<std::string, Text> descriptions_;
};

// Rises, falls and unchanged days per weekday (0 Monday ... 4 Friday), counted with the standard
// calendar, and every dated day counted (weekends too).
struct ExpectedCounts {
    std::array<int, 5> rises{};
    std::array<int, 5> falls{};
    std::array<int, 5> unchanged{};
    int days = 0;
};

// The counts of `history`, of its days on or after `first` when given.
inline ExpectedCounts count_independently(
    const std::vector<testing::HistoryDay>& history,
    std::optional<std::chrono::year_month_day> first = std::nullopt) {
    using namespace std::chrono;
    ExpectedCounts counts;
    for (const testing::HistoryDay& day : history) {
        int y = 0;
        unsigned m = 0, d = 0;
        if (std::sscanf(day.date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) continue;
        year_month_day date{year{y}, month{m}, std::chrono::day{d}};
        if (!date.ok() || (first && date < *first)) continue;
        ++counts.days;
        unsigned weekday = std::chrono::weekday{sys_days{date}}.iso_encoding();  // 1 Monday
        if (weekday > 5) continue;
        if (day.change == testing::DayChange::rise) ++counts.rises[weekday - 1];
        if (day.change == testing::DayChange::fall) ++counts.falls[weekday - 1];
        if (day.change == testing::DayChange::unchanged) ++counts.unchanged[weekday - 1];
    }
    return counts;
}

// The percentage a share label shows, read back as a number ("33.33%" gives 33.33); -1 for "--".
inline double shown_percent(const std::string& label) {
    if (label == "--") return -1;
    return std::stod(label.substr(0, label.size() - 1));
}

}  // namespace tovmira
