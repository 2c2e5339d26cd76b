// The dated days of one period of a history in day order, as the details use them: each with
// its weekday and its change.   std::vector<PeriodDay> days = period_days(records, span);
#pragma once

#include <cstdint>
#include <vector>

#include "app/period_count.h"
#include "history/day_record.h"

namespace tovmira {

struct PeriodDay {
    std::int32_t day = 0;  // days since 1899-12-30
    int weekday = -1;      // 0 Monday ... 4 Friday; -1 Saturday or Sunday
    double change = 0;     // percent; NaN when unknown
};

// The records `span` holds that have a readable date, sorted by day (the sources give them
// newest or oldest first). The fund's oldest record, the first of all `records`, has no change
// to go on: its change is taken as unknown whatever the source wrote for it.
std::vector<PeriodDay> period_days(const DayRecords& records, const PeriodSpan& span);

}  // namespace tovmira
