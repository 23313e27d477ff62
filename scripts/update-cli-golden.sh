#!/usr/bin/env bash
# Writes the golden outputs of the command-line runs in tests/data/cli/runs.txt
# with the built program (build/default/flaron). Only for a change of output
# that is meant: the golden test exists to show every other change.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$PWD/build/default/flaron"
data="$PWD/tests/data/cli"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
grep -v '^#' "$data/runs.txt" | while read -r name arguments; do
    [ -n "$name" ] || continue
    rm -f "$scratch"/*
    # shellcheck disable=SC2086  # the arguments split at blanks
    (cd "$scratch" && "$program" $arguments >"$data/$name.out" 2>"$data/$name.err" </dev/null;
     echo $? >"$data/$name.status") || true
    rm -f "$data/$name.svg"
    if [ -f "$scratch/golden.svg" ]; then cp "$scratch/golden.svg" "$data/$name.svg"; fi
done
