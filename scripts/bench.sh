#!/usr/bin/env bash
# Builds the Release benchmark and runs the engine against the floor of its
# prescribed math, interleaved, five repetitions each; prints the medians.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MORVANE_BUILD_DIR:-"$root/build"}/release
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j2 --target morvane_engine_bench
"$build/bench/morvane_engine_bench" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@" | grep -E "median|^Run|^CPU" | sort
