// Period: the span of a fund's history that the period buttons choose (6月 ... 成立以来), the
// first day each one counts back from a date, and the local date a query counts from.
//   std::int32_t first = period_first_day(Period::one_year, local_today());
#pragma once

#include <cstdint>

#include "text/types.h"

namespace tovmira {

// In the order of the buttons 单选框1 ... 单选框6.
enum class Period { six_months, one_year, two_years, three_years, five_years, since_inception };

inline constexpr int period_count = 6;

// The first day (days since 1899-12-30) that `period` counts when the query ran on `today`: the
// same calendar day that many months or years before, clamped to the end of a shorter month
// (31 August less 6 months is the last day of February). since_inception gives no_day, the
// lowest day of all.
std::int32_t period_first_day(Period period, std::int32_t today);

// How the status line names a period ("近6月", "近一年", GBK); empty for since_inception, which
// the status does not name.
const Text& period_name(Period period);

// The machine's local date as days since 1899-12-30.
std::int32_t local_today();

}  // namespace tovmira
