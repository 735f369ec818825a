#!/usr/bin/env bash
# scripts/run --simulate with a model the simulator does not know: it names the
# model folders; without a display it says so before it starts a simulator.
# The script runs in a copy of the tree whose dependency check, build, display
# check and simulator are stand-ins, so nothing is installed or built.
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
printf '#!/bin/sh\ntouch "$0.started"\necho "convsim: cannot load" >&2\nexit 2\n' \
    > "$tree/build/bin/convsim"
printf '#!/bin/sh\nexit 0\n' > "$tree/build/bin/vyr-display-check"
chmod +x "$tree/scripts/"* "$tree/build/bin/convsim" "$tree/build/bin/vyr-display-check"

status=0
out="$(TRIMDECK_RESOURCES="$tree/Resources" "$tree/scripts/run" --simulate pav3x 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "status $status for an unknown model"
grep -q "the simulated pav3x converter did not start" <<< "$out" || fail "no failure line: $out"
grep -q "^    pav3g zeb4k$" <<< "$out" || fail "the model folders are not listed: $out"

# A folder of that name that fails for another reason: no list.
out="$(TRIMDECK_RESOURCES="$tree/Resources" "$tree/scripts/run" --simulate zeb4k 2>&1)" || true
grep -q "pav3g" <<< "$out" && fail "folders listed for a model that has one: $out"

# No display: the program's own words and status, and no simulator started.
rm -f "$tree/build/bin/convsim.started"
printf '#!/bin/sh\necho "vyr-trimdeck: no display (stand-in)" >&2\nexit 1\n' \
    > "$tree/build/bin/vyr-display-check"
status=0
out="$(TRIMDECK_RESOURCES="$tree/Resources" "$tree/scripts/run" --simulate pav3g 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "status $status without a display"
[ "$out" = "vyr-trimdeck: no display (stand-in)" ] || fail "more than the no-display line: $out"
[ -e "$tree/build/bin/convsim.started" ] && fail "the simulator started without a display"
exit 0
