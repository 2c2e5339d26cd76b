#!/bin/bash
# Builds the Debian package from a configured and built tree and runs lintian over it, at
# lintian's default levels (errors and warnings; info and pedantic tags are not shown). Every
# error or warning fails the test, except those about the maintainer's address while it is the
# placeholder (TOVMIRA_MAINTAINER, see the README).
#
#   lintian_test.sh BUILD_DIR
# Exits 0 when lintian has nothing else to say, 1 when it has, and 77 (skipped) when lintian is
# not installed (`make package` installs it).
set -u

build_dir=$1
# Tags about a maintainer address that cannot receive mail, in the control file and changelog.
allowed_tags='bogus-mail-host|bogus-mail-host-in-debian-changelog'

if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed (apt-get install lintian)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "FAIL: expected one .deb, found ${#debs[@]}"
  exit 1
fi

# lintian's own exit code is not the judge (it fails on errors only); its tag lines are.
lintian --fail-on none "${debs[0]}" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
if [ $status -ne 0 ]; then
  echo "FAIL: lintian could not check the package (exit code $status)"
  exit 1
fi
faults=$(grep -E '^[EW]: ' "$work/lintian.log" | grep -vE "^[EW]: [^ ]+: ($allowed_tags)( |$)")
if [ -n "$faults" ]; then
  echo "FAIL: lintian reports:"
  echo "$faults"
  exit 1
fi
echo "ok:   lintian reports no error or warning but the maintainer's address"
