#!/bin/sh
# The layers of FLARON as the includes of each folder: every folder includes
# only its own headers and those of the layers below it, and the front ends
# only the study API (the command line also the dialogue's entry point, the
# plot and the CAD writers, which load their modules through modules/). A
# part of a library (a folder or a file of it, see layers.txt) has its own
# rule. Prints each include that breaks the rule and fails; run from the
# source root.
status=0
# The folders and what each may include, from the one list of them, with
# "folder/*" as each folder within it that has no line of its own.
listed=$(grep -v '^#' layers.txt | grep -v '	support	' | cut -f1,3)
layers=$(echo "$listed" | while IFS='	' read -r folder allowed; do
    case $folder in
        */\*)
            parent=${folder%/\*}
            for sub in "$parent"/*/; do
                sub=${sub%/}
                echo "$listed" | cut -f1 | grep -qxF "$sub" && continue
                name=${sub##*/}
                printf '%s\t%s\n' "$sub" "$(echo "$allowed" | sed "s/%/$name/g")"
            done
            ;;
        ?*) printf '%s\t%s\n' "$folder" "$allowed" ;;
    esac
done)
paths=$(echo "$layers" | cut -f1)
# The listed path of a file's rule: the longest that holds it.
ruleOf() {
    best=
    for path in $paths; do
        case $1 in
            "$path" | "$path"/*) [ ${#path} -gt ${#best} ] && best=$path ;;
        esac
    done
    echo "$best"
}
check() {
    folder=$1
    allowed=$2
    for file in $(find "$folder" -name '*.cpp' -o -name '*.hpp'); do
        [ "$(ruleOf "$file")" = "$folder" ] || continue
        grep -o '#include "[^"]*"' "$file" | sed 's/#include "\(.*\)"/\1/' | while read -r header; do
            case $header in
                */*) ;;
                *) continue ;;  # a header of the folder itself
            esac
            echo "$header" | grep -qE "^($allowed)\$" || echo "$file: $header"
        done
    done
}
broken=$(echo "$layers" | while IFS='	' read -r folder allowed; do
    [ -n "$folder" ] && check "$folder" "$allowed"
done)
if [ -n "$broken" ]; then
    echo "includes across the layers:"
    echo "$broken"
    status=1
fi
exit $status
