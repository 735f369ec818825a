#!/usr/bin/env bash
# Checks the desktop entry: one main category, so a menu lists the program
# once, and (where desktop-file-validate is at hand) not a single complaint
# from the validator, its hints included.
set -euo pipefail
entry="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
categories="$(sed -n 's/^Categories=//p' "$entry")"
[ -n "$categories" ] || fail "no Categories line"
# The menus' main categories; Audio and Video live under AudioVideo.
main=0
for category in ${categories//;/ }; do
    case "$category" in
        AudioVideo | Development | Education | Game | Graphics | Network | Office | Science | \
            Settings | System | Utility)
            main=$((main + 1))
            ;;
    esac
done
[ "$main" -eq 1 ] || fail "$main main categories in \"$categories\""

if ! command -v desktop-file-validate > /dev/null; then
    echo "desktop-file-validate not available: validation skipped"
    exit 77
fi
out="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
