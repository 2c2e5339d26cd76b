// The 95% intervals of the details: the Wilson score interval of a share and the Student-t
// interval of a mean.   std::optional<Interval> share = wilson_interval(rises, rises + falls);
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tovmira {

struct Interval {
    double low = 0;
    double high = 0;
};

// The normal quantile of a two-sided 95% interval.
inline constexpr double z_95 = 1.959964;

// The Wilson score interval (z = z_95, no continuity correction) of the share of `successes` in
// `trials`, as fractions within [0, 1]; nullopt when `trials` is 0.
std::optional<Interval> wilson_interval(std::int64_t successes, std::int64_t trials);

// The mean of some values with its two-sided 95% Student-t interval from their sample standard
// deviation: no mean for no values, no interval for fewer than two.
struct MeanEstimate {
    std::int32_t count = 0;
    std::optional<double> mean;
    std::optional<Interval> interval;
};
MeanEstimate mean_with_interval(std::span<const double> values);

}  // namespace tovmira
