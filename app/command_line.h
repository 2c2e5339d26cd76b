// The program's command line, read before any window exists: --help and --version print and
// exit. Example: if (auto code = answer_command_line(argc, argv, std::cout, std::cerr)) return
// *code;
#pragma once

#include <optional>
#include <ostream>

namespace tovmira {

// The exit code of a command line the program does not understand (EX_USAGE of <sysexits.h>).
inline constexpr int usage_error_exit_code = 64;

// Reads argv[1] to argv[argc - 1], left to right. Returns std::nullopt when the window should
// open: no arguments, or only Qt's common options (-platform xcb, -style=Fusion, ...), which are
// left for QApplication to read. Otherwise the first argument that decides answers: --help (-h)
// prints the usage on `out` and gives 0, --version prints the version and the license's line and
// gives 0, and anything else (an unknown option, a Qt option without its value, an argument that
// is not an option) prints one line on `error` and gives usage_error_exit_code.
std::optional<int> answer_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error);

}  // namespace tovmira
