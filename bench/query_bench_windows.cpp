// Times whole queries of the Windows build (WinHttp) against the local fake fund service in
// today's world (the listing gone, the history in one file of 6,500 days), to set beside the
// other build's query_bench --today. Run by hand under Wine; not part of the tests.
//   query_bench_windows [ROUNDS]   the median with 25 ms added to every answer, then with none
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/query.h"
#include "testing/fake_fund_service.h"
#include "testing/recording_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Rounds {
    double median_ms = 0;
    double best_ms = 0;
    std::string status;
};

Rounds time_queries(tovmira::testing::FakeFundService& service, int rounds) {
    std::vector<double> times;
    std::string status;
    for (int round = 0; round < rounds; ++round) {
        tovmira::RecordingWindow window;
        window.type_code("000001");
        tovmira::QueryRunner runner(window, service.sources());
        const Clock::time_point start = Clock::now();
        runner.on_query_clicked();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        status = window.utf8(tovmira::status_label_name);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), status};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    tovmira::testing::FakeFundService service(tovmira::testing::generate_history(6500, 3));
    service.set_listing_gone(true);
    std::printf("today's world, 6,500 days, %d rounds:\n", rounds);
    for (int delay : {25, 0}) {
        service.set_answer_delay(std::chrono::milliseconds(delay));
        const std::size_t before = service.request_count();
        const Rounds result = time_queries(service, rounds);
        std::printf(
            "  %2d ms added to every answer: %zu requests a query, median %.1f ms, best "
            "%.1f ms; status: %s\n",
            delay, (service.request_count() - before) / rounds, result.median_ms, result.best_ms,
            result.status.c_str());
    }
    return 0;
}
