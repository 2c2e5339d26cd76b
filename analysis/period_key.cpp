/*
 * Maps each Period to its short key by indexing a table kept in Period's order, and maps a key
 * back by linear search.
 */
#include "analysis/period_key.h"

namespace tovmira {
namespace {

// In the order of Period.
constexpr std::string_view keys[period_count] = {"6m", "1y", "2y", "3y", "5y", "all"};

}  // namespace

std::string_view period_key(Period period) {
    return keys[static_cast<int>(period)];
}

std::optional<Period> period_of_key(std::string_view key) {
    for (int p = 0; p < period_count; ++p)
        if (keys[p] == key) return static_cast<Period>(p);
    return std::nullopt;
}

}  // namespace tovmira
