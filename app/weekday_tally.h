// WeekdayTally: rising and falling trading days counted per weekday from the history's day
// records, and the ten shares written into the result labels ("33.33%", "--" for no days).
//   write_shares(window, tally_records(history.records));
#pragma once

#include <cstdint>

#include "app/query_window.h"
#include "history/day_record.h"
#include "text/types.h"

namespace tovmira {

struct WeekdayTally {
    std::int32_t mon_rise = 0;
    std::int32_t mon_fall = 0;
    std::int32_t tue_rise = 0;
    std::int32_t tue_fall = 0;
    std::int32_t wed_rise = 0;
    std::int32_t wed_fall = 0;
    std::int32_t thu_rise = 0;
    std::int32_t thu_fall = 0;
    std::int32_t fri_rise = 0;
    std::int32_t fri_fall = 0;
};

// Counts one day: a day from Monday to Friday adds 1 to its weekday's rise counter when it rose
// and to its fall counter when it fell (a listing row may do both). Weekend days and records
// without a readable date count nowhere.
void count_record(WeekdayTally& tally, const DayRecord& record);

// The tally of all records, in one pass.
WeekdayTally tally_records(const DayRecords& records);

// The rise and the fall counter of weekday `index` (0 Monday ... 4 Friday).
std::int32_t rises_of(const WeekdayTally& tally, int index);
std::int32_t falls_of(const WeekdayTally& tally, int index);

// `part` of `part + other` as a percentage with at most two decimals and "%" ('33.33%', '100%');
// "--" when both are 0, for a weekday that has no counted day.
Text share_text(std::int32_t part, std::int32_t other);

// Writes the ten shares into the result labels, rise row Monday to Friday then fall row, each
// label as soon as its text is computed.
void write_shares(QueryWindow& window, const WeekdayTally& tally);

}  // namespace tovmira
