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
# The folders and what each may include, from the one list of them.
layers=$(grep -v '^#' layers.txt | grep -v '	support	' | cut -f1,3)
broken=$(echo "$layers" | while IFS='	' read -r folder allowed; do
    [ -n "$folder" ] && check "$folder" "$allowed"
done)
if [ -n "$broken" ]; then
    echo "includes across the layers:"
    echo "$broken"
    status=1
fi
exit $status
