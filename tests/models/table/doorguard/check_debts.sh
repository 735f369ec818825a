#!/bin/sh
# Model code keeps no debt of its own: a write the program owes a converter
# lives in the door (an OwedWrite), which writes it only once the converter
# has said who it is, and never into another. The settings a debt would
# write are the image a block gives (SettingsImage()); model code takes one
# into a local, or hands it to the door (Owe, OweTo), and never keeps it in
# a member, from where a panel's own timer could write it past that gate.
# Prints each place as path:line:text and fails if there is one.
# Usage: check_debts.sh <models folder>
models="${1:?usage: check_debts.sh <models folder>}"

sources=$(find "$models" \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort)
# Each statement (up to its semicolon, over several lines) with its comments
# taken out, as path:line:text, the line where it starts.
statements=$(awk '
    FNR == 1 { text = ""; start = 0 }
    {
        line = $0
        sub(/\/\/.*/, "", line)
        if (text == "") start = FNR
        text = text " " line
        if (index(line, ";") || index(line, "{") || index(line, "}")) {
            gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text)
            print FILENAME ":" start ":" text
            text = ""
        }
    }
' $sources)
kept=$(printf '%s\n' "$statements" | grep -E 'SettingsImage[[:space:]]*\(' |
    grep -E '(\bm[A-Z][A-Za-z0-9_]*|this[[:space:]]*->[[:space:]]*[A-Za-z_][A-Za-z0-9_]*)[[:space:]]*(\[[^]]*\])?[[:space:]]*(=[^=]|\.[[:space:]]*(assign|push_back|emplace_back|insert|emplace)[[:space:]]*\(|\{)')
if [ -n "$kept" ]; then
    echo "settings images kept in members of model code (owe them through the door):"
    echo "$kept"
    exit 1
fi
exit 0
