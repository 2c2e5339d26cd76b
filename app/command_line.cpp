/*
 * Decides from argv, before any Qt object exists, whether the program opens its window or answers
 * and exits. answer_command_line walks the arguments once, left to right. The first argument that
 * asks for help or the version prints on `out`. Qt's common options, as qt_option_of recognises
 * them, are stepped over together with any value given separately. The first other argument goes
 * to usage_error, which writes one line on `error` and yields the exit code.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/version.h"

namespace tovmira {
namespace {

constexpr std::string_view usage_text =
    "用法：tovmira [选项]\n"
    "Usage: tovmira [OPTION]\n"
    "\n"
    "打开 Tovmira 的窗口：输入基金代码，按“查询”，即按星期一至星期五显示\n"
    "该基金净值上涨和下跌的交易日比例。\n"
    "Opens Tovmira's window: type a fund code and press 查询 to see, for Monday\n"
    "to Friday, the share of the fund's trading days on which its net value rose\n"
    "and the share on which it fell.\n"
    "\n"
    "  -h, --help     显示此帮助并退出 / show this help and exit\n"
    "      --version  显示版本并退出 / show the version and exit\n"
    "\n"
    "Qt 的通用选项（如 -platform、-style、-display）也可使用。\n"
    "Qt's common options (such as -platform, -style, -display) are accepted too.\n"
    "\n"
    "详见 / See: man tovmira\n";

constexpr std::string_view license_text =
    "Copyright (c) 2026 Tovmira developers\n"
    "MIT License: free to use, copy and change; provided \"as is\", without warranty.\n";

// Qt's common options that QApplication reads and removes itself. Those that take a value take
// it as the next argument or after '='; Qt accepts them with one dash or two.
struct QtOption {
    std::string_view name;
    bool takes_value;
};
// Names are stored without dashes; qt_option_of strips one or two before looking them up.
constexpr std::array qt_options{
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},    QtOption{"session", true},
    QtOption{"display", true},         QtOption{"geometry", true},
    QtOption{"style", true},           QtOption{"stylesheet", true},
    QtOption{"qmljsdebugger", true},   QtOption{"reverse", false},
    QtOption{"widgetcount", false},    QtOption{"nograb", false},
    QtOption{"dograb", false},         QtOption{"sync", false},
};

// The Qt option `argument` names ("-platform", "--style=Fusion"), or null.
const QtOption* qt_option_of(std::string_view argument) {
    // A bare "-" strips to an empty name that matches no entry, so the caller reports it as an
    // unknown option.
    if (!argument.starts_with('-')) return nullptr;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    // Example: "--style=Fusion" becomes "style=Fusion", with equals at 5 and name "style", which
    // takes a value, so it is returned. "-reverse=yes" finds "reverse", which takes no value, so
    // null is returned and the caller reports an unknown option.
    const auto equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const auto found = std::ranges::find(qt_options, name, &QtOption::name);
    if (found == qt_options.end() || (equals != std::string_view::npos && !found->takes_value)) {
        return nullptr;
    }
    return &*found;
}

// Returns the exit code so that callers can `return usage_error(...)` in one step.
int usage_error(std::ostream& error, std::string_view problem, std::string_view argument) {
    error << "tovmira: " << problem << " '" << argument << "' (tovmira --help lists the options)\n";
    return usage_error_exit_code;
}

}  // namespace

std::optional<int> answer_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error) {
    // The first deciding argument wins, so "--bogus --help" reports --bogus and prints no help.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help" || argument == "-h") {
            out << usage_text;
            return 0;
        }
        if (argument == "--version") {
            out << "tovmira " << program_version << '\n' << license_text;
            return 0;
        }
        if (const QtOption* option = qt_option_of(argument)) {
            // A value in the next argument is skipped unchecked: in "-style --help", "--help" is
            // taken as the style and the window opens. A value-taking option in the last place has
            // nothing to skip and is an error.
            if (option->takes_value && argument.find('=') == std::string_view::npos) {
                if (index + 1 == argc) return usage_error(error, "option needs a value:", argument);
                ++index;
            }
            continue;
        }
        // Anything without a leading dash, such as a fund code "110022", is reported as unexpected
        // rather than unknown.
        if (argument.starts_with('-')) return usage_error(error, "unknown option", argument);
        return usage_error(error, "unexpected argument", argument);
    }
    return std::nullopt;
}

}  // namespace tovmira
