// The money-weighted annual return of dated cash flows (XIRR, actual/365 days).
//   std::optional<double> rate = xirr(flows);  // 0.0523 for 5.23% a year
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tovmira {

struct CashFlow {
    std::int32_t day = 0;  // days since 1899-12-30
    double amount = 0;     // paid in negative, paid out positive
};

// The annual rate r, as a fraction, at which the flows' value at their first day is zero:
// the sum of amount * (1 + r)^(-(day - first day) / 365) is 0. nullopt when every flow falls on
// one day, when the flows are not of both signs, or when no rate above -100% solves it.
std::optional<double> xirr(std::span<const CashFlow> flows);

}  // namespace tovmira
