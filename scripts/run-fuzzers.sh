#!/usr/bin/env bash
# Runs every libFuzzer target of a MORVANE_FUZZ build for a bounded time.
#
#   scripts/run-fuzzers.sh <fuzz build dir> [seconds per target, default 60]
#
# Each target named by a folder under fuzz/corpus/ first replays the inputs that once
# broke it (fuzz/regressions/<target>/, each run once), then fuzzes a scratch copy of
# its committed seed corpus (the committed seeds are never changed). Any crash,
# sanitizer report, leak, timeout or out-of-memory is a finding: the script keeps the
# scratch folder with the reproducer, names it, and exits non-zero.
set -euo pipefail

build_dir=${1:?usage: run-fuzzers.sh <fuzz build dir> [seconds per target]}
seconds=${2:-60}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
found_any=0

for seeds in "$repo"/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    binary=$(find "$build_dir" -type f -name "$target" -perm -u+x -print -quit)

    if [[ -z "$binary" ]]; then
        echo "run-fuzzers: no binary for $target under $build_dir" >&2
        status=1
        continue
    fi

    found_any=1
    regressions="$repo/fuzz/regressions/$target"

    if [[ -d "$regressions" && -n "$(ls -A "$regressions")" ]]; then
        echo "run-fuzzers: $target replays $(ls -A "$regressions" | wc -l) regression inputs"

        if ! "$binary" -timeout=20 -rss_limit_mb=4096 "$regressions"/*; then
            echo "run-fuzzers: FINDING in $target: a regression input fails again (see above)" >&2
            status=1
            continue
        fi
    fi

    work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-fuzz-$target.XXXXXX")
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -R "$seeds". "$work/corpus/"

    echo "run-fuzzers: $target for ${seconds}s"
    result=0
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
              -artifact_prefix="$work/artifacts/" "$work/corpus" || result=$?

    if [[ $result -ne 0 || -n "$(ls -A "$work/artifacts")" ]]; then
        echo "run-fuzzers: FINDING in $target (exit $result); reproducers kept in $work/artifacts" >&2
        status=1
    else
        rm -rf "$work"
        echo "run-fuzzers: $target clean"
    fi
done

if [[ $found_any -eq 0 ]]; then
    echo "run-fuzzers: no fuzz targets found" >&2
    status=1
fi

exit $status
