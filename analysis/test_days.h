// Dates for the analysis tests: days since 1899-12-30 by the standard library's calendar,
// independent of the code under test.   std::int32_t monday = test_day("2020-04-20");
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace tovmira {

inline std::int32_t test_day(const char* date) {
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, d = 0;
    std::sscanf(date, "%d-%u-%u", &y, &m, &d);
    return static_cast<std::int32_t>(
        (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1899} / December / 30}).count());
}

}  // namespace tovmira
