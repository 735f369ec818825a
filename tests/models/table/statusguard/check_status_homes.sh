#!/bin/sh
# Status texts and status bytes each have one home. Fails, naming the lines,
# when a model file under the folder given keeps
#   - a frame-rate text of its own (a literal such as "59.94"): rates are
#     VideoTexts::RateText, in common/videotexts;
#   - a table of SDI formats (rows of raster and scan such as {"1080", "i"}):
#     VideoTexts::HdSdiFormatOf;
#   - a status byte array of its own (a uint8 array member): the status bytes
#     belong to the panel's status image.
# Usage: check_status_homes.sh <src/models>
models="${1:?usage: check_status_homes.sh <models folder>}"
cd "$models" || exit 2

sources() {
    find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | grep -v '^common/videotexts\.' | sort
}

failed=0
report() {
    echo "$1:"
    echo "$2" | sed 's/^/    /'
    failed=1
}

rates=$(sources | xargs grep -HnE '"(59\.94|29\.97|23\.98|47\.9[56]|14\.98)"')
[ -n "$rates" ] && report "frame-rate texts outside common/videotexts" "$rates"

formats=$(sources | xargs grep -HnE '\{ *"(1080|720|2K1080)", *"(i|p|psf|PsF)"')
[ -n "$formats" ] && report "SDI format tables outside common/videotexts" "$formats"

bytes=$(sources | xargs grep -HnE '(\buint8 +m[A-Z][A-Za-z0-9_]*\[|std::array<uint8, *[0-9A-Za-z_]+> +m[A-Z])')
bytes=$(echo "$bytes" | grep -v '^$')
[ -n "$bytes" ] && report "status byte arrays kept by a model file" "$bytes"

exit $failed
