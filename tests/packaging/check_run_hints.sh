#!/usr/bin/env bash
# scripts/run --simulate with a model the simulator does not know: it names the
# model folders. The script runs in a copy of the tree whose dependency check,
# build and simulator are stand-ins, so nothing is installed or built.
set -euo pipefail
source_dir="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$tree/scripts" "$tree/build/bin" "$tree/Resources/types/pav3g" \
    "$tree/Resources/types/zeb4k"
touch "$tree/Resources/types/README"
cp "$source_dir/scripts/run" "$tree/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/deps"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/build"
printf '#!/bin/sh\necho "convsim: cannot load" >&2\nexit 2\n' > "$tree/build/bin/convsim"
chmod +x "$tree/scripts/"* "$tree/build/bin/convsim"

status=0
out="$(TRIMDECK_RESOURCES="$tree/Resources" "$tree/scripts/run" --simulate pav3x 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "status $status for an unknown model"
grep -q "the simulated pav3x converter did not start" <<< "$out" || fail "no failure line: $out"
grep -q "^    pav3g zeb4k$" <<< "$out" || fail "the model folders are not listed: $out"

# A folder of that name that fails for another reason: no list.
out="$(TRIMDECK_RESOURCES="$tree/Resources" "$tree/scripts/run" --simulate zeb4k 2>&1)" || true
grep -q "pav3g" <<< "$out" && fail "folders listed for a model that has one: $out"
exit 0
