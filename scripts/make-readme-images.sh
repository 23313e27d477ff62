#!/usr/bin/env bash
# Redraws the README's figures with the built program (build/default/flaron).
set -euo pipefail
cd "$(dirname "$0")/.."
flaron="$PWD/build/default/flaron"
images="$PWD/docs/images"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$flaron" design -f 9 -b 30 -l 10 -u in --plot "$images/design.svg" > /dev/null
"$flaron" response -a 3 -r 10 -u in -f 6:12:0.05 --plot "$images/response.svg" > /dev/null
"$flaron" pattern -a 3 -r 10 -u in -f 8:12:1 --edge-angle 30 --plot "$images/pattern.svg" > /dev/null
"$flaron" profile --band 11:13 -a 73.9759 -r 365.0815 --plot "$images/profile.svg" > /dev/null
"$flaron" response -a 73.9759 -r 365.0815 -f 7:20:0.05 --slot-depth 6.24912 --levels 3,10 \
    --plot "$images/band.svg" > /dev/null
"$flaron" analyse --band 11:13 -a 73.9759 -r 365.0815 --plot "$images/analyse.svg" > /dev/null
# The report of the README's example session, plotted as a user would.
cd "$scratch"
printf 'example.txt\n2\n9 30\n10\n0 1 0.1\n3 10\n8 10 0.5\n0 0\n0 0 0\n0 0\n' | "$flaron" > /dev/null
"$flaron" plot example.txt -o "$images/report.svg"
# The Python example of a design sweep, as the README shows it.
cd "$OLDPWD"
PYTHONPATH="$PWD/build/default/python" MPLCONFIGDIR="$scratch" /usr/bin/python3 \
    examples/design_sweep.py "$images/python_design_sweep.png"
# The page (built by the wasm workflow) in headless Chromium, at a link's
# state, where it has been built.
if [ -f build/wasm/flaron.html ] && [ -d tests/page/node_modules ]; then
    node tests/page/screenshot.mjs build/wasm/flaron.html \
        "#pattern&aperture=40&slant=200&frequency=9%2C11%2C13&theta=0%3A90%3A0.25" "$images/page.png"
    # The primer's horn analysed on every worker of the machine.
    node tests/page/screenshot.mjs build/wasm/flaron.html \
        "#analyse&band=10.7%3A14.5&aperture=46.933&length=180.51&shape=hyperbolic&slots=61&frequency=10.7%3A14.5%3A0.1" \
        "$images/page-analyse.png" shared
fi
