#!/bin/sh
# The link lines agree with the layers: each library and program of src/
# links only libraries of its own folder and of the folders beneath it
# (layers.txt). Prints every link that reaches up or sideways, and fails if
# there is one.
# $1: the links, one a line: "folder target linked-folder linked-target" (the
# build writes them for src/ as it configures).
. "$(dirname "$0")/layers.sh"
layer_pairs | awk '
    NR == FNR {
        beneath[$1, $2] = 1
        next
    }
    NF == 4 && !(($1, $3) in beneath) {
        print $2 " (" $1 ") links " $4 " (" $3 "), which is not beneath it"
        found = 1
    }
    END { exit found }' - "$1"
