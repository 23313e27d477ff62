#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz, clang++) and runs each for SECONDS
# (default 60) from its seed corpus. New inputs go to a scratch folder; a
# finding is kept in build/fuzz/findings/ and fails the run. Copy it to
# fuzz/regressions/<target>/ once fixed, so the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --workflow --preset fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/findings
targets=(answers_fuzz fixed_field_fuzz report_reader_fuzz report_plot_fuzz cli_values_fuzz studies_fuzz sections_fuzz sph_reader_fuzz)
# The targets run side by side, one a core, so that the campaign takes
# SECONDS whatever their number; each one's statistics are printed in turn.
pids=()
for target in "${targets[@]}"; do
    mkdir "$scratch/$target"
    program="build/fuzz/fuzz/$target"
    [ -x "$program" ] || program="build/fuzz/$target"
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
        "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    echo "== fuzzed ${targets[$i]} for $seconds s"
    tail -n 40 "$scratch/${targets[$i]}.log"
done
exit $status
