#!/usr/bin/env bash
# Builds the Release benchmark and runs the engine against the floor of its
# prescribed math, interleaved, five repetitions each; prints the medians.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
release_build morvane_engine_bench
"$release/bench/morvane_engine_bench" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@" | grep -E "median|^Run|^CPU" | sort
