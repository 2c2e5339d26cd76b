// QueryRunner: the query behind the 查询 button. It reads the fund's history from the first
// source that answers, tallies the days of the chosen period per weekday and writes the shares,
// their descriptions and a status line; it keeps the history to re-count it when the period
// changes; the latest click always wins.   QueryRunner runner(window, built_in_history_sources());
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/details_view.h"
#include "app/period.h"
#include "app/period_count.h"
#include "app/query_window.h"
#include "history/read_history.h"
#include "history/sources.h"
#include "text/types.h"

namespace tovmira {

class QueryRunner {
  public:
    // The date a query counts its period back from, as days since 1899-12-30.
    using DayClock = std::function<std::int32_t()>;

    // Queries go to `sources`; production passes built_in_history_sources() and the local date.
    QueryRunner(QueryWindow& window, HistorySources sources, DayClock today = local_today);

    // Runs one whole query for the code in the edit box. A click while a query runs (delivered
    // from inside it, while it handles events) starts the new query at once; the older one then
    // makes no further request and writes no label or status. Does nothing after close().
    void on_query_clicked();

    // The user chose `period` (成立以来 at start). After a query, its kept history is counted
    // again over the new period at once, with no request, and the labels, their descriptions and
    // the status are written again. While a query runs, that query counts with the period chosen
    // last when it ends.
    void on_period_chosen(Period period);
    Period period() const { return period_; }

    // The window is closing: every running query stops at its next event point, writing nothing,
    // and the kept history is let go.
    void close();

    // Whether a query is running.
    bool busy() const { return !running_.empty(); }

    // The last finished query over the period chosen now; nullopt before one has finished, and
    // while a newer one runs. It refers to the kept history: valid until the next query starts.
    std::optional<QueryResult> last_result() const;

  private:
    // The last finished query's history and the date it counted from, until the next query.
    struct KeptHistory {
        Text code;
        History history;
        std::int32_t query_day = 0;
    };

    // The stop check a query hands down to every read and request: it lets the window handle
    // its events through process_events and answers no once a newer query was started or the
    // window is closing. Without a window (no event dispatcher installed) it handles none.
    class QueryStop;

    void run_query(std::uint64_t id);
    void show_result(const KeptHistory& kept);
    bool may_continue(std::uint64_t id) const { return !closing_ && id == latest_; }
    void show_status(TextView text) { window_.set_control_text(status_label_name, text); }

    QueryWindow& window_;
    HistorySources sources_;
    DayClock today_;
    Period period_ = Period::since_inception;
    std::optional<KeptHistory> kept_;
    std::uint64_t latest_ = 0;            // id of the newest query started
    std::vector<std::uint64_t> running_;  // ids of the running queries, innermost last
    bool closing_ = false;
};

// The status line at the end of a query that read `history` and counted `count` of it:
// "共 N 条净值记录" with the fund's name before it, the period after the name unless it is
// 成立以来 ("近一年 共 243 条净值记录", "近6月 没有净值记录"), the failed pages after it; or what
// kept the query from counting, whatever the period.
Text final_status(const History& history, const PeriodCount& count);

}  // namespace tovmira
