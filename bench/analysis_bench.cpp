// Times the details over a 10,000-day history (the budget is 5 ms for the whole report):
//   analysis_bench   WholeReport: the details of a period and all three formats of the report, as
//                    the command line and a copy from the details window make them.
//                    WeekdayReport: the figures alone; ReportJson: the JSON alone.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/fund_report.h"
#include "analysis/report_json.h"
#include "analysis/report_text.h"
#include "analysis/weekday_report.h"
#include "bench/equity_history.h"
#include "text/types.h"

namespace {

using tovmira::Period;

constexpr int kDays = 10000;
constexpr std::int32_t kQueryDay = 43945;  // 2020-04-24

tovmira::History history() {
    return tovmira::bench::equity_history(kDays, kQueryDay);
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
