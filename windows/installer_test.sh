#!/usr/bin/env bash
# Installs with the installer's /S under Wine and checks the per-user install (program, icon,
# license files, uninstaller, Start-menu entry, the installed-apps key), then uninstalls with the
# uninstaller's /S and checks that all of it is gone.
# Usage: installer_test.sh PREFIX_DIR SETUP.exe PROGRAM.exe VERSION (the project's version, which
# the installed-apps entry shows)
set -uo pipefail
source "$(dirname "$0")/wine_env.sh" "$1"
setup=$2
program=$3
version=$4
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovmira'
failures=0
fail() {
    echo "installer_test.sh: $*" >&2
    failures=$((failures + 1))
}

unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
install_dir=$(unix_path '%LOCALAPPDATA%')/Tovmira
entry="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/Tovmira - 基金涨跌星期统计.lnk"
rm -rf "$install_dir" "$entry"

start=$(date +%s%N)
wine "$setup" /S || fail "the installer exited with $?"
echo "installed in $((($(date +%s%N) - start) / 1000000)) ms"
cmp -s "$program" "$install_dir/tovmira.exe" || fail "tovmira.exe is not the program"
for file in tovmira.ico uninstall.exe; do
    [ -f "$install_dir/$file" ] || fail "$file is missing"
done
# The command line and the license files as the build wrote them, beside the program it built.
build_dir=$(dirname "$program")
for file in tovmira-report.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    cmp -s "$build_dir/$file" "$install_dir/$file" || fail "$file is missing or not the build's"
done
grep -q 'Copyright (c) 2026 Tovmira developers' "$install_dir/LICENSE.txt" ||
    fail "LICENSE.txt lacks the copyright line"
[ -f "$entry" ] || fail "the Start-menu entry is missing"
wine reg query "$key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' ||
    fail "the installed-apps key is missing"
value_of() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
[ "$(value_of DisplayVersion)" = "$version" ] ||
    fail "the installed-apps entry shows version '$(value_of DisplayVersion)', not $version"
[ "$(value_of Publisher)" = "Tovmira developers" ] ||
    fail "the installed-apps entry names the publisher '$(value_of Publisher)'"

# The uninstaller copies itself to the temporary folder and runs from there: wait for its work.
start=$(date +%s%N)
wine "$install_dir/uninstall.exe" /S || fail "the uninstaller exited with $?"
for _ in $(seq 100); do
    [ ! -e "$install_dir" ] && [ ! -e "$entry" ] && break
    sleep 0.2
done
echo "uninstalled in $((($(date +%s%N) - start) / 1000000)) ms"
[ ! -e "$install_dir" ] || fail "the install folder is left: $(ls "$install_dir")"
[ ! -e "$entry" ] || fail "the Start-menu entry is left"
wine reg query "$key" >/dev/null 2>&1 && fail "the installed-apps key is left"

[ $failures -eq 0 ] && echo "installer_test.sh: passed"
exit $((failures > 0))
