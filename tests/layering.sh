#!/bin/sh
# The layers of FLARON as the includes of each folder: every folder includes
# only its own headers and those of the layers below it, and the front ends
# only the study API (the command line also the dialogue's entry point, the
# plot and the CAD writers, which load their modules through modules/). A
# part of a library (a folder or a file of it, see layers.txt) has its own
# rule. The tests and fuzz targets include public headers, their own, and
# the internals their CMake target names. Prints each include that breaks
# the rule and fails; run from the source root.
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
# The tests, fuzz targets and benchmarks include a library's public headers,
# those of their own folder, and the internals of only the libraries their
# CMake target names (INTERNALS in tests/CMakeLists.txt, <target>_INTERNALS
# in fuzz/CMakeLists.txt, the <folder>_internals bench/CMakeLists.txt links).
internalsOf() {
    name=$(basename "$1" .cpp)
    case $1 in
        tests/*) sed -n "s/^flaron_unit_test($name .*INTERNALS \([a-z ]*\)).*/\1/p" tests/CMakeLists.txt ;;
        fuzz/*) sed -n "s/^set(${name}_INTERNALS \([a-z ]*\))/\1/p" fuzz/CMakeLists.txt ;;
        # A benchmark program may reach the internals bench/CMakeLists.txt links.
        bench/*) grep -o 'flaron_[a-z]*_internals' bench/CMakeLists.txt |
                     sed 's/flaron_\(.*\)_internals/\1/' | tr '\n' ' ' ;;
    esac
}
private=$(for file in tests/*.cpp tests/*.hpp fuzz/*.cpp fuzz/*.hpp bench/*.cpp bench/*.hpp; do
    internals=" $(internalsOf "$file") "
    grep -o '#include "[^"]*"' "$file" | sed 's/#include "\(.*\)"/\1/' | while read -r header; do
        library=${header%%/*}
        [ "$library" = "$header" ] && continue  # a header of the folder itself
        [ -f "$library/include/$header" ] && continue
        case $internals in
            *" $library "*) ;;
            *) echo "$file: $header" ;;
        esac
    done
done)
if [ -n "$private" ]; then
    echo "internals a test's target does not name:"
    echo "$private"
    status=1
fi
exit $status
