#!/bin/sh
# Model code does not force the door: the compiler keeps the const engine and
# the core's private members shut (-Werror=cast-qual, cmake/VyrModelCode.cmake),
# and this guard refuses what would open them on purpose:
#  - const_cast, anywhere;
#  - a keyword defined or undefined as a macro (#define private public, ...),
#    and a pragma (one could switch the cast warning off);
#  - an explicit instantiation given a member (template struct
#    Rob<&CCmdEngine::mX>;): it is not checked for access;
#  - the name of a class a core header of src/ befriends without defining it
#    (a test's probe, a class of a .cpp): a model defining it would be let in;
#  - compile flags or definitions set by a model folder's CMakeLists.txt.
# Prints each as path:line:text and fails if there is one.
# Usage: check_forced_door.sh <src> <models folder>
src="${1:?usage: check_forced_door.sh <src> <models folder>}"
models="${2:?usage: check_forced_door.sh <src> <models folder>}"

# The C++ keywords: the standard lets no program define or undefine them.
keywords=$(printf '%s|' \
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char char16_t \
    char32_t class compl const constexpr const_cast continue decltype default delete do \
    double dynamic_cast else enum explicit export extern false float for friend goto if \
    inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq \
    private protected public register reinterpret_cast return short signed sizeof static \
    static_assert static_cast struct switch template this thread_local throw true try \
    typedef typeid typename union unsigned using virtual void volatile wchar_t while xor \
    xor_eq)
keywords=${keywords%|}

# The names a core header of src/ befriends that no core header defines (a
# test's probe, a class of a .cpp): a model could define one and be let in.
headers=$(find "$src" -path "$src/models" -prune -o \( -name '*.h' -o -name '*.hpp' \) -print)
befriended=$(sed -nE 's/.*friend[[:space:]]+(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*).*/\2/p' \
    $headers | sort -u)
friends=$(for name in $befriended; do
    grep -qE "(class|struct)[[:space:]]+$name([[:space:]]+final)?[[:space:]]*([:{]|$)" $headers ||
        printf '%s|' "$name"
done)
friends=${friends%|}

sources=$(find "$models" \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort)
# Each logical line (a backslash-newline joins two) with its comments between
# /* and */ taken out, as path:line:text, the line where it starts.
logical=$(awk '
    FNR == 1 { text = "" }
    { if (text == "") start = FNR; text = text $0 }
    /\\$/ { sub(/\\$/, "", text); next }
    { gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text); print FILENAME ":" start ":" text; text = "" }
' $sources)
found=0
say() {
    if [ -n "$2" ]; then
        echo "$1"
        echo "$2"
        found=1
    fi
}
say "const_cast in model code:" "$(printf '%s\n' "$logical" | grep -E '\bconst_cast\b')"
say "keywords made macros in model code:" "$(printf '%s\n' "$logical" |
    grep -E "^[^:]+:[0-9]+:[[:space:]]*#[[:space:]]*(define|undef)[[:space:]]+($keywords)\b")"
say "pragmas in model code:" "$(printf '%s\n' "$logical" |
    grep -E '^[^:]+:[0-9]+:[[:space:]]*#[[:space:]]*pragma\b|\b_Pragma\b|__pragma\b' |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*#[[:space:]]*pragma[[:space:]]+once[[:space:]]*(//.*)?$')"
# An explicit instantiation is not checked for access: one given a member's
# address or a name inside a class (template struct Rob<&CCmdEngine::mX>;)
# reads a private member. Such a statement may run over several lines.
say "explicit instantiations naming members in model code:" "$(printf '%s\n' "$logical" | awk '
    {
        match($0, /^[^:]*:[0-9]+:/); where = substr($0, 1, RLENGTH - 1)
        $0 = substr($0, RLENGTH + 1)
    }
    !held && /^[[:space:]]*(extern[[:space:]]+)?template[[:space:]]+[^<[:space:]]/ {
        held = where; text = ""
    }
    held {
        text = text " " $0
        if (index($0, ";")) {
            if (text ~ /<[^;]*(&|::)/) print held ":" text
            held = ""
        }
    }
')"
if [ -n "$friends" ]; then
    say "names the core befriends in model code:" "$(printf '%s\n' "$logical" |
        grep -E "^[^:]+:[0-9]+:.*\b($friends)\b")"
fi
say "compile flags set by model folders:" "$(find "$models" -name CMakeLists.txt | sort |
    xargs -r grep -nHE '(compile|COMPILE)_(options|definitions|OPTIONS|DEFINITIONS|FLAGS)|'\
'add_definitions|CMAKE_[A-Z_]*FLAGS|-Wno-|(^|[[:space:]"])-D[A-Za-z_]')"
exit $found
