#!/usr/bin/env bash
# Runs every test of the project:
#  1. the Release build: unit suites, editor suites under Xvfb and the host-level
#     tests that load the built VST3 and LV2;
#  2. the same suites built with clang under AddressSanitizer and
#     UndefinedBehaviorSanitizer (its own build directory);
#  3. each libFuzzer target for a bounded time in that sanitized build.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MORVANE_BUILD_DIR:-"$root/build"}
fuzz_seconds=${MORVANE_FUZZ_SECONDS:-60}

"$root/scripts/install-deps.sh"

launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== Release build and tests"
cmake -S "$root" -B "$build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$build/release" -j2
(cd "$build/release" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j2)

echo "== Sanitized build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and tests"
CC=clang CXX=clang++ cmake -S "$root" -B "$build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVANE_FUZZ=ON -DMORVANE_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build/sanitize" -j2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$build/sanitize" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j2)

if [[ -x "$root/scripts/run-fuzzers.sh" ]]; then
    echo "== Fuzzing, ${fuzz_seconds}s per target"
    "$root/scripts/run-fuzzers.sh" "$build/sanitize" "$fuzz_seconds"
fi
