#!/bin/sh
# A panel writes its block to the converter through the door
# (ModelPanel::Write), which judges the write and says what became of it:
# no model source calls the engine's Set, SetFPGA or Flush itself, through
# Engine() or a pointer or reference named after the engine; SetFPGA, the
# engine's alone, on anything. Comment lines are left out.
# Prints each such call as path:line:text and fails if there is one.
# Usage: check_writes.sh <src/models>
models="${1:?usage: check_writes.sh <models folder>}"
hits=$(grep -rnE --include=*.h --include=*.hpp --include=*.cpp \
    -e '[Ee]ngine[A-Za-z_]*(\(\))?[[:space:]]*(->|[.])[[:space:]]*(Set|SetFPGA|Flush)[[:space:]]*\(' \
    -e '(->|[.])[[:space:]]*SetFPGA[[:space:]]*\(' "$models" |
    grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' | sort)
if [ -n "$hits" ]; then
    echo "model sources that write to the engine past the door:"
    echo "$hits"
    exit 1
fi
exit 0
