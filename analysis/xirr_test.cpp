#include "analysis/xirr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace tovmira {
namespace {

// Days since 1899-12-30 by the standard library's calendar.
std::int32_t day(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return static_cast<std::int32_t>(
        (sys_days{year{y} / month{m} / d} - sys_days{year{1899} / December / 30}).count());
}

TEST(Xirr, SolvesKnownCashFlows) {
    struct Case {
        const char* name;
        std::vector<CashFlow> flows;
        double rate;
        double tolerance;
    } cases[] = {
        // The spreadsheet documentation's XIRR example, given there as 0.373362535 (by an
        // iteration that stops at 0.000001%).
        {"five flows",
         {{day(2008, 1, 1), -10000},
          {day(2008, 3, 1), 2750},
          {day(2008, 10, 30), 4250},
          {day(2009, 2, 15), 3250},
          {day(2009, 4, 1), 2750}},
         0.373362535,
         1e-8},
        // 100 that is 110 after 365 days, and 121 after 730: 10% a year.
        {"one year", {{0, -100}, {365, 110}}, 0.10, 1e-12},
        {"two years, out of order", {{730, 121}, {0, -100}}, 0.10, 1e-12},
        // Half lost in 182 days: 0.5^(365/182) - 1 a year.
        {"a loss", {{100, -100}, {282, 50}}, std::pow(0.5, 365.0 / 182) - 1, 1e-12},
    };
    for (const Case& c : cases) {
        const std::optional<double> rate = xirr(c.flows);
        ASSERT_TRUE(rate) << c.name;
        EXPECT_NEAR(*rate, c.rate, c.tolerance) << c.name;
    }
}

// For the weekly case, the rate r solves 100 (1+r)^(14/365) + 100 (1+r)^(7/365) = 205: put
// x = (1+r)^(7/365), then x^2 + x - 2.05 = 0 and x = (-1 + sqrt(1 + 8.2)) / 2.
TEST(Xirr, SolvesAWeeklyPlanThroughItsQuadratic) {
    const std::vector<CashFlow> flows = {{0, -100}, {7, -100}, {14, 205}};
    const double x = (-1 + std::sqrt(1 + 4 * 2.05)) / 2;
    EXPECT_NEAR(*xirr(flows), std::pow(x, 365.0 / 7) - 1, 1e-9);
}

TEST(Xirr, HasNoRateWithoutTimeOrWithoutBothSigns) {
    const std::vector<CashFlow> one_day = {{5, -100}, {5, 120}};
    const std::vector<CashFlow> only_paid_in = {{0, -100}, {10, -100}};
    const std::vector<CashFlow> only_paid_out = {{0, 100}, {10, 100}};
    const std::vector<CashFlow> none;
    EXPECT_FALSE(xirr(one_day));
    EXPECT_FALSE(xirr(only_paid_in));
    EXPECT_FALSE(xirr(only_paid_out));
    EXPECT_FALSE(xirr(none));
}

}  // namespace
}  // namespace tovmira
