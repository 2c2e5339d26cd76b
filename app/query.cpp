/*
 * Runs one fund query against a window. on_query_clicked gives each click a fresh id from latest_
 * and pushes it on running_. run_query clears the window, then reads the history with a progress
 * object that writes the status line and a stop check bound to that id, and finally keeps the
 * history and shows it through show_result. A click or close() that arrives while the read handles
 * events either bumps latest_ or sets closing_, so the older read's stop check answers no and that
 * read returns without writing. on_period_chosen re-counts the kept history only when no query
 * runs.
 */
#include "app/query.h"

#include <utility>

#include "app/weekday_description.h"
#include "app/weekday_tally.h"
#include "text/events.h"
#include "text/gbk_literal.h"
#include "text/numbers.h"

namespace tovmira {
namespace {

// Builds the progress line for page `page` of `page_count`; for example, page 2 of 5 gives 正在读取第
// 2/5 页.
Text paging_status(int page, int page_count) {
    Text text = "正在读取第 "_gbk;
    text += integer_to_text(page);
    text += "/";
    text += integer_to_text(page_count);
    text += " 页"_gbk;
    return text;
}

// "name：" before a status when the source named the fund.
Text named(const Text& fund_name, TextView status) {
    Text text;
    // With an empty fund name the status stands alone, with no name and no colon in front of it.
    if (!fund_name.empty()) {
        text = fund_name;
        text += "："_gbk;
    }
    text += status;
    return text;
}

// Shows a read's progress in the status line.
class QueryProgress final : public HistoryProgress {
  public:
    explicit QueryProgress(QueryWindow& window) : window_(window) {}

    void reading_history_file() override {
        window_.set_control_text(status_label_name, "正在读取净值历史"_gbk);
    }
    void reading_page(int page, int page_count) override {
        window_.set_control_text(status_label_name, paging_status(page, page_count));
    }

  private:
    QueryWindow& window_;
};

}  // namespace

class QueryRunner::QueryStop final : public StopCheck {
  public:
    QueryStop(const QueryRunner& runner, std::uint64_t id) : runner_(runner), id_(id) {}

    void handle_events() override { process_events(); }
    // Asks the runner afresh on each call, so a newer click or a close() made during the previous
    // handle_events is seen at the very next check.
    bool may_go_on() override { return runner_.may_continue(id_); }

  private:
    const QueryRunner& runner_;
    std::uint64_t id_;
};

Text final_status(const History& history, const PeriodCount& count) {
    switch (history.outcome) {
        case History::Outcome::counted: {
            Text text;
            if (count.period != Period::since_inception) {
                text = period_name(count.period);
                text += " ";
            }
            // Zero records over a chosen period reads 没有净值记录, while since_inception still prints 共
            // 0 条净值记录.
            if (count.records == 0 && count.period != Period::since_inception) {
                text += "没有净值记录"_gbk;
            } else {
                text += "共 "_gbk;
                text += integer_to_text(count.records);
                text += " 条净值记录"_gbk;
            }
            if (history.failed_pages > 0) {
                text += "，"_gbk;
                text += integer_to_text(history.failed_pages);
                text += " 页读取失败"_gbk;
            }
            return named(history.fund_name, text);
        }
        case History::Outcome::not_found:
            return "没有找到该基金的净值记录"_gbk;
        case History::Outcome::money_fund:
            return named(history.fund_name, "货币基金没有涨跌可统计"_gbk);
        // Both outcomes fall through to the 查询失败 line, followed by the history's failure text.
        case History::Outcome::failed:
        case History::Outcome::stopped:
            break;
    }
    Text text = "查询失败："_gbk;
    text += history.failure;
    return text;
}

QueryRunner::QueryRunner(QueryWindow& window, HistorySources sources, DayClock today)
    : window_(window), sources_(std::move(sources)), today_(std::move(today)) {}

void QueryRunner::on_query_clicked() {
    // After close() no click starts anything, so the closing window gets no further requests or
    // writes.
    if (closing_) return;
    std::uint64_t id = ++latest_;
    running_.push_back(id);
    run_query(id);
    // Clicks nest: a newer click runs inside an older query's handle_events and returns first. The
    // innermost id is therefore always last, and pop_back removes exactly the id pushed above.
    running_.pop_back();
}

void QueryRunner::on_period_chosen(Period period) {
    // The period is stored even while a query runs or after close, so a running query counts with
    // the last choice once its read ends. Only an idle, open runner with a kept history writes at
    // once.
    period_ = period;
    if (kept_ && !closing_ && running_.empty()) show_result(*kept_);
}

void QueryRunner::close() {
    closing_ = true;
    kept_.reset();
}

void QueryRunner::run_query(std::uint64_t id) {
    // Everything is cleared before the first request, and kept_ is dropped first, so a period
    // chosen during the read finds no stale history to show.
    kept_.reset();
    for (std::string_view label : result_label_names) window_.set_control_text(label, {});
    clear_descriptions(window_);
    show_status({});
    Text fund_code = window_.control_text(fund_code_edit_name);

    // Every request and every cut of a page lets the window handle its events, and so may start
    // a newer query, choose another period or close the window: the read asks this query's stop
    // check after each of them whether it may go on, and the period is read only once the
    // history is whole.
    QueryProgress progress(window_);
    QueryStop stop(*this, id);
    History history = read_history(sources_, fund_code, progress, stop);
    // A read that ends normally may still be outdated: this check catches a newer click or a close
    // made at its last event point.
    if (history.outcome == History::Outcome::stopped || !may_continue(id)) return;

    // today_ is read once and stored here, so every later re-count of this history counts back
    // from the same day.
    kept_ = KeptHistory{std::move(fund_code), std::move(history), today_()};
    show_result(*kept_);
}

std::optional<QueryResult> QueryRunner::last_result() const {
    if (!kept_ || busy()) return std::nullopt;
    return QueryResult{.code = kept_->code,
                       .history = kept_->history,
                       .period = period_,
                       .query_day = kept_->query_day};
}

void QueryRunner::show_result(const KeptHistory& kept) {
    if (kept.history.outcome == History::Outcome::counted) {
        PeriodCount count = count_period(kept.history.records, period_, kept.query_day);
        write_shares(window_, count.tally);
        write_descriptions(window_, count);
        show_status(final_status(kept.history, count));
    } else {
        // A history that was not counted shows the empty tally and no descriptions. Its status
        // does not depend on the period, so a later period choice rewrites the same text.
        write_shares(window_, WeekdayTally{});
        clear_descriptions(window_);
        PeriodCount nothing;
        nothing.period = period_;
        show_status(final_status(kept.history, nothing));
    }
}

}  // namespace tovmira
