// DetailsView: the details window as the program sees it, free of any window toolkit, and the
// query result it shows.   program.set_details(&details_window);  // then Ctrl+D opens it
#pragma once

#include <cstdint>
#include <optional>

#include "app/period.h"
#include "history/read_history.h"
#include "text/types.h"

namespace tovmira {

// The last finished query as the details count it: the code it ran for (GBK, as typed), the
// history it read, the period chosen now and the day the query counted its periods from.
struct QueryResult {
    TextView code;
    const History& history;
    Period period = Period::since_inception;
    std::int32_t query_day = 0;
};

class DetailsView {
  public:
    virtual ~DetailsView() = default;
    // Shows the details of `result`; without one (no query has finished yet), the main window's
    // status line `status` (GBK) alone.
    virtual void show_result(const std::optional<QueryResult>& result, TextView status) = 0;
    // Shows the window, above the main window, and gives it the focus.
    virtual void open() = 0;
    // Whether the window is showing: a closed one is not kept up to date.
    virtual bool is_open() const = 0;
};

}  // namespace tovmira
