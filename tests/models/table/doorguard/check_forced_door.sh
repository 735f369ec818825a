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
#  - a class a core header befriends and defines (the window, which alone
#    starts a LUT job), defined again by a model that does not read the core's
#    header: the compiler would let the copy in;
#  - a class nested in a core class (the thread of a LUT job), defined by a
#    model: as a member of the core class it has the class's access;
#  - compile flags or definitions set by a model folder's CMakeLists.txt;
#  - the program ended past the window's close, which asks before a quit that
#    leaves writes owed: the application's quit, exit or closeAllWindows (by
#    its class, its instance, or by name to the instance), a Quit event, the
#    C library's exit and its kin, a signal the program closes on raised.
#    Comments and strings are not code: a panel may name them.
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
# Those a core header defines are the model's to use, never to define.
headers=$(find "$src" -path "$src/models" -prune -o \( -name '*.h' -o -name '*.hpp' \) -print)
befriended=$(sed -nE 's/.*friend[[:space:]]+(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*).*/\2/p' \
    $headers | sort -u)
friends=""
defined=""
for name in $befriended; do
    if grep -qE "(class|struct)[[:space:]]+$name([[:space:]]+final)?[[:space:]]*([:{]|$)" $headers; then
        defined="$defined$name|"
    else
        friends="$friends$name|"
    fi
done
friends=${friends%|}
defined=${defined%|}
# Every class a core header declares or defines, nested ones too.
core=$(sed -nE 's/^[[:space:]]*(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*).*/\2/p' \
    $headers | sort -u | tr '\n' '|')
core=${core%|}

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
# A definition: the name followed by a base clause, a brace or the line's end
# (the house style puts the brace on a line of its own).
if [ -n "$defined" ]; then
    say "classes the core befriends defined in model code:" "$(printf '%s\n' "$logical" |
        grep -E "\b(class|struct)[[:space:]]+($defined)([[:space:]]+final)?[[:space:]]*([:{]|//|$)")"
fi
# A class nested in a core class, defined in model code (class CLutJob::Worker
# {...}): a nested class is a member with its class's access, so the copy
# reads what the class keeps private, whether or not the core defines the
# nested class in a .cpp. A model's own classes nest what they like.
if [ -n "$core" ]; then
    say "classes nested in a core class defined in model code:" "$(printf '%s\n' "$logical" |
        grep -E "\b(class|struct)[[:space:]]+(::[[:space:]]*)?($core)[[:space:]]*::[[:space:]]*[A-Za-z_][A-Za-z0-9_]*([[:space:]]+final)?[[:space:]]*([:{]|//|$)")"
fi
say "compile flags set by model folders:" "$(find "$models" -name CMakeLists.txt | sort |
    xargs -r grep -nHE '(compile|COMPILE)_(options|definitions|OPTIONS|DEFINITIONS|FLAGS)|'\
'add_definitions|CMAKE_[A-Z_]*FLAGS|-Wno-|(^|[[:space:]"])-D[A-Za-z_]')"

# Each logical line as the compiler reads it: its comments gone (a /* */
# comment over several lines too) and, with strings 0, the text of its
# strings and characters gone as well, their quotes kept. A quote after a
# number's digits is a digit separator (1'000'000).
code_of() {
    printf '%s\n' "$logical" | awk -v strings="$1" '
        {
            match($0, /^[^:]*:[0-9]+:/)
            where = substr($0, 1, RLENGTH); text = substr($0, RLENGTH + 1)
            file = substr(where, 1, index(where, ":") - 1)
            if (file != last) { block = 0; last = file }
            out = ""; quote = ""; number = 0; before = ""
            for (i = 1; i <= length(text); i++) {
                c = substr(text, i, 1); two = substr(text, i, 2)
                if (block) {
                    if (two == "*/") { block = 0; i++; out = out " " }
                    continue
                }
                if (quote != "") {
                    if (c == "\\") { if (strings) out = out two; i++; continue }
                    if (c == quote) quote = ""
                    if (strings || quote == "") out = out c
                    continue
                }
                if (two == "//") break
                if (two == "/*") { block = 1; i++; continue }
                if (c ~ /[A-Za-z0-9_]/ && before !~ /[A-Za-z0-9_]/) number = (c ~ /[0-9]/)
                if (c == "\"" || (c == "\047" && !(number && before ~ /[0-9A-Fa-f]/))) quote = c
                out = out c; before = c
            }
            print where out
        }'
}
# The application's ends by its class (a call, or a pointer to connect), by
# its instance, or named to its instance as a slot; a Quit event; the C
# library's ends and the signals the program closes on, called as functions
# (a thread's quit and exit are its members, and left alone).
app='(QCoreApplication|QGuiApplication|QApplication)[[:space:]]*::[[:space:]]*'
instance="(\\bqApp|\\bqGuiApp|\\b${app}instance[[:space:]]*\\([[:space:]]*\\))"
ends='(quit|exit|closeAllWindows)\b'
called='(\bstd[[:space:]]*::[[:space:]]*|(^[^:]+:[0-9]+:|[^A-Za-z0-9_.>:])(::[[:space:]]*)?)'
say "the program ended past the window in model code:" "$( {
    code_of 0 | grep -E "\\b$app$ends|$instance[[:space:]]*->[[:space:]]*$ends|"\
"\\bQEvent[[:space:]]*::[[:space:]]*Quit\\b|$called(exit|_exit|_Exit|quick_exit|raise|kill)[[:space:]]*\\("
    code_of 1 | grep -E "$instance.*(SLOT[[:space:]]*\\([[:space:]]*|\")$ends"
} | sort -t: -k1,1 -k2,2n -u)"
exit $found
