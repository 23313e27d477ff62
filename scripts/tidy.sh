#!/usr/bin/env bash
# clang-tidy over every source and header of the project, as CI runs it:
# the compilation database of the tidy preset (clang++, every target, the
# Python module among them), then run-clang-tidy over each folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tidy >/dev/null
# Every folder of layers.txt, sources and headers alike (a library's parts
# within it).
folders=$(grep -v '^#' layers.txt | grep -v '	part	' | cut -f1 | paste -sd'|')
run-clang-tidy -quiet -p build/tidy -header-filter="/($folders)/" "$PWD/($folders)/"
