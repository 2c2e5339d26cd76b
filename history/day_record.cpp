#include "history/day_record.h"

#include <charconv>
#include <chrono>
#include <unordered_set>

namespace tovmira {
namespace {

// 0100-01-01 and 9999-12-31 as days since 1899-12-30.
constexpr std::int32_t first_day = -657434;
constexpr std::int32_t last_day = 2958465;
// 1970-01-01 as days since 1899-12-30.
constexpr double unix_epoch_day = 25569.0;
constexpr double milliseconds_per_day = 86400000.0;
constexpr double beijing_offset_milliseconds = 8 * 3600000.0;

}  // namespace

std::int32_t day_of_date(DateTime date) {
    if (date == null_date || !std::isfinite(date)) return no_day;
    // The whole part is the day and the fraction the time of day, also before 1899-12-30:
    // -1.25 is 1899-12-29 at 06:00.
    const double whole = std::trunc(date);
    if (whole < first_day || whole > last_day) return no_day;
    return static_cast<std::int32_t>(whole);
}

int weekday_of_day(std::int32_t day) {
    // Day 0, 1899-12-30, was a Saturday (7).
    const int from_saturday = static_cast<int>(((static_cast<std::int64_t>(day) % 7) + 7) % 7);
    return (from_saturday + 6) % 7 + 1;
}

DayRecord record_of_change(std::int32_t day, double change_percent) {
    DayRecord record{.day = day, .change = change_percent};
    // Rounded half away from zero at two decimals; only its sign matters.
    const double hundredths = std::round(change_percent * 100.0);
    record.rise = hundredths > 0;
    record.fall = hundredths < 0;
    return record;
}

std::int32_t day_of_beijing_milliseconds(double milliseconds) {
    if (!std::isfinite(milliseconds)) return no_day;
    const double day =
        std::floor((milliseconds + beijing_offset_milliseconds) / milliseconds_per_day) +
        unix_epoch_day;
    if (day < first_day || day > last_day) return no_day;
    return static_cast<std::int32_t>(day);
}

std::int32_t beijing_today() {
    using namespace std::chrono;
    return day_of_beijing_milliseconds(static_cast<double>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()));
}

std::optional<double> change_of_text(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (text.ends_with('%')) text.remove_suffix(1);
    // One sign at most: from_chars takes a '-' but no '+'.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return {};
    }
    if (text.empty()) return {};
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return {};
    return value;
}

namespace {

// Whether the dated records run strictly one way, up or down, so that no day can come twice.
bool strictly_ordered(const DayRecords& records) {
    int direction = 0;  // 1 up, -1 down, 0 not known yet
    std::int32_t last = no_day;
    for (const DayRecord& record : records) {
        if (record.day == no_day) continue;
        if (last != no_day) {
            const int step = record.day > last ? 1 : record.day < last ? -1 : 0;
            if (step == 0 || (direction != 0 && step != direction)) return false;
            direction = step;
        }
        last = record.day;
    }
    return true;
}

}  // namespace

void drop_repeated_days(DayRecords& records) {
    // The usual case, a source's days in order, needs no set.
    if (strictly_ordered(records)) return;
    std::unordered_set<std::int32_t> seen;
    seen.reserve(records.size());
    std::size_t kept = 0;
    for (const DayRecord& record : records) {
        if (record.day != no_day && !seen.insert(record.day).second) continue;
        records[kept++] = record;
    }
    records.resize(kept);
}

}  // namespace tovmira
