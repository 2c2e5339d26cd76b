/*
 * Turns one weekday's counts into the text that a result label's tooltip and screen reader carry,
 * and writes it to all ten labels or clears it from them. Rises and falls come from the period's
 * tally; unchanged days and the mean change come from its per-weekday record.
 */
#include "app/weekday_description.h"

#include <cstdio>

#include "text/gbk_literal.h"
#include "text/numbers.h"

namespace tovmira {

const Text& weekday_name(int index) {
    switch (index) {
        case 0:
            return "周一"_gbk;
        case 1:
            return "周二"_gbk;
        case 2:
            return "周三"_gbk;
        case 3:
            return "周四"_gbk;
        // Any index other than 0 to 3 gives 周五.
        default:
            return "周五"_gbk;
    }
}

Text mean_change_text(double change_sum, std::int32_t known) {
    if (known == 0) return Text("--");
    // Rounded as the shares are, halves away from zero; a mean that rounds to zero has no sign.
    const double rounded = round_to(change_sum / known, 2);
    // Also catches a small negative mean such as -0.004, whose rounded -0.0 the %+ format would
    // print with a minus sign.
    if (rounded == 0) return Text("0.00%");
    char buffer[64];
    // Example: 32.1 / 800 = 0.040125 rounds to 0.04 and prints "+0.04%".
    std::snprintf(buffer, sizeof buffer, "%+.2f%%", rounded);
    return Text(buffer);
}

Text weekday_description(const PeriodCount& count, int index) {
    const WeekdayDays& days = count.weekdays[static_cast<std::size_t>(index)];
    Text text = weekday_name(index);
    text += "："_gbk;
    if (days.days == 0) {
        text += "没有可统计的交易日"_gbk;
        return text;
    }
    text += "涨 "_gbk;
    text += integer_to_text(rises_of(count.tally, index));
    text += " 天，跌 "_gbk;
    text += integer_to_text(falls_of(count.tally, index));
    text += " 天，平 "_gbk;
    text += integer_to_text(days.unchanged);
    text += " 天，平均涨跌 "_gbk;
    text += mean_change_text(days.change_sum, days.changes_known);
    return text;
}

void write_descriptions(QueryWindow& window, const PeriodCount& count) {
    for (int day = 0; day < 5; ++day) {
        const Text text = weekday_description(count, day);
        // A weekday's rise label (day) and fall label (5 + day) share one text.
        window.set_control_description(result_label_names[day], text);
        window.set_control_description(result_label_names[5 + day], text);
    }
}

void clear_descriptions(QueryWindow& window) {
    for (std::string_view label : result_label_names) window.set_control_description(label, {});
}

}  // namespace tovmira
