#!/usr/bin/env bash
# Checks the udev rules file: both USB ids, the seat access tag, the
# ModemManager opt-out, the FTDI latency timer, and (where udevadm and root
# are at hand) that udev itself parses the file without complaint.
set -euo pipefail
rules="$1"
maker_vendor="$2"
maker_product="$3"

fail() { echo "FAIL: $*" >&2; exit 1; }
for id in '0403:6014' "$maker_vendor:$maker_product"; do
    v="${id%%:*}"; p="${id##*:}"
    grep -q "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"$v\", ATTRS{idProduct}==\"$p\", TAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"" "$rules" \
        || fail "no tty rule for $id"
done
grep -q 'SUBSYSTEM=="usb-serial", DRIVER=="ftdi_sio", ATTRS{idVendor}=="0403", ATTRS{idProduct}=="6014", ATTR{latency_timer}="1"' "$rules" \
    || fail "no 1 ms latency timer for the FTDI bridge"
grep -q '@' "$rules" && fail "unsubstituted placeholder"

if ! command -v udevadm > /dev/null || [ "$(id -u)" -ne 0 ]; then
    echo "udevadm or root not available: syntax check skipped"
    exit 77
fi
# udevadm test reads the system's rule folders; a private mount of
# /run/udev/rules.d shows it our file without touching the machine.
out="$(unshare --mount sh -c '
    mkdir -p /run/udev/rules.d &&
    mount -t tmpfs none /run/udev/rules.d &&
    cp "$1" /run/udev/rules.d/70-vyr-trimdeck.rules &&
    udevadm test --action=add /sys/class/tty/ptmx 2>&1' sh "$rules")" || {
    echo "could not run udevadm in a private mount: syntax check skipped"
    exit 77
}
echo "$out" | grep -q 'Reading rules file: /run/udev/rules.d/70-vyr-trimdeck.rules' \
    || fail "udevadm did not read the rules file"
if echo "$out" | grep '70-vyr-trimdeck.rules:[0-9]'; then
    fail "udevadm reports problems in the rules file"
fi
echo "udev rules ok"
