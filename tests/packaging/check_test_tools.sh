#!/usr/bin/env bash
# scripts/run installs only what building and running the program takes, and
# the build configures without the test tools; scripts/test installs them
# too, and its build, configured before without them, is configured again.
# Package queries and installs go to stand-ins; the configure is CMake's own.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# dpkg-query answers for the packages listed in $work/installed; apt-get and
# sudo note what they were asked.
mkdir -p "$work/bin"
cat > "$work/bin/dpkg-query" << 'END'
#!/usr/bin/env bash
for p in "${@:3}"; do
    if grep -qxF "$p" "$WORK/installed"; then
        echo "$p install ok installed"
    else
        echo "dpkg-query: no packages found matching $p" >&2
    fi
done
END
printf '#!/bin/sh\necho "$*" >> "$WORK/apt-get.log"\n' > "$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*
export WORK="$work" PATH="$work/bin:$PATH"

installs() {
    : > "$work/apt-get.log"
    "$source_dir/scripts/deps" "$@" > /dev/null
    sed -n 's/^install -y -qq --no-install-recommends //p' "$work/apt-get.log"
}
test_tools=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev lld xvfb
    desktop-file-utils dbus-daemon udev)
program_tools=(cmake g++ make pkg-config qtbase5-dev qtbase5-dev-tools qtbase5-private-dev libudev-dev
    fonts-dejavu-core)

: > "$work/installed"
for_run=" $(installs --run) "
for_test=" $(installs) "
for p in "${program_tools[@]}"; do
    [[ "$for_run" == *" $p "* ]] || fail "scripts/deps --run does not install $p: $for_run"
    [[ "$for_test" == *" $p "* ]] || fail "scripts/deps does not install $p: $for_test"
done
for p in "${test_tools[@]}"; do
    [[ "$for_run" != *" $p "* ]] || fail "scripts/deps --run installs the test tool $p"
    [[ "$for_test" == *" $p "* ]] || fail "scripts/deps does not install $p: $for_test"
done
# Only what is missing, and nothing at all when nothing is.
printf '%s\n' "${program_tools[@]}" libqt5xml5 libqt5dbus5 > "$work/installed"
[ -z "$(installs --run)" ] || fail "scripts/deps --run installs what is installed"
[ "$(installs | tr ' ' '\n' | sort | xargs)" = "$(printf '%s\n' "${test_tools[@]}" | sort | xargs)" ] ||
    fail "scripts/deps installs more or less than the test tools: $(installs)"
status=0
"$source_dir/scripts/deps" --bogus > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown argument: status $status"

# Without GoogleTest and Google Benchmark the build configures, with the
# program and the simulator, and says what it left out.
build="$work/build"
cmake -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$work/configure.log" 2>&1 ||
    fail "no configure without the test tools: $(tail -n 20 "$work/configure.log")"
targets="$(cmake --build "$build" --target help)"
for t in vyr-trimdeck convsim vyr_program_and_simulator; do
    grep -q "\.\.\. $t$" <<< "$targets" || fail "no target $t without the test tools"
done
grep -q '\.\.\. test_sim$' <<< "$targets" && fail "tests configured without GoogleTest"
grep -qx 'VYR_LEFT_OUT:INTERNAL=tests;benchmarks' "$build/CMakeCache.txt" ||
    fail "the configuration does not name what it left out: $(grep VYR_LEFT_OUT "$build/CMakeCache.txt")"

# scripts/build configures such a build again before it builds everything,
# and not for the program alone. (cmake is a stand-in from here on.)
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build"
cp "$source_dir/scripts/build" "$tree/scripts/build"
printf '#!/bin/sh\necho "$*" >> "$WORK/cmake.log"\n' > "$work/bin/cmake"
chmod +x "$work/bin/cmake"
touch "$tree/build/Makefile"
configures() {
    : > "$work/cmake.log"
    echo "VYR_LEFT_OUT:INTERNAL=$1" > "$tree/build/CMakeCache.txt"
    "$tree/scripts/build" normal "${@:2}"
    grep -c '^-S ' "$work/cmake.log" || true
}
[ "$(configures 'tests;benchmarks')" = 1 ] || fail "a build of everything left the tests out"
[ "$(configures benchmarks)" = 1 ] || fail "a build of everything left the benchmarks out"
[ "$(configures '')" = 0 ] || fail "a complete configuration configured again"
[ "$(configures tests vyr_program_and_simulator)" = 0 ] ||
    fail "a build of the program configured again"
exit 0
