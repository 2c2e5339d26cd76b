/*
 * Converts between day numbers counted from 1899-12-30 and std::chrono calendar dates by shifting
 * by the Unix epoch's day number, and builds the period helpers on that conversion.
 * period_first_day steps back whole calendar months and clamps an impossible date to its month's
 * end. period_name maps each period to its GBK label, and local_today reads the local calendar
 * date through the C library.
 */
#include "app/period.h"

#include <chrono>
#include <ctime>

#include "history/day_record.h"
#include "text/gbk_literal.h"

namespace tovmira {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// 1970-01-01 as days since 1899-12-30.
constexpr std::int32_t unix_epoch_day = 25569;

year_month_day date_of_day(std::int32_t day) {
    // Day 25569 becomes sys_days 0, which is 1970-01-01, and day 25570 becomes 1970-01-02.
    return year_month_day{sys_days{days{day - unix_epoch_day}}};
}

std::int32_t day_of(const year_month_day& date) {
    return static_cast<std::int32_t>(sys_days{date}.time_since_epoch().count()) + unix_epoch_day;
}

int months_of(Period period) {
    switch (period) {
        case Period::six_months:
            return 6;
        case Period::one_year:
            return 12;
        case Period::two_years:
            return 24;
        case Period::three_years:
            return 36;
        case Period::five_years:
            return 60;
        case Period::since_inception:
            break;
    }
    return 0;
}

}  // namespace

std::int32_t period_first_day(Period period, std::int32_t today) {
    const int months = months_of(period);
    if (months == 0) return no_day;
    // Month subtraction keeps the day of the month, so 2024-08-31 less 6 months gives 2024-02-31,
    // which is not a real date.
    year_month_day back = date_of_day(today) - std::chrono::months{months};
    // An impossible date moves to its month's last day, so 2024-02-31 becomes 2024-02-29.
    if (!back.ok())
        back = year_month_day{std::chrono::year_month_day_last{
            back.year(), std::chrono::month_day_last{back.month()}}};
    return day_of(back);
}

const Text& period_name(Period period) {
    switch (period) {
        case Period::six_months:
            return "近6月"_gbk;
        case Period::one_year:
            return "近一年"_gbk;
        case Period::two_years:
            return "近两年"_gbk;
        case Period::three_years:
            return "近三年"_gbk;
        case Period::five_years:
            return "近五年"_gbk;
        case Period::since_inception:
            break;
    }
    // A function-local static, so the returned reference stays valid after the call.
    static const Text none;
    return none;
}

std::int32_t local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);  // the Windows C runtime's thread-safe form (no localtime_r)
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return day_of(year_month_day{std::chrono::year{local.tm_year + 1900},
                                 std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                 std::chrono::day{static_cast<unsigned>(local.tm_mday)}});
}

}  // namespace tovmira
