#!/usr/bin/env bash
# ctest started in a folder of the build, not at its top, gives the tests
# there the environment they need: started with no display platform and no
# test data named, a widget case (which aborts without a platform) and a
# window case (which also reads tests/data) pass.
#   check_test_environment.sh CTEST BUILD_DIR
set -euo pipefail
ctest="$1"
build="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

run_in() {
    local folder="$1" test="$2" log
    if ! log="$(env -u QT_QPA_PLATFORM -u VYR_TEST_DATA -u DISPLAY -u WAYLAND_DISPLAY \
        "$ctest" --test-dir "$build/$folder" --no-tests=error -R "^$test\$" 2>&1)"; then
        fail "ctest in $folder: $test: $(tail -n 5 <<< "$log")"
    fi
}
run_in tests/widgets 'ControlWords\.NamesThePageOfACaptionTwoPagesShowAndTheValueAsShown'
run_in tests/app 'ShellRig\.StartDiscoversListsConnectsAndShowsTheConverter'
exit 0
