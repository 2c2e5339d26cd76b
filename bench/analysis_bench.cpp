// Times the details over a 10,000-day history (the budget is 5 ms for the whole report):
//   analysis_bench   WholeReport: the details of a period and all three formats of the report, as
//                    the command line and a copy from the details window make them.
//                    WeekdayReport: the figures alone; ReportJson: the JSON alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "analysis/fund_report.h"
#include "analysis/report_json.h"
#include "analysis/report_text.h"
#include "analysis/weekday_report.h"
#include "history/day_record.h"
#include "text/types.h"

namespace {

using tovmira::Period;

constexpr int kDays = 10000;
constexpr std::int32_t kQueryDay = 43945;  // 2020-04-24

// 10,000 weekdays back from the query day, newest first as the pages of 20 give them, with
// daily changes of a typical equity fund (about 1.3% a day) at four decimals.
tovmira::History history() {
    tovmira::History history;
    history.outcome = tovmira::History::Outcome::counted;
    history.fund_name = "fund";
    std::mt19937 random(7);
    std::normal_distribution<double> change(0.03, 1.3);
    for (std::int32_t day = kQueryDay; static_cast<int>(history.records.size()) < kDays; --day)
        if (tovmira::weekday_of_day(day) != 1 && tovmira::weekday_of_day(day) != 7)
            history.records.push_back(
                tovmira::record_of_change(day, std::round(change(random) * 1e4) / 1e4));
    return history;
}

void WholeReport(benchmark::State& state) {
    const tovmira::History fund = history();
    const auto period = static_cast<Period>(state.range(0));
    for (auto _ : state) {
        const tovmira::FundReport report =
            tovmira::fund_report(tovmira::Text("000001"), fund, period, kQueryDay);
        benchmark::DoNotOptimize(tovmira::report_text(report));
        benchmark::DoNotOptimize(tovmira::report_tsv(report));
        benchmark::DoNotOptimize(tovmira::report_json(report));
    }
}
BENCHMARK(WholeReport)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

void WeekdayReport(benchmark::State& state) {
    const tovmira::History fund = history();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tovmira::weekday_report(fund.records, Period::since_inception, kQueryDay));
}
BENCHMARK(WeekdayReport)->Unit(benchmark::kMillisecond);

void ReportJson(benchmark::State& state) {
    const tovmira::FundReport report = tovmira::fund_report(tovmira::Text("000001"), history(),
                                                            Period::since_inception, kQueryDay);
    for (auto _ : state) benchmark::DoNotOptimize(tovmira::report_json(report));
}
BENCHMARK(ReportJson)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
