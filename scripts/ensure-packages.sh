#!/usr/bin/env bash
# Installs the Debian packages FLARON needs, only those that are missing, so
# that the README's commands work on a fresh machine. Idempotent.
#
#   ensure-packages.sh build   compiler, CMake, GoogleTest (the default preset
#                              configures the tests), CLI11, nlohmann-json,
#                              librsvg and cairo (PNG and PDF plots), and
#                              pybind11, Python's headers and NumPy (the
#                              Python module, for Debian's /usr/bin/python3),
#                              dxflib and OpenCASCADE (a profile's DXF and
#                              STEP), Eigen (the mode matching's linear
#                              algebra), NLopt and Boost.Random (the
#                              optimiser's search and its Sobol starts)
#   ensure-packages.sh test    build, plus what the tests run (headless
#                              Chromium and zlib for the browser test,
#                              pytest and Matplotlib for the Python tests,
#                              Dask distributed for the cluster's test)
#   ensure-packages.sh ci      test, plus benchmarks, fuzzing and clang-tidy
#   ensure-packages.sh wasm    the page: emscripten (with its clang, lld and
#                              binaryen), Chromium, and for the page's
#                              browser tests playwright-core from npm into
#                              tests/page/node_modules, and the page's
#                              charting library, uPlot, into
#                              wasm/page/node_modules (as their lock files
#                              pin them; Node.js and npm are the machine's own)
set -euo pipefail

build=(g++ cmake make ninja-build pkg-config libgtest-dev libcli11-dev nlohmann-json3-dev librsvg2-dev libcairo2-dev
       python3-dev pybind11-dev python3-numpy libdxflib-dev libocct-foundation-dev
       libocct-modeling-algorithms-dev libocct-data-exchange-dev libeigen3-dev
       libnlopt-cxx-dev libboost-random-dev libboost-math-dev)
test=("${build[@]}" chromium zlib1g-dev python3-pytest python3-matplotlib python3-ezdxf
      python3-distributed python3-dask)
ci=("${test[@]}" libbenchmark-dev clang clang-tidy libclang-rt-14-dev)
wasm=(emscripten cmake ninja-build libcli11-dev nlohmann-json3-dev libeigen3-dev libboost-random-dev libboost-math-dev chromium)

# An npm folder's packages as its lock file pins them, where not yet there:
# FOLDER, a package that shows they are, and what they are for.
npm_packages() {
    local folder
    folder="$(dirname "$0")/../$1"
    [ -f "$folder/node_modules/$2/package.json" ] && return 0
    command -v npm >/dev/null || { echo "npm is missing: install Node.js and npm" >&2; return 1; }
    echo "installing $3 (npm ci in $1)" >&2
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
}

case "${1:-build}" in
    build) wanted=("${build[@]}") ;;
    test) wanted=("${test[@]}") ;;
    ci) wanted=("${ci[@]}") ;;
    wasm) wanted=("${wasm[@]}") ;;
    *) echo "usage: $0 build|test|ci|wasm" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing+=("$package")
done

if ((${#missing[@]})); then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]} (install them as root)" >&2
        exit 1
    fi
    echo "installing: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ "${1:-build}" = wasm ]; then
    npm_packages tests/page playwright-core "the page's test driver"
    npm_packages wasm/page uplot "the page's charting library"
fi
