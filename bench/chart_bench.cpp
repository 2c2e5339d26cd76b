// Times the details window's charts over a 10,000-day history (the budget is 16 ms, a frame, for
// laying out and painting both):
//   chart_bench   TrailingShares: the trailing shares of the whole history, one pass.
//                 LayOutCharts: both charts laid out, no painting.
//                 LayOutAndPaintCharts: both laid out and painted by QPainter into images of
//                 the size they have in the window (the argument is the width of the pair).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <cstdlib>

#include "analysis/fund_report.h"
#include "analysis/share_chart.h"
#include "analysis/trailing_chart.h"
#include "analysis/trailing_shares.h"
#include "app/chart_painter.h"
#include "bench/equity_history.h"

namespace {

using tovmira::Period;

constexpr int kDays = 10000;
constexpr std::int32_t kQueryDay = 43945;  // 2020-04-24

tovmira::History history() {
    return tovmira::bench::equity_history(kDays, kQueryDay);
}

const tovmira::FundReport& report() {
    static const tovmira::FundReport report =
        tovmira::fund_report(tovmira::Text("000001"), history(), Period::one_year, kQueryDay);
    return report;
}

void TrailingShares(benchmark::State& state) {
    const tovmira::History fund = history();
    for (auto _ : state) benchmark::DoNotOptimize(tovmira::trailing_shares(fund.records));
}
BENCHMARK(TrailingShares)->Unit(benchmark::kMillisecond);

// The window's proportions: the pair takes the width, the shares' chart two fifths of it.
tovmira::ChartSize share_size(int width) {
    return {.width = width * 2 / 5, .height = width * 2 / 5, .font_size = 13};
}
tovmira::ChartSize trailing_size(int width) {
    return {.width = width * 3 / 5, .height = width * 2 / 5, .font_size = 13};
}

void LayOutCharts(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tovmira::rise_share_chart(report(), share_size(width)));
        benchmark::DoNotOptimize(tovmira::trailing_share_chart(report(), trailing_size(width)));
    }
}
BENCHMARK(LayOutCharts)->Arg(960)->Unit(benchmark::kMillisecond);

void LayOutAndPaintCharts(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const QFont font = QApplication::font();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tovmira::chart_image(tovmira::rise_share_chart(report(), share_size(width)), font));
        benchmark::DoNotOptimize(tovmira::chart_image(
            tovmira::trailing_share_chart(report(), trailing_size(width)), font));
    }
}
BENCHMARK(LayOutAndPaintCharts)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace

// Painting text needs the application's fonts: an offscreen application unless told otherwise.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
