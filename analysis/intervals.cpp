#include "analysis/intervals.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace tovmira {

std::optional<Interval> wilson_interval(std::int64_t successes, std::int64_t trials) {
    if (trials <= 0) return std::nullopt;
    const double n = static_cast<double>(trials);
    const double share = static_cast<double>(successes) / n;
    const double z2 = z_95 * z_95;
    const double scale = 1 + z2 / n;
    const double centre = (share + z2 / (2 * n)) / scale;
    const double half = z_95 / scale * std::sqrt(share * (1 - share) / n + z2 / (4 * n * n));
    // With no success (or no failure) the bound is exactly 0 (or 1); the formula gets there only
    // up to rounding.
    return Interval{successes == 0 ? 0.0 : std::clamp(centre - half, 0.0, 1.0),
                    successes == trials ? 1.0 : std::clamp(centre + half, 0.0, 1.0)};
}

MeanEstimate mean_with_interval(std::span<const double> values) {
    MeanEstimate estimate;
    estimate.count = static_cast<std::int32_t>(values.size());
    if (values.empty()) return estimate;
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (double value : values) sum += value;
    const double mean = sum / n;
    estimate.mean = mean;
    if (values.size() < 2) return estimate;
    // Two passes: the squares are taken about the mean, which keeps a long history of small
    // changes from losing its spread to cancellation.
    double squares = 0;
    for (double value : values) squares += (value - mean) * (value - mean);
    const double standard_error = std::sqrt(squares / (n - 1) / n);
    const boost::math::students_t distribution(n - 1);
    const double t = boost::math::quantile(boost::math::complement(distribution, 0.025));
    estimate.interval = Interval{mean - t * standard_error, mean + t * standard_error};
    return estimate;
}

}  // namespace tovmira
