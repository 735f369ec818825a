#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks where a Linux desktop
# will look for each file.
set -euo pipefail
build_dir="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
libdir="$(cd "$prefix" && ls -d lib*/vyr-trimdeck | head -n 1)"
[ -n "$libdir" ] || fail "no private program folder"
[ -x "$prefix/$libdir/bin/vyr-trimdeck" ] || fail "program not installed"
[ -d "$prefix/$libdir/Resources" ] || fail "Resources not beside the program's folder"
[ -L "$prefix/bin/vyr-trimdeck" ] || fail "no link in bin/"
[ "$(readlink -f "$prefix/bin/vyr-trimdeck")" = "$(readlink -f "$prefix/$libdir/bin/vyr-trimdeck")" ] \
    || fail "bin/vyr-trimdeck does not lead to the program"
[ -f "$prefix/share/applications/vyr-trimdeck.desktop" ] || fail "no desktop entry"
grep -q '^Exec=vyr-trimdeck$' "$prefix/share/applications/vyr-trimdeck.desktop" || fail "desktop entry Exec"
[ -f "$prefix/share/icons/hicolor/scalable/apps/vyr-trimdeck.svg" ] || fail "no icon"
[ -f "$prefix/lib/udev/rules.d/70-vyr-trimdeck.rules" ] || fail "no udev rules"
[ -d "$prefix/$libdir/Resources/types" ] || fail "no module-type definitions in Resources"

# The installed program, started through the link in bin/, finds its
# resource folder and gets as far as looking for converters. A loaded machine
# or a sanitizer build starts slowly: wait for the line, up to 60 s.
log="$prefix/run.log"
env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$prefix/config" HOME="$prefix/home" \
    TRIMDECK_EXTRA_PORTS= QT_LOGGING_RULES='vyr.*.debug=true' TRIMDECK_RESOURCES= \
    "$prefix/bin/vyr-trimdeck" > "$log" 2>&1 &
pid=$!
for _ in $(seq 600); do
    grep -q "DiscoverModule run" "$log" && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
kill "$pid" 2> /dev/null || true
wait "$pid" 2> /dev/null || true
grep -q "Failed to locate resource directory" "$log" && fail "installed program misses its Resources"
grep -q "DiscoverModule run" "$log" || fail "installed program did not start discovery"
