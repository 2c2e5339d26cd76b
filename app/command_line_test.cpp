/*
 * Checks answer_command_line through the helper answer, which puts the program's name in front of
 * the given arguments and captures both output streams. The tests cover three outcomes: command
 * lines that open the window, help and version answers, and usage errors.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/version.h"

namespace tovmira {
namespace {

struct Answer {
    std::optional<int> exit_code;
    std::string out;
    std::string error;
};

// The vector is taken by value, so the program name inserted here stays out of the caller's list.
// data() then supplies the argv array the function reads.
Answer answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tovmira");
    std::ostringstream out;
    std::ostringstream error;
    const auto exit_code =
        answer_command_line(static_cast<int>(arguments.size()), arguments.data(), out, error);
    return {exit_code, out.str(), error.str()};
}

TEST(CommandLine, OpensTheWindowWithoutArgumentsOrWithOnlyQtOptions) {
    const std::vector<std::vector<const char*>> window_command_lines{
        {},
        {"-platform", "offscreen"},
        {"--platform", "xcb", "-style=Fusion", "-reverse", "-session", "1a2b"},
        {"-display", ":1", "-qwindowgeometry", "800x600+0+0", "--widgetcount"},
    };
    for (const auto& arguments : window_command_lines) {
        const Answer result = answer(arguments);
        EXPECT_EQ(result.exit_code, std::nullopt) << arguments.size() << " arguments";
        EXPECT_EQ(result.out + result.error, "");
    }
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndExitZero) {
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {"--help"}, {"-h"}, {"-platform", "offscreen", "--help"}, {"--help", "--bogus"}}) {
        const Answer help = answer(arguments);
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_TRUE(help.out.starts_with("用法：tovmira [选项]\nUsage: tovmira [OPTION]\n"))
            << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_EQ(help.error, "");
    }

    const Answer version = answer({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_TRUE(version.out.starts_with("tovmira " + std::string(program_version) + "\n"))
        << version.out;
    EXPECT_NE(version.out.find("Copyright (c) 2026 Tovmira developers\n"), std::string::npos);
    EXPECT_NE(version.out.find("MIT"), std::string::npos);
    EXPECT_EQ(version.error, "");
}

TEST(CommandLine, WhatItDoesNotKnowGivesOneLineOnStandardErrorAndExit64) {
    struct Case {
        std::vector<const char*> arguments;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"--frobnicate"}, "tovmira: unknown option '--frobnicate'"},
        {{"--version=2"}, "tovmira: unknown option '--version=2'"},
        {{"-reverse=yes"}, "tovmira: unknown option '-reverse=yes'"},
        {{"-v"}, "tovmira: unknown option '-v'"},
        {{"110022"}, "tovmira: unexpected argument '110022'"},
        {{"-style", "Fusion", "110022"}, "tovmira: unexpected argument '110022'"},
        {{"-platform"}, "tovmira: option needs a value: '-platform'"},
        {{"--bogus", "--help"}, "tovmira: unknown option '--bogus'"},
    };
    for (const auto& [arguments, error] : cases) {
        const Answer result = answer(arguments);
        EXPECT_EQ(result.exit_code, usage_error_exit_code) << error;
        EXPECT_EQ(result.out, "") << error;
        // Each expected line is the case's text followed by the fixed hint usage_error appends.
        EXPECT_EQ(result.error, error + " (tovmira --help lists the options)\n");
    }
}

}  // namespace
}  // namespace tovmira
