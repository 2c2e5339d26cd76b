/*
 * Parses tovmira-report's arguments and runs one query, printing the FundReport in the chosen
 * format. parse_report_command walks the arguments once, taking each option's value either after
 * '=' or from the next argument, and keeps a single code. run_report_command converts that code to
 * GBK and reads the history with no progress display and no stopping. It then builds the report
 * for `today`, writes it, and maps the history's outcome to an exit code.
 */
#include "analysis/report_command.h"

#include <optional>
#include <ostream>

#include "analysis/fund_report.h"
#include "analysis/period_key.h"
#include "analysis/report_json.h"
#include "analysis/report_text.h"
#include "history/read_history.h"
#include "http/stop_check.h"
#include "text/codepage.h"

namespace tovmira {
namespace {

constexpr std::string_view usage =
    "usage: tovmira-report [--period 6m|1y|2y|3y|5y|all] [--format text|tsv|json] CODE";

// Exact, case-sensitive match on the three names the usage line lists.
std::optional<ReportFormat> format_of(std::string_view name) {
    if (name == "text") return ReportFormat::text;
    if (name == "tsv") return ReportFormat::tsv;
    if (name == "json") return ReportFormat::json;
    return std::nullopt;
}

// A read with nobody to show its progress to.
class SilentProgress final : public HistoryProgress {
  public:
    void reading_history_file() override {}
    void reading_page(int, int) override {}
};

}  // namespace

std::variant<ReportCommand, std::string> parse_report_command(
    std::span<const std::string_view> arguments) {
    ReportCommand command;
    bool have_code = false;
    // Every error is a single line: the program's name, what went wrong and the usage in
    // parentheses.
    const auto error = [](std::string_view what) {
        return "tovmira-report: " + std::string(what) + " (" + std::string(usage) + ")";
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument.starts_with("--")) {
            std::string_view name = argument;
            std::optional<std::string_view> value;
            // The argument is split at the first '='; "--period=" gives an empty value, which both
            // period_of_key and format_of reject.
            if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
            // An unknown option is refused before any value is looked for, so "--verbose 000001"
            // fails on the option itself.
            if (name != "--period" && name != "--format")
                return error("unknown option " + std::string(argument));
            if (!value) {
                // The next argument is consumed whatever it is, so "--period --format" reads
                // "--format" as a period and fails there.
                if (i + 1 == arguments.size()) return error(std::string(name) + " needs a value");
                value = arguments[++i];
            }
            if (name == "--period") {
                const std::optional<Period> period = period_of_key(*value);
                if (!period) return error("unknown period " + std::string(*value));
                // A repeated option keeps its last value.
                command.period = *period;
            } else {
                const std::optional<ReportFormat> format = format_of(*value);
                if (!format) return error("unknown format " + std::string(*value));
                command.format = *format;
            }
        } else if (have_code || argument.empty()) {
            return error(argument.empty() ? "an empty fund code" : "more than one fund code");
        } else {
            command.code = argument;
            have_code = true;
        }
    }
    if (!have_code) return error("no fund code");
    return command;
}

int run_report_command(std::span<const std::string_view> arguments, const HistorySources& sources,
                       std::int32_t today, std::ostream& out, std::ostream& err) {
    const std::variant<ReportCommand, std::string> parsed = parse_report_command(arguments);
    if (const std::string* message = std::get_if<std::string>(&parsed)) {
        err << *message << "\n";
        return exit_usage;
    }
    const ReportCommand& command = std::get<ReportCommand>(parsed);
    // The service is queried in GBK; fund_report converts the code back to UTF-8 for the report.
    const Text code = utf8_to_gbk(command.code);
    SilentProgress progress;
    const History history = read_history(sources, code, progress, never_stop());
    // The report is written for every outcome, so an unknown code or a failed query still prints
    // its status.
    const FundReport report = fund_report(code, history, command.period, today);
    switch (command.format) {
        case ReportFormat::text:
            out << report_text(report);
            break;
        case ReportFormat::tsv:
            out << report_tsv(report);
            break;
        case ReportFormat::json:
            out << report_json(report);
            break;
    }
    out.flush();
    // Failed and stopped reads leave the switch and end in exit_query_failed.
    switch (history.outcome) {
        case History::Outcome::counted:
            return exit_counted;
        case History::Outcome::not_found:
        case History::Outcome::money_fund:
            return exit_nothing_to_count;
        case History::Outcome::failed:
        case History::Outcome::stopped:
            break;
    }
    return exit_query_failed;
}

}  // namespace tovmira
