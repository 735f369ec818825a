#!/bin/sh
# Compiles one planted file and judges where it stops. A plant marks
# the statement that takes its road around the door with a comment
# "// the road" on its line: it must fail to build, and the compiler's first
# error must be at a marked line of the plant (not at another line, not in a
# header it reads). A plant named fine*.cpp marks none: it does what the door
# lets through and must build.
# The plant is compiled with the command the build gives it (its target's
# entry in compile_commands.json), in the build's folder for it, without
# make: plants compile side by side, and beside a make run in the same build.
# Usage: build_plant.sh <build dir> <planted file>
build="${1:?usage: build_plant.sh <build dir> <planted file>}"
plant="${2:?usage: build_plant.sh <build dir> <planted file>}"
name=$(basename "$plant")
roads=$(grep -nE '// the road([^[:alnum:]]|$)' "$plant" | cut -d: -f1 | tr '\n' ' ')
wrong=""
case "$name" in
fine*) [ -z "$roads" ] || wrong="marks a road at line ${roads% }: a fine plant marks none" ;;
*) [ -n "$roads" ] || wrong="marks no road: end the line that must not build with // the road" ;;
esac
if [ -n "$wrong" ]; then
    echo "$name $wrong"
    exit 1
fi

# CMake writes each entry as "directory", "command" and "file" lines, the
# values JSON strings (a quote or backslash escaped by a backslash).
entry=$(grep -B2 -F "  \"file\": \"$plant\"" "$build/compile_commands.json")
unquote() {
    printf '%s\n' "$entry" | sed -n "s/^  \"$1\": \"\(.*\)\",\$/\1/p" | sed 's/\\\(.\)/\1/g'
}
directory=$(unquote directory)
command=$(unquote command)
if [ -z "$directory" ] || [ -z "$command" ]; then
    echo "$name has no compile command in $build/compile_commands.json"
    exit 1
fi
output=$(cd "$directory" && eval "$command" 2>&1)
built=$?
if [ -z "$roads" ]; then
    [ "$built" -eq 0 ] && { echo "$name builds"; exit 0; }
    echo "$output"
    echo "$name does not build"
    exit 1
fi
if [ "$built" -eq 0 ]; then
    echo "$name builds: the road at line ${roads% } is open"
    exit 1
fi
# The first error, as file:line:column: error (GCC and clang alike).
first=$(printf '%s\n' "$output" | grep -m1 -E '^[^ :]+:[0-9]+:[0-9]+: (fatal )?error')
file=${first%%:*}
line=$(printf '%s\n' "$first" | cut -d: -f2)
case " $roads" in
*" $line "*)
    if [ "$(basename "$file")" = "$name" ]; then
        echo "$name stops at its road, line $line: $first"
        exit 0
    fi
    ;;
esac
echo "$output"
echo "$name: the first error is not at the road (line ${roads% }): ${first:-no error}"
exit 1
