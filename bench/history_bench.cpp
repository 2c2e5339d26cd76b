// Times reading and counting the one-file history of a 6,500-day fund against the JSON library's
// own parse of the same array into a document, and the reading of 200 pages of 20.
//   history_bench     31 rounds of each, back to back; medians and their ratio
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/weekday_tally.h"
#include "history/fund_pages.h"
#include "history/json_records.h"
#include "history/trend_file.h"
#include "testing/fake_fund_service.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the values by copy, so the caller's order is untouched. It picks index size/2: with 31
// rounds that is index 15, the middle one. The vector must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Work>
double time_of(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return milliseconds_since(start);
}

}  // namespace

int main() {
    constexpr int kDays = 6500;
    constexpr int kRounds = 31;
    tovmira::testing::FakeFundService service(tovmira::testing::generate_history(kDays, 3));
    const std::string script = service.trend_file_body("001938");
    // The offset of the value of Data_netWorthTrend in the script.
    const std::size_t array_at = tovmira::script_value_at(script, "Data_netWorthTrend");
    // The +1 keeps the ']' and leaves out the ';': with the array at 100 and "];" at 500, the end
    // is 501 and the substring is 401 bytes.
    const std::size_t array_end = script.find("];", array_at) + 1;
    const std::string array = script.substr(array_at, array_end - array_at);

    std::vector<double> library, ours, ratios;
    int counted = 0;
    std::size_t elements = 0;
    // Both timings run back to back in every round, so a slow spell of the machine falls on both,
    // and each round gives its own ratio.
    for (int round = 0; round < kRounds; ++round) {
        const double parse = time_of([&] {
            nlohmann::json document = nlohmann::json::parse(array);
            // The element count is kept so the parse is used and is printed as a check.
            elements = document.size();
        });
        const double read = time_of([&] {
            tovmira::TrendFile file = tovmira::read_trend_file_script(script);
            tovmira::WeekdayTally tally = tovmira::tally_records(file.records);
            // The sum of all ten rise and fall counts is printed, showing how many days were
            // tallied.
            counted = tally.mon_rise + tally.mon_fall + tally.tue_rise + tally.tue_fall +
                      tally.wed_rise + tally.wed_fall + tally.thu_rise + tally.thu_fall +
                      tally.fri_rise + tally.fri_fall;
        });
        library.push_back(parse);
        ours.push_back(read);
        ratios.push_back(read / parse);
    }
    // Shifting right by 10 turns bytes into whole KB.
    std::printf("one-file history of %d days: %zu KB script, %zu KB array, %zu elements\n", kDays,
                script.size() >> 10, array.size() >> 10, elements);
    std::printf("  JSON library's parse of the array into a document: median %.3f ms\n",
                median(library));
    std::printf(
        "  read_trend_file_script + tally_records of the whole script: median %.3f ms (%d days "
        "counted)\n",
        median(ours), counted);
    std::printf("  ratio: %.2f of the medians, %.2f by round\n", median(ours) / median(library),
                median(ratios));

    std::vector<std::string> pages;
    // (kDays + 19) / 20 rounds up to whole pages: 6,500 days give 325 pages.
    for (int page = 1; page <= (kDays + 19) / 20; ++page)
        pages.push_back(service.fund_page_body(page));
    std::vector<double> paging;
    for (int round = 0; round < kRounds; ++round) {
        paging.push_back(time_of([&] {
            tovmira::DayRecords records;
            for (const std::string& page : pages) {
                tovmira::FundPage read = tovmira::read_fund_page(page);
                records.insert(records.end(), read.records.begin(), read.records.end());
            }
            counted = static_cast<int>(records.size());
        }));
    }
    std::printf("%zu pages of 20: read in median %.3f ms (%d records)\n", pages.size(),
                median(paging), counted);
    // The exit code fails the run when the read-and-tally median passes 1.5 times the library's
    // parse median. For example, 3.0 ms against 1.8 ms is 1.67 and returns 1.
    return median(ours) / median(library) <= 1.5 ? 0 : 1;
}
