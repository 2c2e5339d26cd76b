/*
 * Counts the rising and falling Monday-to-Friday days into a WeekdayTally and turns each weekday's
 * pair of counts into the two percentage texts of the result labels. counters_of takes the weekday
 * numbers 2 (Monday) to 6 (Friday) and maps them to the tally's fields; any other value counts
 * nowhere.
 */
#include "app/weekday_tally.h"

#include "text/numbers.h"

namespace tovmira {
namespace {

// Pointers into one tally's fields; both are null together for a weekend day.
struct DayCounters {
    std::int32_t* rise;
    std::int32_t* fall;
};

// The counters of weekday d (2 Monday ... 6 Friday); null for the weekend.
DayCounters counters_of(WeekdayTally& tally, int weekday) {
    switch (weekday) {
        case 2:
            return {&tally.mon_rise, &tally.mon_fall};
        case 3:
            return {&tally.tue_rise, &tally.tue_fall};
        case 4:
            return {&tally.wed_rise, &tally.wed_fall};
        case 5:
            return {&tally.thu_rise, &tally.thu_fall};
        case 6:
            return {&tally.fri_rise, &tally.fri_fall};
        default:
            return {nullptr, nullptr};
    }
}

}  // namespace

void count_record(WeekdayTally& tally, const DayRecord& record) {
    // A record with no readable date is skipped before its weekday is asked for.
    if (record.day == no_day) return;
    DayCounters day = counters_of(tally, weekday_of_day(record.day));
    if (day.rise == nullptr) return;
    // Not else-if: a record marked both rise and fall adds to both counters.
    if (record.rise) ++*day.rise;
    if (record.fall) ++*day.fall;
}

WeekdayTally tally_records(const DayRecords& records) {
    WeekdayTally tally;
    for (const DayRecord& record : records) count_record(tally, record);
    return tally;
}

Text share_text(std::int32_t part, std::int32_t other) {
    if (part == 0 && other == 0) return Text("--");
    double total = static_cast<double>(part) + static_cast<double>(other);
    // Divide first, then scale: the two-decimal rounding of the result depends on that order.
    double share = static_cast<double>(part) / total;
    // Example: 7 rises and 6 falls give 7 / 13 = 0.538461…, then 53.8461…, which rounds to 53.85.
    double percent = share * 100.0;
    Text text = number_to_text(round_to(percent, 2));
    text += "%";
    return text;
}

std::int32_t rises_of(const WeekdayTally& tally, int index) {
    const std::int32_t rises[5] = {tally.mon_rise, tally.tue_rise, tally.wed_rise, tally.thu_rise,
                                   tally.fri_rise};
    // `index` must be 0 to 4, since it indexes the five-element array directly.
    return rises[index];
}

std::int32_t falls_of(const WeekdayTally& tally, int index) {
    const std::int32_t falls[5] = {tally.mon_fall, tally.tue_fall, tally.wed_fall, tally.thu_fall,
                                   tally.fri_fall};
    return falls[index];
}

void write_shares(QueryWindow& window, const WeekdayTally& tally) {
    for (int day = 0; day < 5; ++day)
        window.set_control_text(result_label_names[day],
                                share_text(rises_of(tally, day), falls_of(tally, day)));
    // The fall row swaps the arguments, so each weekday's two shares add up to 100 up to rounding,
    // for example 53.85% and 46.15%.
    for (int day = 0; day < 5; ++day)
        window.set_control_text(result_label_names[5 + day],
                                share_text(falls_of(tally, day), rises_of(tally, day)));
}

}  // namespace tovmira
