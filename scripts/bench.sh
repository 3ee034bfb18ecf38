#!/usr/bin/env bash
# Builds the Release benchmark and runs, interleaved, five repetitions each of
# the engine (the loop this processor runs), the engine held to its SSE2 loop,
# the frozen scalar engine it replaced, and the floor of the scalar engine's
# library calls; prints the medians per stereo frame and the ratios to the
# scalar engine of the same run. Extra arguments go to the benchmark program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/release-build.sh"
release_build morvane_engine_bench

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$release/bench/morvane_engine_bench" --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json "$@" > /dev/null

python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        name, mode = r["run_name"].split("/mode:")
        median[(name, int(mode))] = r["ns_per_frame"] * 1e9
names = ["FET", "Opto", "Tube", "Clean"]
print("ns per stereo frame, 48 kHz, blocks of 512 (medians of 5 interleaved repetitions)")
print(f"{'character':10} {'scalar':>8} {'engine':>8} {'ratio':>6} {'SSE2':>8} {'ratio':>6} {'floor chained':>14} {'floor unchained':>16}")
for mode, label in enumerate(names):
    scalar = median.get(("scalarReference", mode))
    def cell(name):
        v = median.get((name, mode))
        return f"{v:8.1f}" if v is not None else f"{'-':>8}"
    def ratio(name):
        v = median.get((name, mode))
        return f"{v / scalar:6.2f}" if v is not None and scalar else f"{'-':>6}"
    print(f"{label:10} {cell('scalarReference')} {cell('engine')} {ratio('engine')} {cell('engineSse2')} {ratio('engineSse2')} "
          f"{cell('floorChained'):>14} {cell('floorUnchained'):>16}")
PY
