#include "app/weekday_tally.h"

#include "text/array.h"
#include "text/dates.h"
#include "text/find.h"
#include "text/gbk_literal.h"
#include "text/numbers.h"

namespace tovmira {
namespace {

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

void count_row(WeekdayTally& tally, TextView row) {
    // The first cell's text lies between the first "日期" and the next "</td>", as text_between
    // would cut it; it is read in place, since this runs for every row of the history.
    const Text& date_mark = "日期"_gbk;
    const int mark_at = find_text(row, date_mark);
    if (mark_at == -1) return;
    const int date_at = mark_at + static_cast<int>(date_mark.size());
    const int cell_end = find_text(row, "</td>", date_at);
    if (cell_end == -1) return;
    DateTime date = text_to_date(row.substr(static_cast<std::size_t>(date_at) - 1,
                                            static_cast<std::size_t>(cell_end - date_at)));
    // An unreadable date comes back as null_date, which falls on a Friday; such a row belongs to
    // no weekday at all.
    if (date == null_date) return;
    DayCounters day = counters_of(tally, weekday_of(date));
    if (day.rise == nullptr) return;
    // A row rises when "tor bold red" is in it and falls when "tor bold grn" is; one walk over
    // the places of their common start finds both. The walk steps on from the byte after each
    // place, which starts a character because the place starts with an ASCII letter.
    constexpr TextView kChangeClass = "tor bold ";
    bool rises = false;
    bool falls = false;
    for (int at = find_text(row, kChangeClass); at != -1;
         at = find_text(row, kChangeClass, at + 1)) {
        const TextView colour = row.substr(static_cast<std::size_t>(at) - 1 + kChangeClass.size());
        rises = rises || colour.starts_with("red");
        falls = falls || colour.starts_with("grn");
    }
    if (rises) ++*day.rise;
    if (falls) ++*day.fall;
}

WeekdayTally tally_rows(const TextArray& history_rows) {
    WeekdayTally tally;
    int count = array_count(history_rows);
    for (int i = 1; i <= count; ++i) count_row(tally, array_at(history_rows, i));
    return tally;
}

Text share_text(std::int32_t part, std::int32_t other) {
    if (part == 0 && other == 0) return Text("--");
    double total = static_cast<double>(part) + static_cast<double>(other);
    // Divide first, then scale: the two-decimal rounding of the result depends on that order.
    double share = static_cast<double>(part) / total;
    double percent = share * 100.0;
    Text text = number_to_text(round_to(percent, 2));
    text += "%";
    return text;
}

void write_shares(QueryWindow& window, const WeekdayTally& tally) {
    const std::int32_t rises[5] = {tally.mon_rise, tally.tue_rise, tally.wed_rise, tally.thu_rise,
                                   tally.fri_rise};
    const std::int32_t falls[5] = {tally.mon_fall, tally.tue_fall, tally.wed_fall, tally.thu_fall,
                                   tally.fri_fall};
    for (int day = 0; day < 5; ++day)
        window.set_control_text(result_label_names[day], share_text(rises[day], falls[day]));
    for (int day = 0; day < 5; ++day)
        window.set_control_text(result_label_names[5 + day], share_text(falls[day], rises[day]));
}

}  // namespace tovmira
