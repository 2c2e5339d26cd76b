#!/bin/bash
# Writes the README's pictures of the Windows window: the Win32 window after a query, under Wine
# on a virtual X display, at 100% and 150% display scaling (the Wine prefix's LogPixels 96 and
# 144).
#
#   scripts/screenshot_windows.sh [WINDOWS_BUILD_DIR] [OUTPUT_DIR]   (build-windows, docs)
#
# Writes OUTPUT_DIR/screenshot-windows-100.png and screenshot-windows-150.png. The program always
# asks the real fund-data service, so the pictures are taken of a driver
# (scripts/screenshot_driver_windows.cpp) that wires the same window to the tests' fake fund
# service on 127.0.0.1. No window manager runs, so Wine draws the window's frame itself.
# Needs Xvfb and ImageMagick (`make windows` installs both).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
output_dir=$(realpath -m "${2:-$root/docs}")
fund_code=${TOVMIRA_SCREENSHOT_CODE:-110022}

die() { echo "screenshot_windows: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || die "Xvfb is not installed (apt-get install xvfb)"
command -v import >/dev/null || die "ImageMagick is not installed (apt-get install imagemagick)"
cmake --build "$build" --target screenshot_driver_windows >/dev/null ||
  die "cannot build screenshot_driver_windows in $build"
driver=$(find "$build" -name screenshot_driver_windows.exe | head -1)

work=$(mktemp -d)
xvfb_pid=
driver_pid=
cleanup() {
  rm -f "$work/geometry"  # the driver closes its window once this is gone
  [ -n "$driver_pid" ] && wait "$driver_pid" 2>/dev/null || true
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

# The DPI tests' prefix: they set LogPixels before each of their rounds as this script does.
source "$root/windows/wine_env.sh" "$build/wine-prefix-dpi"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

mkdir -p "$output_dir"
for scaling in 100 150; do
  dpi=$((96 * scaling / 100))
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  rm -f "$work/geometry"
  LC_ALL=zh_CN.UTF-8 wine "$driver" "$fund_code" "Z:$work/geometry" >"$work/driver.log" 2>&1 &
  driver_pid=$!
  for _ in $(seq 600); do
    [ -s "$work/geometry" ] && break
    kill -0 "$driver_pid" 2>/dev/null || { cat "$work/driver.log" >&2; die "the driver ended early"; }
    sleep 0.1
  done
  [ -s "$work/geometry" ] || die "the query did not finish within a minute"
  geometry=$(head -1 "$work/geometry")
  output=$output_dir/screenshot-windows-$scaling.png
  import -window root -crop "$geometry" +repage "$work/screen.png"
  # -strip: no timestamps in the file, so an unchanged window gives an unchanged PNG.
  convert "$work/screen.png" -strip "$output"
  rm -f "$work/geometry"
  wait "$driver_pid" || true
  driver_pid=
  sed -n 's/^status: /status line: /p' "$work/driver.log"
  echo "wrote $output ($geometry at $dpi DPI)"
done
