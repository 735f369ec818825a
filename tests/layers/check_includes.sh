#!/bin/sh
# Each folder of src/ that holds code is one library and includes only its
# own headers and those of the libraries beneath it. Prints every include
# that reaches up (or sideways into a library that is not beneath it), and
# every folder of code in no layer, and fails if there is one.
# $1: the src folder to check.
src=$1

# The folders each folder may include from, its own included.
beneath() {
    case $1 in
    base) echo "base" ;;
    widgets) echo "base widgets" ;;
    protocol) echo "base protocol" ;;
    catalogue) echo "base protocol catalogue" ;;
    platform) echo "base protocol catalogue platform" ;;
    engine) echo "base protocol catalogue platform engine" ;;
    lut) echo "base protocol catalogue platform engine lut" ;;
    discovery) echo "base protocol catalogue platform engine widgets discovery" ;;
    app) echo "base protocol catalogue platform engine lut widgets discovery app" ;;
    models) echo "base protocol catalogue platform engine lut widgets discovery app models" ;;
    program) echo "base protocol catalogue platform engine lut widgets discovery app models program" ;;
    *) echo "" ;;
    esac
}

found=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    allowed=$(beneath "$folder")
    if [ -z "$allowed" ]; then
        if find "$dir" -name '*.h' -o -name '*.cpp' | grep -q .; then
            echo "$folder: a folder of sources in no layer"
            found=1
        fi
        continue
    fi
    pattern=$(echo "$allowed" | tr ' ' '|')
    hits=$(grep -rnE --include=*.h --include=*.cpp '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z0-9_]+/' "$dir" |
        grep -vE "include[[:space:]]*\"($pattern)/")
    if [ -n "$hits" ]; then
        echo "$hits"
        found=1
    fi
done
exit $found
