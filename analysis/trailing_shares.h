// The rise share of each weekday over the trailing trading days of a fund's whole history, one
// point per month end.   TrailingShares shares = trailing_shares(history.records);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "history/day_record.h"

namespace tovmira {

// The trading days each point looks back over: about a year.
inline constexpr std::int32_t trailing_window_days = 250;

// One point: the last trading day of a month and each weekday's rise share, in percent, over the
// window ending on that day; none for a weekday without a rise or a fall in the window.
struct TrailingPoint {
    std::int32_t day = 0;                             // days since 1899-12-30
    std::array<std::optional<double>, 5> rise_share;  // Monday ... Friday
};

struct TrailingShares {
    std::int32_t window_days = trailing_window_days;
    std::int32_t history_days = 0;      // the dated records of the history
    std::int32_t first_day = 0;         // the oldest dated record's day; 0 without any
    std::int32_t last_day = 0;          // the newest one's
    std::vector<TrailingPoint> points;  // oldest first; none when history_days < window_days
};

// The trailing shares of `records` (in any order; the sources give them newest or oldest first):
// each dated record is a trading day and counts on its weekday by the labels' rule (a weekend
// day fills its place in the window and counts on none). A point stands at the last trading day
// of every month from the first in which the window is full, and at the newest day for the
// month in progress. One pass over the records in day order.
TrailingShares trailing_shares(const DayRecords& records,
                               std::int32_t window_days = trailing_window_days);

}  // namespace tovmira
