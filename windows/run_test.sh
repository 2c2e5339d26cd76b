#!/usr/bin/env bash
# Runs one cross-built GoogleTest executable under Wine and judges it by its summary: under Wine
# a crash can still exit 0, so the run passes only when it exits 0, prints gtest's "[  PASSED  ]"
# line and no "[  FAILED  ]" line. Usage: run_test.sh PREFIX_DIR EXE [gtest arguments...]
set -uo pipefail
source "$(dirname "$0")/wine_env.sh" "$1"
shift

# TOVMIRA_WINE_LOCALE, when set, is the locale Wine runs the program in (LC_ALL); the shell
# itself keeps its own, which may not exist as a glibc locale.
if [ -n "${TOVMIRA_WINE_LOCALE:-}" ]; then
    output=$(LC_ALL=$TOVMIRA_WINE_LOCALE wine "$@" 2>&1)
else
    output=$(wine "$@" 2>&1)
fi
status=$?
printf '%s\n' "$output"
if [ $status -ne 0 ]; then
    echo "run_test.sh: exit code $status" >&2
    exit 1
fi
if ! grep -q '^\[  PASSED  \] [0-9]* test' <<<"$output" || grep -q '^\[  FAILED  \]' <<<"$output"; then
    echo "run_test.sh: no passing summary line" >&2
    exit 1
fi
