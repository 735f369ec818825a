#!/usr/bin/env bash
# scripts/run builds whenever anything the program or the simulator is built
# from changed since its last good build, however it changed, and only then.
# The script runs in a copy of the tree whose dependency check, build, program
# and simulator are stand-ins: the build only notes that it was asked.
set -euo pipefail
source_dir="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Installed packages count too: another install on this machine while the
# test runs makes a build due.
packages_at_start="$(stat -c %Z /var/lib/dpkg/status 2> /dev/null || true)"
packages_changed() {
    [ "$(stat -c %Z /var/lib/dpkg/status 2> /dev/null || true)" != "$packages_at_start" ]
}

cd "$tree"
mkdir -p scripts cmake src/app src/models packaging tests/common tests/sim tests/app
cp "$source_dir/scripts/run" scripts/run
# scripts/run installs what the program takes, not the test tools, and looks
# for them only when it builds.
printf '#!/bin/sh\n[ "$*" = --run ] || { echo "scripts/deps $*" >&2; exit 1; }\necho >> deps.log\n' \
    > scripts/deps
cat > scripts/build << 'END'
#!/bin/sh
# Notes the call; makes the programs, and the configuration on the first.
echo "$*" >> build.log
[ -e fail-build ] && exit 1
[ -e edit-during-build ] && echo "// edited" >> src/app/window.cpp
mkdir -p build/bin build/Resources
[ -e build/CMakeCache.txt ] || echo "VYR_PCH:BOOL=ON" > build/CMakeCache.txt
printf '#!/bin/sh\necho "the program ran"\n' > build/bin/vyr-trimdeck
printf '#!/bin/sh\necho /dev/null\ncat > /dev/null\n' > build/bin/convsim
printf '#!/bin/sh\nexit 0\n' > build/bin/vyr-display-check
chmod +x build/bin/vyr-trimdeck build/bin/convsim build/bin/vyr-display-check
END
chmod +x scripts/*
for f in CMakeLists.txt cmake/VyrModule.cmake src/app/window.cpp src/models/panel.h \
    packaging/CMakeLists.txt tests/CMakeLists.txt tests/common/host.h tests/sim/convsim.cpp \
    tests/app/window_test.cpp tests/app/CMakeLists.txt elsewhere.cpp; do
    echo "// $f" > "$f"
done
touch build.log deps.log

# Runs scripts/run with the arguments given; outcome is "built" when it
# called the build, "unchanged" when not.
outcome=""
run() {
    local before looked out
    before="$(wc -l < build.log)"
    looked="$(wc -l < deps.log)"
    out="$(scripts/run "$@" 2>&1)" || fail "scripts/run $*: $out"
    grep -q "the program ran" <<< "$out" || fail "the program did not run: $out"
    if [ "$(wc -l < build.log)" -gt "$before" ]; then
        outcome=built
    else
        outcome=unchanged
    fi
    if [ "$outcome" = built ] && [ "$(wc -l < deps.log)" -eq "$looked" ]; then
        fail "scripts/run $*: built without looking for the packages"
    fi
    if [ "$outcome" = unchanged ] && [ "$(wc -l < deps.log)" -gt "$looked" ]; then
        fail "scripts/run $*: looked for the packages with nothing to build"
    fi
}
expect() {
    if [ "$outcome" != "$2" ]; then
        packages_changed && exit 77
        fail "$1: $outcome, not $2"
    fi
}

# Each case starts from a built tree that an unchanged run leaves alone, does
# one thing to it, and runs with the arguments given.
run
expect "the first run" built
while IFS='|' read -r what change arguments expected; do
    run
    expect "nothing changed, before: $what" unchanged
    eval "$change"
    # shellcheck disable=SC2086
    run $arguments
    expect "$what" "$expected"
done << 'END'
a source edited|echo "// more" >> src/app/window.cpp||built
a source edited, its time set back|echo "// more" >> src/app/window.cpp; touch -d 2001-01-01 src/app/window.cpp||built
a source copied in with its old time|cp -p elsewhere.cpp src/app/window.cpp||built
a source added|echo "// new" > src/models/new.cpp||built
a source removed|rm src/models/new.cpp||built
a source moved in|mv elsewhere.cpp src/models/moved.cpp||built
the top CMakeLists.txt edited|echo "# more" >> CMakeLists.txt||built
a CMake module edited|echo "# more" >> cmake/VyrModule.cmake||built
the simulator edited|echo "// more" >> tests/sim/convsim.cpp||built
a header the simulator shares with the tests edited|echo "// more" >> tests/common/host.h||built
a test edited|echo "// more" >> tests/app/window_test.cpp||unchanged
the tests' CMakeLists.txt edited|echo "# more" >> tests/app/CMakeLists.txt||built
the build configured again with another option|echo "VYR_UNITY:BOOL=OFF" >> build/CMakeCache.txt||built
the program gone|rm build/bin/vyr-trimdeck||built
the list of packages edited|echo "# more" >> scripts/deps||built
the simulator wanted as well|:|--simulate pav3g|built
the simulator wanted again, both built|run --simulate pav3g|--simulate pav3g|unchanged
END
grep -qx "normal vyr_program_and_simulator" build.log ||
    fail "the program and the simulator not built in one pass: $(cat build.log)"

# A failed build is tried again; an edit made while a build ran is built by
# the next run.
echo "// more" >> src/app/window.cpp
touch fail-build
scripts/run > /dev/null 2>&1 && fail "a failed build started the program"
rm fail-build
run
expect "after a failed build" built
echo "// more" >> src/app/window.cpp
touch edit-during-build
run
rm edit-during-build
run
expect "an edit made while the build ran" built

# No display, nothing changed: the display check's own words, once, and no
# simulator started.
run --simulate pav3g
printf '#!/bin/sh\necho "no display (stand-in)" >&2\nexit 1\n' > build/bin/vyr-display-check
printf '#!/bin/sh\ntouch "$0.started"\n' > build/bin/convsim
status=0
out="$(scripts/run --simulate pav3g 2>&1)" || status=$?
[ "$status" -eq 1 ] && [ "$out" = "no display (stand-in)" ] ||
    fail "without a display, status $status: $out"
[ -e build/bin/convsim.started ] && fail "the simulator started without a display"
exit 0
