#!/usr/bin/env bash
# Runs window test executables at the display scalings 100%, 125%, 150% and 200%: for each DPI
# (96, 120, 144, 192) the prefix's LogPixels is set, which Wine takes as the system's and every
# monitor's DPI for each program it starts, and each executable runs through run_window_test.sh
# with TOVMIRA_TEST_DPI naming the DPI it must find. One prefix serves all four scalings.
# Usage: run_dpi_test.sh PREFIX_DIR EXE...      (TOVMIRA_TEST_DPIS overrides the list of DPIs)
set -uo pipefail
here=$(dirname "$0")
prefix=$1
shift
source "$here/wine_env.sh" "$prefix"

failures=0
for dpi in ${TOVMIRA_TEST_DPIS:-96 120 144 192}; do
    # user32 reads the first value (the system DPI), GDI the second (LOGPIXELSY, font sizes).
    if ! wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            >/dev/null 2>&1 ||
        ! wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
            /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1; then
        echo "run_dpi_test.sh: cannot set LogPixels to $dpi" >&2
        failures=$((failures + 1))
        continue
    fi
    for exe in "$@"; do
        echo "=== $(basename "$exe") at $dpi DPI"
        TOVMIRA_TEST_DPI=$dpi bash "$here/run_window_test.sh" "$prefix" "$exe" ||
            failures=$((failures + 1))
    done
done
[ $failures -eq 0 ] || echo "run_dpi_test.sh: $failures run(s) failed" >&2
exit $((failures > 0))
