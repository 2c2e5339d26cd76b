// FundReport: everything the details show for one query and period, the main window's status and
// labels included, as UTF-8.   FundReport report = fund_report(code, history, period, query_day);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/trailing_shares.h"
#include "analysis/weekday_report.h"
#include "app/details_view.h"
#include "app/period.h"
#include "history/read_history.h"
#include "text/types.h"

namespace tovmira {

struct FundReport {
    std::string code;  // as typed
    std::string name;  // the fund's name where the source gave one, else empty
    Period period = Period::since_inception;
    std::string status;                    // the main window's status line for this period
    std::array<std::string, 10> labels;    // the ten shares: rises Monday to Friday, then falls
    std::optional<WeekdayReport> details;  // none unless the history was counted
    // The period's first day (days since 1899-12-30); no_day for since_inception.
    std::int32_t period_first_day = no_day;
    // Each weekday's rise share over the trailing trading days of the whole kept history; none
    // unless the history was counted.
    std::optional<TrailingShares> trailing;
};

// The report of `history`, read for `fund_code` (GBK, as typed), over `period` for a query that
// ran on `query_day`. A money-market fund, a code without history and a failed query have no
// details, and the status and labels the main window shows for them.
FundReport fund_report(TextView fund_code, const History& history, Period period,
                       std::int32_t query_day);

// The report the details window shows for the program's last result; without one, a report of
// no details whose status is the main window's `status` (GBK) and whose labels are all "--".
FundReport details_report(const std::optional<QueryResult>& result, TextView status);

}  // namespace tovmira
