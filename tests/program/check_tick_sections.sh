#!/bin/sh
# Every function the tick's layout list names is a function of the program as
# built: an entry the linker cannot find is passed over without a word, and
# the tick then runs that code wherever it landed (scripts/tick-sections
# writes the list afresh).
#   check_tick_sections.sh SECTIONS PROGRAM
export LC_ALL=C
sections="$1"
program="$2"
defined="$(mktemp)"
trap 'rm -f "$defined"' EXIT
nm --defined-only "$program" | awk '{ print $3 }' | sort -u > "$defined"
missing="$(grep -v '^#' "$sections" | sed 's/^\.text\.//' | sort -u | comm -23 - "$defined")"
if [ -n "$missing" ]; then
    echo "$sections names functions $program does not have:"
    echo "$missing"
    exit 1
fi
echo "every function $sections names is in $program"
