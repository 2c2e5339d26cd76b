#!/bin/bash
# Writes the README's pictures of the details window with its two charts, for a report of four
# years' history (testing/details_reports.h): docs/details-linux.png from the Qt window on the
# offscreen platform, and, with a Windows build, docs/details-windows.png from the Win32 window
# under Wine on a virtual X display.
#
#   scripts/details_screenshot.sh [BUILD_DIR] [WINDOWS_BUILD_DIR] [OUTPUT_DIR]
#                                 (defaults: build, build-windows, docs)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
windows_build=$(realpath -m "${2:-$root/build-windows}")
output_dir=$(realpath -m "${3:-$root/docs}")
mkdir -p "$output_dir"

die() { echo "details_screenshot: $*" >&2; exit 1; }

cmake --build "$build" --target tovmira_details_screenshot_driver >/dev/null ||
  die "cannot build tovmira_details_screenshot_driver in $build (configure it with tests)"
QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  "$build/app/tovmira_details_screenshot_driver" "$output_dir/details-linux.png" 2>/dev/null
echo "wrote $output_dir/details-linux.png"

[ -f "$windows_build/build.ninja" ] || { echo "no Windows build in $windows_build"; exit 0; }
command -v Xvfb >/dev/null || die "Xvfb is not installed (apt-get install xvfb)"
cmake --build "$windows_build" --target details_screenshot_driver_windows >/dev/null ||
  die "cannot build details_screenshot_driver_windows in $windows_build"
driver=$(find "$windows_build" -name details_screenshot_driver_windows.exe | head -1)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb gave no display number"
export DISPLAY=:$(head -1 "$work/display")

# The window tests' prefix and settings: no window manager, and the zh_CN locale that makes Wine
# draw Chinese text. The driver writes the PNG through GDI+ itself.
source "$root/windows/wine_env.sh" "$windows_build/wine-prefix-display"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
LC_ALL=zh_CN.UTF-8 wine "$driver" "Z:$work/details-windows.png" >"$work/driver.log" 2>&1 ||
  { cat "$work/driver.log" >&2; die "the Windows driver failed"; }
# -strip: no timestamps in the file, so an unchanged window gives an unchanged PNG.
convert "$work/details-windows.png" -strip "$output_dir/details-windows.png"
echo "wrote $output_dir/details-windows.png"
