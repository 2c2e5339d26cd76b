/*
 * Tests the report command end to end against a fake fund service. The JSON report must agree with
 * the window's own query and with an independent count of the generated days. Each format must
 * write its expected opening, and each query outcome must give its exit code and status. Wrong
 * arguments must write one line to err, nothing to out, and make no request. run captures both
 * streams and the exit code, with today fixed at last_day.
 */
#include "analysis/report_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/query.h"
#include "testing/fake_fund_service.h"
#include "testing/recording_window.h"

namespace tovmira {
namespace {

using testing::FakeFundService;
using testing::PageFailure;
using testing::Source;

// The generated history's last day, 2020-04-24, as days since 1899-12-30.
const std::int32_t last_day = 43945;

// What one run of the command left: its exit code and everything written to each stream.
struct CommandRun {
    int exit_code = 0;
    std::string out;
    std::string err;
};

// Passing last_day as today makes period starts count back from the generated history's last day,
// the same clock window_query gives the runner.
CommandRun run(const FakeFundService& service, std::vector<std::string_view> arguments) {
    std::ostringstream out, err;
    CommandRun result;
    result.exit_code = run_report_command(arguments, service.sources(), last_day, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The window's query over the same service: its status and labels.
RecordingWindow window_query(const FakeFundService& service, std::string_view code, Period period) {
    // The period is chosen before the query is clicked so the click counts that period, with the
    // runner's clock fixed at last_day like the command's.
    RecordingWindow window;
    QueryRunner runner(window, service.sources(), [] { return last_day; });
    runner.on_period_chosen(period);
    window.type_code(code);
    runner.on_query_clicked();
    return window;
}

// One generated history through the fake service, read back from the JSON: the weekdays' counts
// against an independent count of the generated days, the status and labels against the window's.
TEST(ReportCommand, PrintsWhatTheWindowShowsAndTheWeekdaysCounts) {
    FakeFundService service(testing::generate_history(600, 5));
    service.set_listing_gone(true);  // today's world: the one-file history answers
    struct Case {
        const char* period;
        Period chosen;
        // first is the period's first day handed to count_independently: 2019-04-24 is one year
        // before last_day (2020-04-24), and nullopt counts the whole history.
        std::optional<std::chrono::year_month_day> first;
    } cases[] = {
        {"all", Period::since_inception, std::nullopt},
        {"1y", Period::one_year, std::chrono::year{2019} / 4 / 24},
    };
    for (const Case& c : cases) {
        const CommandRun result =
            run(service, {"--format", "json", "--period", c.period, "000001"});
        ASSERT_EQ(result.exit_code, exit_counted) << result.err;
        EXPECT_EQ(result.err, "");
        const nlohmann::json json = nlohmann::json::parse(result.out);
        // The window reads the same service, so its status and labels are compared with the
        // command's JSON for the same history and period.
        const RecordingWindow window = window_query(service, "000001", c.chosen);
        EXPECT_EQ(json["status"], window.utf8(status_label_name)) << c.period;
        for (int label = 0; label < 10; ++label)
            EXPECT_EQ(json["labels"][label], window.utf8(result_label_names[label])) << c.period;
        EXPECT_EQ(json["period"], c.period);

        const ExpectedCounts counts = count_independently(service.history(), c.first);
        for (int weekday = 0; weekday < 5; ++weekday) {
            const nlohmann::json& figures = json["weekdays"][weekday];
            // JSON weekdays run from 1 for Monday to 5 for Friday, one above the loop index.
            EXPECT_EQ(figures["weekday"], weekday + 1);
            EXPECT_EQ(figures["rises"], counts.rises[weekday]) << c.period << weekday;
            EXPECT_EQ(figures["falls"], counts.falls[weekday]) << c.period << weekday;
            EXPECT_EQ(figures["flat"], counts.unchanged[weekday]) << c.period << weekday;
            // Every trading day of a weekday is counted exactly once, as a rise, a fall or a flat
            // day.
            EXPECT_EQ(figures["days"],
                      counts.rises[weekday] + counts.falls[weekday] + counts.unchanged[weekday]);
            EXPECT_TRUE(figures["plan_return"].is_number());
        }
        EXPECT_TRUE(json["rise_fall_test"]["p"].is_number());
        EXPECT_TRUE(json["change_test"]["p"].is_number());
    }
}

TEST(ReportCommand, WritesEachFormat) {
    FakeFundService service(testing::generate_history(60, 2));
    service.set_listing_gone(true);
    const CommandRun text = run(service, {"000001"});
    EXPECT_EQ(text.exit_code, exit_counted);
    // rfind at position 0 checks only for a prefix: the text report must open with the code, two
    // spaces, the fund's name and its 60 records.
    EXPECT_EQ(text.out.rfind("000001  示例成长混合A：共 60 条净值记录\n", 0), 0u) << text.out;
    EXPECT_NE(text.out.find("每周定投："), std::string::npos);
    const CommandRun tsv = run(service, {"--format=tsv", "--period=6m", "000001"});
    EXPECT_EQ(tsv.exit_code, exit_counted);
    // The TSV output must start with its header row of column names.
    EXPECT_EQ(tsv.out.rfind("星期\t交易日\t", 0), 0u) << tsv.out;
}

TEST(ReportCommand, ExitsWithWhatTheQueryCameTo) {
    struct Case {
        const char* name;
        std::vector<testing::HistoryDay> history;
        bool money_fund;
        bool sources_fail;
        int exit_code;
        const char* status;
    } cases[] = {
        {"unknown code", {}, false, false, exit_nothing_to_count, "没有找到该基金的净值记录"},
        {"money fund", testing::generate_history(30), true, false, exit_nothing_to_count,
         "示例成长混合A：货币基金没有涨跌可统计"},
        {"every source 500", testing::generate_history(30), false, true, exit_query_failed,
         "查询失败：500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        FakeFundService service(c.history);
        // Every case answers from the one-file history; the failing case also makes the listing,
        // the trend file and the fund pages return a server error.
        service.set_listing_gone(true);
        service.set_money_fund(c.money_fund);
        if (c.sources_fail)
            for (Source source : {Source::listing, Source::trend_file, Source::fund_pages})
                service.fail_source(source, PageFailure::server_error);
        const CommandRun result = run(service, {"--format", "json", "999999"});
        EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
        const nlohmann::json json = nlohmann::json::parse(result.out);
        EXPECT_EQ(json["status"], c.status) << c.name;
        // Without a counted history the report has no details, so the JSON's weekdays is null.
        EXPECT_TRUE(json["weekdays"].is_null()) << c.name;
    }
}

TEST(ReportCommand, RefusesWrongArgumentsWithOneLine) {
    FakeFundService service(testing::generate_history(30));
    // In order: no arguments, an unknown period, an unknown format, an option with no value, two
    // codes, an unknown option and an empty code.
    const std::vector<std::vector<std::string_view>> wrong = {
        {},           {"--period", "1m", "000001"}, {"--format", "xml", "000001"},
        {"--period"}, {"000001", "000002"},         {"--verbose", "000001"},
        {""},
    };
    for (const auto& arguments : wrong) {
        const CommandRun result = run(service, arguments);
        EXPECT_EQ(result.exit_code, exit_usage) << result.err;
        EXPECT_EQ(result.out, "");
        ASSERT_FALSE(result.err.empty());
        // The only newline is the final character, so the message is exactly one line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    // Refused arguments never reach the service: the fake records no request across all seven
    // runs.
    EXPECT_EQ(service.request_count(), 0u);
}

}  // namespace
}  // namespace tovmira
