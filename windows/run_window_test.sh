#!/usr/bin/env bash
# Runs a cross-built test executable that opens windows: under Wine, on a virtual X display of
# its own, with the zh_CN locale that makes Wine draw Chinese text (code page 936 becomes the
# system's ANSI code page). Usage: run_window_test.sh PREFIX_DIR EXE [gtest arguments...]
set -uo pipefail
here=$(dirname "$0")

# Xvfb picks a free display number and reports it on the descriptor we hand it.
exec 3< <(exec Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>&1 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "run_window_test.sh: Xvfb did not start" >&2; exit 1; }
trap 'kill "$xvfb_pid" 2>/dev/null' EXIT

export DISPLAY=:$display

# No window manager runs on the virtual display, so Wine is told that none manages its windows:
# otherwise it waits two seconds for one to withdraw every window that is destroyed.
source "$here/wine_env.sh" "$1"
if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi

TOVMIRA_WINE_LOCALE=zh_CN.UTF-8 bash "$here/run_test.sh" "$@"
