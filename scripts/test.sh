#!/usr/bin/env bash
# Runs every test of the project:
#  1. the Release build: unit suites, drawing suites under Xvfb and the host-level
#     tests that load the built VST3 and LV2;
#  2. the same suites built with clang under AddressSanitizer and
#     UndefinedBehaviorSanitizer (its own build directory);
#  3. the suites whose code runs on threads of its own, built with clang under
#     ThreadSanitizer (its own build directory);
#  4. each libFuzzer target for a bounded time in the AddressSanitizer build.
set -euo pipefail

fuzz_seconds=${MORVANE_FUZZ_SECONDS:-60}

echo "== Release build and tests"
source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
release_build
(cd "$release" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j2)

echo "== Sanitized build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and tests"
CC=clang CXX=clang++ cmake -S "$root" -B "$build_root/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVANE_FUZZ=ON -DMORVANE_BUILD_BENCH=OFF "${ccache_launchers[@]}"
cmake --build "$build_root/sanitize" -j2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$build_root/sanitize" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j2)

echo "== ThreadSanitizer build (clang) and the threaded suites"
# Only the suites whose code runs threads of its own: the update check (worker,
# deadline, message thread), alone and driven by editors on screen, and the
# editor animating while the processor plays on an audio thread.
tsan_suites=(updates_tests update_ui_tests editor_audio_tests)
CC=clang CXX=clang++ cmake -S "$root" -B "$build_root/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVANE_TSAN=ON -DMORVANE_BUILD_BENCH=OFF "${ccache_launchers[@]}"
cmake --build "$build_root/tsan" -j2 --target "${tsan_suites[@]}"
# A report fails the test: ThreadSanitizer ends the process with a non-zero status.
export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1}
tsan_filter="^($(IFS='|'; echo "${tsan_suites[*]}"))\\."
(cd "$build_root/tsan" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j2 -R "$tsan_filter")

if [[ -x "$root/scripts/run-fuzzers.sh" ]]; then
    echo "== Fuzzing, ${fuzz_seconds}s per target"
    "$root/scripts/run-fuzzers.sh" "$build_root/sanitize" "$fuzz_seconds"
fi
