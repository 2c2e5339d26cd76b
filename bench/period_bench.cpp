// Times the re-count on a change of period button over a 10,000-day history (the budget is
// 2 ms, so that the labels change as the button is clicked):
//   period_bench   RecountOnClick: the real main window on Qt's offscreen platform, after one
//                  query over the local fake fund service; each iteration clicks the other of two
//                  period buttons, which re-counts, writes the ten labels, their tooltips and
//                  accessible descriptions and the status, then lets the window repaint.
//                  RecountOnClickWithDetails: the same with the details window open, which
//                  follows each click (the budget is 20 ms for both windows).
//                  CountPeriod: the count alone over the same records.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>
#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "app/period_count.h"
#include "testing/fake_fund_service.h"
#include "testing/wired_qt_window.h"

namespace {

using tovmira::Period;

constexpr int kDays = 10000;
constexpr std::int32_t kQueryDay = 43945;  // 2020-04-24, the generated history's last day

// One query's window, kept for every benchmark of the run.
struct QueriedWindow {
    QueriedWindow()
        : service(tovmira::testing::generate_history(kDays, 3)),
          wired(service.sources(), [] { return kQueryDay; }) {
        window.show();
        window.set_control_text(tovmira::fund_code_edit_name, "000001");
        wired.program.query_clicked();
        std::printf("query: %s\n", window.findChild<QWidget*>(QString::fromUtf8("标签_状态"))
                                       ->property("text")
                                       .toString()
                                       .toStdString()
                                       .c_str());
    }
    QRadioButton* button(const char* name) {
        return qobject_cast<QRadioButton*>(window.control(name));
    }
    tovmira::testing::FakeFundService service;
    tovmira::WiredQtWindow wired;
    tovmira::QtMainWindow& window = wired.window;
};

QueriedWindow& queried() {
    static QueriedWindow instance;
    return instance;
}

// Each iteration is one click, alternating between 成立以来 (all 10,000 days) and the period given
// by the argument's button name index; with the details window open, it follows each click.
// Both windows repaint before the next click.
void click_periods(benchmark::State& state, bool with_details) {
    QueriedWindow& q = queried();
    if (with_details) {
        q.wired.program.details_requested();
        QApplication::processEvents();
    }
    const char* names[] = {"单选框1", "单选框2", "单选框3", "单选框4", "单选框5"};
    QRadioButton* period = q.button(names[state.range(0)]);
    QRadioButton* whole = q.button("单选框6");
    const std::size_t requests = q.service.request_count();
    bool flip = false;
    for (auto _ : state) {
        (flip ? whole : period)->click();
        // The details paint their charts now, not at the next event.
        if (with_details) q.wired.details.repaint();
        QApplication::processEvents();  // the repaint of the changed labels
        flip = !flip;
    }
    if (q.service.request_count() != requests) state.SkipWithError("a click made a request");
    whole->click();
    if (with_details) q.wired.details.hide();
}

void RecountOnClick(benchmark::State& state) {
    click_periods(state, false);
}
BENCHMARK(RecountOnClick)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same clicks with the details window open: both windows show the new period (the details'
// figures, table, sentences and both charts).
void RecountOnClickWithDetails(benchmark::State& state) {
    click_periods(state, true);
}
BENCHMARK(RecountOnClickWithDetails)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void CountPeriod(benchmark::State& state) {
    tovmira::DayRecords records;
    for (std::int32_t day = kQueryDay; static_cast<int>(records.size()) < kDays; --day)
        if (tovmira::weekday_of_day(day) != 1 && tovmira::weekday_of_day(day) != 7)
            records.push_back({.day = day,
                               .rise = day % 3 == 0,
                               .fall = day % 3 == 1,
                               .change = (day % 7) * 0.1 - 0.3});
    const auto period = static_cast<Period>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tovmira::count_period(records, period, kQueryDay));
}
BENCHMARK(CountPeriod)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
