/*
 * Computes each weekday's rise share over a sliding window of dated records. trailing_shares puts
 * the records in day order with dated_in_day_order, then walks them once. A WindowCount adds each
 * entering record and removes the one leaving, and a TrailingPoint is taken at each month's last
 * record once the window is full.
 */
#include "analysis/trailing_shares.h"

#include <algorithm>
#include <chrono>

#include "app/period_count.h"

namespace tovmira {
namespace {

// The month of a day (days since 1899-12-30) as year * 12 + month - 1.
std::int32_t month_of(std::int32_t day) {
    using namespace std::chrono;
    // The serial of 1970-01-01 in these days; subtracting it gives a sys_days count. Day 25569
    // gives 1970 * 12 + 0 = 23640.
    constexpr std::int32_t unix_epoch = 25569;  // 1970-01-01
    const year_month_day date{sys_days{days{day - unix_epoch}}};
    return static_cast<std::int32_t>(int{date.year()}) * 12 +
           static_cast<std::int32_t>(unsigned{date.month()}) - 1;
}

// The dated records in day order.
std::vector<const DayRecord*> dated_in_day_order(const DayRecords& records) {
    // Pointers into records: the result is valid only while records lives.
    std::vector<const DayRecord*> dated;
    dated.reserve(records.size());
    for (const DayRecord& record : records)
        if (record.day != no_day) dated.push_back(&record);
    const auto by_day = [](const DayRecord* a, const DayRecord* b) { return a->day < b->day; };
    // Ascending input is kept as is and newest-first input needs one reversal. Any other order is
    // stable-sorted.
    if (!std::ranges::is_sorted(dated, by_day)) {
        std::ranges::reverse(dated);  // newest first is the other order the sources give
        if (!std::ranges::is_sorted(dated, by_day)) std::ranges::stable_sort(dated, by_day);
    }
    return dated;
}

// The rises and falls of each weekday in the window, kept as days enter and leave it.
struct WindowCount {
    std::array<std::int32_t, 5> rises{};
    std::array<std::int32_t, 5> falls{};

    void add(const DayRecord& record, std::int32_t step) {
        const int weekday = counted_weekday(record);
        // A day without a counted weekday still fills a place in the window but adds to no
        // weekday.
        if (weekday < 0) return;
        const auto at = static_cast<std::size_t>(weekday);
        // A record marked both rise and fall counts in both.
        if (record.rise) rises[at] += step;
        if (record.fall) falls[at] += step;
    }

    TrailingPoint point(std::int32_t day) const {
        TrailingPoint point{.day = day, .rise_share = {}};
        for (std::size_t weekday = 0; weekday < 5; ++weekday) {
            // Summed in 64 bits before dividing; a weekday with no moves keeps an empty share.
            const std::int64_t moved = std::int64_t{rises[weekday]} + falls[weekday];
            if (moved > 0) point.rise_share[weekday] = 100.0 * rises[weekday] / moved;
        }
        return point;
    }
};

}  // namespace

TrailingShares trailing_shares(const DayRecords& records, std::int32_t window_days) {
    TrailingShares shares;
    // At least 1, so the window holds at least one record.
    shares.window_days = std::max<std::int32_t>(window_days, 1);
    const std::vector<const DayRecord*> dated = dated_in_day_order(records);
    shares.history_days = static_cast<std::int32_t>(dated.size());
    if (dated.empty()) return shares;
    shares.first_day = dated.front()->day;
    shares.last_day = dated.back()->day;

    const auto window = static_cast<std::size_t>(shares.window_days);
    WindowCount count;
    for (std::size_t i = 0; i < dated.size(); ++i) {
        count.add(*dated[i], +1);
        // Afterwards the window holds records i - window + 1 through i, and the leaving record is
        // removed by the same weekday rule that added it.
        if (i >= window) count.add(*dated[i - window], -1);
        const bool month_ends =
            i + 1 == dated.size() || month_of(dated[i + 1]->day) != month_of(dated[i]->day);
        // With a window of 250 the first point can come at i = 249. A point stands where the next
        // record is in another month, or at the newest record, which closes the month in progress.
        if (i + 1 >= window && month_ends) shares.points.push_back(count.point(dated[i]->day));
    }
    return shares;
}

}  // namespace tovmira
