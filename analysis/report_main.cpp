// tovmira-report: the details of a fund's weekdays on standard output, for scripts and terminals.
#include <iostream>
#include <string_view>
#include <vector>

#include "analysis/console_output.h"
#include "analysis/report_command.h"
#include "app/period.h"
#include "history/sources.h"

int main(int argc, char** argv) {
    tovmira::prepare_utf8_console();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return tovmira::run_report_command(arguments, tovmira::built_in_history_sources(),
                                       tovmira::local_today(), std::cout, std::cerr);
}
