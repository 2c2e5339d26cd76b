// The command line tovmira-report: reads its arguments, runs the main window's query for the code
// and prints the report.   return run_report_command(arguments, sources, local_today(), out, err);
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/period.h"
#include "history/sources.h"

namespace tovmira {

// The exit codes: counted; the service has no history to count (an unknown code, a money-market
// fund); the query failed; the arguments were wrong.
inline constexpr int exit_counted = 0;
inline constexpr int exit_nothing_to_count = 1;
inline constexpr int exit_query_failed = 2;
inline constexpr int exit_usage = 64;

enum class ReportFormat { text, tsv, json };

struct ReportCommand {
    Period period = Period::since_inception;
    ReportFormat format = ReportFormat::text;
    std::string code;  // UTF-8, as given
};

// "[--period 6m|1y|2y|3y|5y|all] [--format text|tsv|json] CODE", options in any order and also as
// "--period=1y"; the one-line usage error otherwise.
std::variant<ReportCommand, std::string> parse_report_command(
    std::span<const std::string_view> arguments);

// Parses `arguments` (without the program's name), queries `sources` as the window does for a
// query on `today`, writes the report to `out` (UTF-8) and returns the exit code. A usage error
// writes one line to `err` and nothing to `out`.
int run_report_command(std::span<const std::string_view> arguments, const HistorySources& sources,
                       std::int32_t today, std::ostream& out, std::ostream& err);

}  // namespace tovmira
