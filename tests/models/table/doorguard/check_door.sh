#!/bin/sh
# Model code reaches the window through ModelPanel only: of src/app/, a model
# source includes the door (app/modelpanel.h) and the table row
# (app/modelpaneltable.h), nothing else, whatever form the include takes
# ("app/x.h", <app/x.h>, "../../app/x.h") and whatever the source's kind.
# Prints every other include of app/ as path:line:text and fails if there is one.
# Usage: check_door.sh <src/models>
models="${1:?usage: check_door.sh <models folder>}"
hits=$(grep -rnE --include=*.h --include=*.hpp --include=*.cpp \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?app/[^">]*[">]' "$models" |
    grep -vE '["<](\.\./)*app/modelpanel(table)?[.]h[">][[:space:]]*$' | sort)
if [ -n "$hits" ]; then
    echo "model sources that include more of the window than the door:"
    echo "$hits"
    exit 1
fi
exit 0
