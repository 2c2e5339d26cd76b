// ExitedWithFatalCode(): the death-test predicate for the fatal error's exit code -1, which a
// POSIX parent sees as 255 and a Windows one as -1, e.g. EXPECT_EXIT(f(), ExitedWithFatalCode(),
// "").
#pragma once

#include <gtest/gtest.h>

namespace tovmira {

struct ExitedWithFatalCode {
    bool operator()(int exit_status) const {
        return ::testing::ExitedWithCode(255)(exit_status) ||
               ::testing::ExitedWithCode(-1)(exit_status);
    }
};

}  // namespace tovmira
