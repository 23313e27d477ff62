#!/bin/sh
# The layers of FLARON as the includes of each folder: every folder includes
# only its own headers and those of the layers below it, and the front ends
# only the study API (the command line also the dialogue's entry point, the
# plot and the CAD writers, which load their modules through modules/). Prints each include that breaks the rule and
# fails; run from the source root.
status=0
check() {
    folder=$1
    allowed=$2
    for file in $(find "$folder" -name '*.cpp' -o -name '*.hpp'); do
        grep -o '#include "[^"]*"' "$file" | sed 's/#include "\(.*\)"/\1/' | while read -r header; do
            case $header in
                */*) ;;
                *) continue ;;  # a header of the folder itself
            esac
            echo "$header" | grep -qE "^($allowed)\$" || echo "$file: $header"
        done
    done
}
layers='
numeric	numeric/.*
classic	(classic|numeric)/.*
pattern	(pattern|numeric)/.*
profile	(profile|numeric)/.*
modules	modules/.*
modes	(modes|pattern|numeric|modules)/.*
model	(model|classic|pattern|profile|modes|numeric)/.*
study	(study|model|classic|pattern|profile|modes|numeric)/.*
plot	(plot|modules)/.*
cad	(cad|modules)/.*
dialogue	(dialogue|classic|numeric)/.*
cli	study/flaron\.hpp|dialogue/(program|report_words)\.hpp|numeric/decimal_text\.hpp|(plot|cad)/.*
python	study/flaron\.hpp
wasm	study/flaron\.hpp|cli/(app|study_output)\.hpp|cad/cad_module\.hpp|modules/module_loader\.hpp'
broken=$(echo "$layers" | while IFS='	' read -r folder allowed; do
    [ -n "$folder" ] && check "$folder" "$allowed"
done)
if [ -n "$broken" ]; then
    echo "includes across the layers:"
    echo "$broken"
    status=1
fi
exit $status
