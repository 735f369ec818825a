#!/bin/sh
# Model code reads of the rest of src/ only the headers the list allows, judged
# on what the compiler read: the dependency file the build writes beside each
# object of the model library (Makefiles keep them), whatever form an include
# takes (a macro, a relative path). Model code is src/models/ and the folder
# given; a header of the source tree outside src/ (a test's), or one the build
# generated for another folder (its form), is refused too; the system's and
# Qt's are not judged.
# Where an object read a refused header, the compiler's preprocessor runs
# again on its source, with the flags of compile_commands.json, to name each
# line of model code that led there:
#   path:line: reads header [(through the header that includes it)]
# Usage: check_reads.sh <allowed list> <source root> <build root> <model folder> <objects...>
# (the objects as arguments, or ;-separated as $<TARGET_OBJECTS:...> gives them)
list="${1:?usage: check_reads.sh <list> <source root> <build root> <model folder> <objects>}"
root="${2:?usage: check_reads.sh <list> <source root> <build root> <model folder> <objects>}"
build="${3:?usage: check_reads.sh <list> <source root> <build root> <model folder> <objects>}"
models="${4:?usage: check_reads.sh <list> <source root> <build root> <model folder> <objects>}"
shift 4
objects="$*"

# The judgement, shared by both passes: refused(path) is 0 for a header
# model code may read, else what to call it.
judge='
function norm(p,    n, part, i, out, depth) {
    n = split(p, part, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (depth > 0) depth--; continue }
        out[++depth] = part[i]
    }
    p = ""
    for (i = 1; i <= depth; i++) p = p "/" out[i]
    return p
}
function under(p, dir) { return index(p, dir "/") == 1 }
function modelcode(p) { return under(p, models) || under(p, root "/src/models") }
function shown(p) {
    if (under(p, build)) return p
    if (under(p, root)) return substr(p, length(root) + 2)
    return p
}
function refused(p,    rel, i) {
    if (modelcode(p)) return 0
    if (under(p, build)) return under(p, build "/src/models") ? 0 : shown(p)
    if (under(p, root "/src")) {
        rel = substr(p, length(root "/src") + 2)
        if (rel in allowed) return 0
        for (i = 1; i <= folders; i++)
            if (index(rel, folder[i]) == 1) return 0
        return shown(p)
    }
    return under(p, root) ? shown(p) : 0
}
FILENAME == list {
    sub(/#.*/, "")
    if (NF == 0) next
    if ($1 ~ /\/\*$/) folder[++folders] = substr($1, 1, length($1) - 1)
    else allowed[$1] = 1
    next
}
'
norm_dirs() { (cd "$1" && pwd); }
root=$(norm_dirs "$root") && build=$(norm_dirs "$build") && models=$(norm_dirs "$models") &&
    list="$(norm_dirs "$(dirname "$list")")/$(basename "$list")" || exit 2

deps=""
for object in $(printf '%s' "$objects" | tr ';' ' '); do
    case "$object" in *.o) ;; *) continue ;; esac
    if [ ! -f "$object.d" ]; then
        echo "no dependency file beside $object: build with the Makefiles generator first"
        exit 1
    fi
    deps="$deps $object.d"
done
if [ -z "$deps" ]; then
    echo "no objects to judge"
    exit 1
fi

# Each dependency file that read a refused header, with the source it built
# (the first source file after the object's name).
hits=$(awk -v list="$list" -v root="$root" -v build="$build" -v models="$models" "$judge"'
    FNR == 1 { source = "" }
    {
        gsub(/\\ /, "\001"); sub(/\\$/, "")
        for (i = 1; i <= NF; i++) {
            if ($i ~ /:$/ && FNR == 1 && i == 1) continue
            p = $i; gsub("\001", " ", p)
            p = norm(p)
            # The source is the first source file named: clang lists files
            # of its own first (the ignore list of a sanitizer).
            if (source == "" && p ~ /\.(c|cc|cpp|cxx)$/) { source = p; continue }
            what = refused(p)
            if (what && !((FILENAME, what) in said)) {
                said[FILENAME, what] = 1
                print source "\t" what
            }
        }
    }
' "$list" $deps)
if [ -z "$hits" ]; then
    echo "$(echo $deps | wc -w) objects of model code read only what $(basename "$list") allows"
    exit 0
fi

echo "model code reads what $(basename "$list") does not allow:"
for source in $(printf '%s\n' "$hits" | cut -f1 | sort -u); do
    # The source's compile command: "directory", "command", "file", in that order.
    command=$(awk -v file="$source" '
        function value(line) {
            sub(/^[^:]*: *"/, "", line); sub(/",? *$/, "", line)
            gsub(/\\\\/, "\001", line); gsub(/\\"/, "\"", line); gsub("\001", "\\", line)
            return line
        }
        /^ *"directory":/ { directory = value($0) }
        /^ *"command":/ { command = value($0) }
        /^ *"file":/ && value($0) == file { print directory; print command; exit }
    ' "$build/compile_commands.json")
    directory=$(printf '%s\n' "$command" | sed -n 1p)
    command=$(printf '%s\n' "$command" | sed -n 2p | sed -E 's/ -o [^ ]+ -c / -E /')
    said=""
    if [ -n "$command" ]; then
        said=$(cd "$directory" && eval "$command" 2>/dev/null |
            awk -v list="$list" -v root="$root" -v build="$build" -v models="$models" "$judge"'
            /^# [0-9]+ "/ {
                line = $2; file = $3; gsub(/^"|"$/, "", file); file = norm(file)
                entering = 0; leaving = 0
                for (i = 4; i <= NF; i++) { if ($i == 1) entering = 1; if ($i == 2) leaving = 1 }
                if (entering) {
                    what = refused(file)
                    inside = 0
                    for (i = top; i >= 1; i--) if (bad[i]) inside = 1
                    if (what && !inside) {
                        for (i = top; i >= 1 && !modelcode(stack[i]); i--) ;
                        if (i >= 1) {
                            through = i == top ? "" : " (through " shown(stack[top]) ")"
                            print shown(stack[i]) ":" at[i] ": reads " what through
                        }
                    }
                    stack[++top] = file; at[top] = line; bad[top] = what != 0
                } else if (leaving) {
                    while (top > 1 && stack[top] != file) top--
                    at[top] = line
                } else {
                    if (top == 0) top = 1
                    stack[top] = file; at[top] = line; bad[top] = 0
                }
                next
            }
            { at[top]++ }
        ' "$list" - | sort -t: -k1,1 -k2,2n | uniq)
    fi
    if [ -n "$said" ]; then
        echo "$said"
    else
        printf '%s\n' "$hits" |
            awk -F '\t' -v source="$source" '$1 == source { print source ": reads " $2 }'
    fi
done
exit 1
