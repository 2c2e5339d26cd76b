/*
 * Formats report figures as fixed-decimal text through std::to_chars, with -- for figures that are
 * absent or not finite.
 */
#include "analysis/report_numbers.h"

#include <charconv>
#include <cmath>

namespace tovmira {

std::string fixed_text(double value, int decimals) {
    char buffer[64];
    // to_chars ignores the locale, which the window toolkit may have set to the user's.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value too long for the 64-byte buffer also shows as --.
    if (error != std::errc()) return "--";
    std::string text(buffer, end);
    // -0.001 at two decimals gives -0.00. The sign is dropped only when the rest of the text is
    // zeros and the point.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string percent_text(std::optional<double> percent) {
    if (!percent || !std::isfinite(*percent)) return "--";
    return fixed_text(*percent, 2) + "%";
}

std::string signed_percent_text(std::optional<double> percent) {
    if (!percent || !std::isfinite(*percent)) return "--";
    const std::string number = fixed_text(*percent, 2);
    // Judged on the rounded text, so 0.004 becomes 0.00% without a plus.
    const bool positive = number != "0.00" && number.front() != '-';
    return (positive ? "+" : "") + number + "%";
}

std::string interval_text(std::optional<Interval> interval, bool signed_bounds) {
    if (!interval) return "--";
    const auto bound = [&](double value) {
        return signed_bounds ? signed_percent_text(value) : percent_text(value);
    };
    return bound(interval->low) + " ~ " + bound(interval->high);
}

std::string p_value_text(double p) {
    if (p < 0.001) return "< 0.001";
    const bool significant = p < 0.05;
    // Decimals are added until the rounded value falls on the same side of 0.05 as p: 0.0496 reads
    // 0.05, then 0.050, then 0.0496. Six decimals end the search regardless.
    for (int decimals = p < 0.01 ? 3 : 2;; ++decimals) {
        std::string text = fixed_text(p, decimals);
        double shown = 0;
        std::from_chars(text.data(), text.data() + text.size(), shown);
        if ((shown < 0.05) == significant || decimals == 6) return "= " + text;
    }
}

}  // namespace tovmira
