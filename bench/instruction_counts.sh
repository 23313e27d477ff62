#!/usr/bin/env bash
# Instructions executed, as callgrind counts them (they do not depend on the
# machine's load): `flaron --version` (target at most 2 M) and the classic
# dialogue's 10,001-row response sweep with its report (target at most
# 175 M). Prints both and fails if either target is missed.
#
# Usage: bench/instruction_counts.sh [path-to-flaron]   (needs valgrind)
set -euo pipefail
program=$(realpath "${1:-build/default/flaron}")
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Instructions of one run of the program with the given arguments, its
# standard input from the file $input.
count() {
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$program" "$@" \
        <"$input" >console.txt 2>valgrind.txt
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' valgrind.txt
}

# A 3 x 10 in horn designed for 30 degrees at 10 dB, swept from 8 to 12 GHz
# by 0.4 MHz.
printf '%s\n' out.txt 2 '10 30' 10 '0.5 0.5 1' '3 10' '8 12 0.0004' '0 0' '0 0 0' '0 0' \
    >sweep.answers
input=/dev/null
version=$(count --version)
input=sweep.answers
sweep=$(count)

status=0
report() {
    local verdict=met
    (($2 <= $3)) || { verdict=MISSED; status=1; }
    printf '%-34s %12d instructions (target at most %d): %s\n' "$1" "$2" "$3" "$verdict"
}
report "flaron --version" "$version" 2000000
report "10,001-row sweep with its report" "$sweep" 175000000
exit $status
