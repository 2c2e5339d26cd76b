// How the details write their figures (UTF-8, the same in every locale): "53.85%", "+0.04%",
// "47.20% ~ 60.37%", "--" for a figure that does not exist.   percent_text(53.846) == "53.85%"
#pragma once

#include <optional>
#include <string>

#include "analysis/intervals.h"

namespace tovmira {

// `value` with `decimals` decimals; never "-0.00".
std::string fixed_text(double value, int decimals);

// A share in percent with two decimals ("53.85%"); "--" for none.
std::string percent_text(std::optional<double> percent);

// A change in percent with two decimals and its sign ("+0.04%", "-1.20%", "0.00%"); "--" for none.
std::string signed_percent_text(std::optional<double> percent);

// An interval of shares or of changes ("47.20% ~ 60.37%", "-0.10% ~ +0.18%"); "--" for none.
std::string interval_text(std::optional<Interval> interval, bool signed_bounds);

// A p-value after its "p ": "= 0.52" with two decimals, three below 0.01, "< 0.001" below
// 0.001; more decimals where fewer would round it across 0.05, the line the sentences draw.
std::string p_value_text(double p);

}  // namespace tovmira
