#include "analysis/xirr.h"

#include <algorithm>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tovmira {

std::optional<double> xirr(std::span<const CashFlow> flows) {
    if (flows.empty()) return std::nullopt;
    const auto [earliest, latest] = std::ranges::minmax_element(flows, {}, &CashFlow::day);
    if (earliest->day == latest->day) return std::nullopt;
    const bool paid_in = std::ranges::any_of(flows, [](const CashFlow& f) { return f.amount < 0; });
    const bool paid_out =
        std::ranges::any_of(flows, [](const CashFlow& f) { return f.amount > 0; });
    if (!paid_in || !paid_out) return std::nullopt;

    // Solved for g = ln(1 + r), which spans every rate above -100% without a boundary: the
    // flows' present value is then a sum of exponentials in g.
    const std::int32_t first_day = earliest->day;
    const auto present_value = [&](double g) {
        double sum = 0;
        for (const CashFlow& flow : flows)
            sum += flow.amount * std::exp(-g * static_cast<double>(flow.day - first_day) / 365);
        return sum;
    };

    // Widen [-1, 1] (about -63% to +172% a year) until the value changes sign across it.
    double low = -1;
    double high = 1;
    double at_low = present_value(low);
    double at_high = present_value(high);
    for (int step = 0; step < 6 && !(at_low * at_high <= 0); ++step) {
        low *= 2;
        high *= 2;
        at_low = present_value(low);
        at_high = present_value(high);
    }
    if (!(at_low * at_high <= 0)) return std::nullopt;
    if (at_low == 0) return std::expm1(low);
    if (at_high == 0) return std::expm1(high);

    std::uintmax_t iterations = 200;
    const auto [lower, upper] = boost::math::tools::toms748_solve(
        present_value, low, high, at_low, at_high, boost::math::tools::eps_tolerance<double>(50),
        iterations);
    return std::expm1((lower + upper) / 2);
}

}  // namespace tovmira
