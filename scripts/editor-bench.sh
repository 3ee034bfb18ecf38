#!/usr/bin/env bash
# Builds the Release editor benchmark and runs it under Xvfb with the software
# renderer: opening the editor with a cold and a warm art cache, and one full
# repaint at the largest size at scale 1 and 2. Medians of five repetitions.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
release_build morvane_editor_bench
xvfb-run -a -s "-screen 0 1920x1080x24" "$release/bench/morvane_editor_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@" | grep -E "median|^Benchmark|^---"
