#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each in turn for SECONDS seconds from its seed corpus.
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]     e.g. scripts/fuzz.sh build-fuzz 30 cookies
# BUILD_DIR is configured with the fuzz preset of CMakePresets.json (clang, TOVMIRA_FUZZ=ON).
# Each run starts from a scratch copy of fuzz/corpus/<name>/ (the committed seeds never change);
# crashing inputs are kept under BUILD_DIR/fuzz-artifacts/<name>/ and the output under
# BUILD_DIR/fuzz-logs/. Exits non-zero when any target finds a crash, a leak, a slow input or a
# broken property.
set -euo pipefail

if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ || $2 -lt 1 ]]; then
    echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(mkdir -p "$1" && cd "$1" && pwd)
seconds=$2
shift 2

# Configure with the fuzz preset (clang, the fuzz targets on) and build every target; the list
# of targets is the one fuzz/CMakeLists.txt builds.
cmake --preset fuzz -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target fuzz_all -- -j2
all_targets=()
for executable in "$build_dir"/fuzz/*_fuzz; do
    name=$(basename "$executable")
    all_targets+=("${name%_fuzz}")
done
targets=("${all_targets[@]}")
[[ $# -gt 0 ]] && targets=("$@")
for name in "${targets[@]}"; do
    if [[ ! -x $build_dir/fuzz/${name}_fuzz || ! -d $source_dir/fuzz/corpus/$name ]]; then
        echo "unknown fuzz target: $name (known: ${all_targets[*]})" >&2
        exit 2
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tovmira-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build_dir/fuzz-logs"

failed=()
summary=()
for name in "${targets[@]}"; do
    corpus=$scratch/$name
    artifacts=$build_dir/fuzz-artifacts/$name
    log=$build_dir/fuzz-logs/$name.log
    cp -r "$source_dir/fuzz/corpus/$name" "$corpus"
    mkdir -p "$artifacts"
    echo "== $name: $seconds s"
    status=0
    "$build_dir/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" \
        >"$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    executions=${executions:-0}
    rate=$((executions / seconds))
    if [[ $status -ne 0 ]]; then
        failed+=("$name")
        grep -E 'property broken|ERROR: |SUMMARY: ' "$log" | head -n 5 || true
        found=$(ls -t "$artifacts" 2>/dev/null | head -n 1)
        echo "$name: FOUND a failure after $executions executions (exit $status)" \
             "input: $artifacts/$found, log: $log"
        summary+=("$(printf '%-14s %12s executions %8s/s  FOUND' "$name" "$executions" "$rate")")
    else
        summary+=("$(printf '%-14s %12s executions %8s/s  ok' "$name" "$executions" "$rate")")
    fi
done

echo "== fuzz summary ($seconds s each)"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzz targets with findings: ${failed[*]}" >&2
    exit 1
fi
