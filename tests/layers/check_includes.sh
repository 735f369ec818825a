#!/bin/sh
# Each folder of src/ that holds code is one library and includes only its
# own headers and those of the libraries beneath it (layers.txt), whatever
# form the include takes: "app/x.h", <app/x.h>, "../app/x.h". The header
# generated from a form (ui_x.h) is its own folder's alone. Within models/,
# common/ comes first, then the family bases (the Families table of
# models/README.md), then the members, then the table in models/ itself; a
# family's base is for the members the table lists (a member may stand on the
# families it is listed in, and on no other).
# Prints every include that reaches up (or sideways into a library that is
# not beneath it) and every folder of code in no layer, and fails if there
# is one.
# $1: the src folder to check.
src=${1%/}
. "$(dirname "$0")/layers.sh"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
layer_pairs >"$work/layers"

found=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    if ! grep -q "^$folder $folder\$" "$work/layers" &&
        find "$dir" -name '*.h' -o -name '*.hpp' -o -name '*.cpp' | grep -q .; then
        echo "$folder: a folder of sources in no layer"
        found=1
    fi
done

# Every file, by its path from src: what a quoted include finds beside its file.
(cd "$src" && find . -type f | sed 's#^\./##') >"$work/files"

# "family F" for each family base's folder, "member M F" for each folder the
# family lists among its members.
if [ -f "$src/models/README.md" ]; then
    awk -F'|' '
        /^## / { families = ($0 ~ /^## Families/); next }
        families && /^\|/ {
            if (!match($3, /`[a-z0-9_]+\/`/))
                next
            family = substr($3, RSTART + 1, RLENGTH - 3)
            print "family " family
            members = $7
            while (match(members, /`[a-z0-9_]+\/`/)) {
                print "member " substr(members, RSTART + 1, RLENGTH - 3) " " family
                members = substr(members, RSTART + RLENGTH)
            }
        }' "$src/models/README.md" >"$work/families"
else
    : >"$work/families"
fi

# path:line:text of every include.
(cd "$src" && grep -rnE --include=*.h --include=*.hpp --include=*.cpp '^[ 	]*#[ 	]*include[ 	]*[<"]' .) |
    sed 's#^\./##' >"$work/includes"

awk -v src="$src" -v layers="$work/layers" -v files="$work/files" -v families="$work/families" '
    function dirOf(path) {
        if (path !~ /\//)
            return ""
        sub(/\/[^\/]*$/, "", path)
        return path
    }
    # a/b/../c as c; a path above the root keeps its leading "..".
    function normalize(path,    parts, kept, n, k, i, out) {
        n = split(path, parts, "/")
        k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".")
                continue
            if (parts[i] == ".." && k > 0 && kept[k] != "..")
                k--
            else
                kept[++k] = parts[i]
        }
        out = ""
        for (i = 1; i <= k; i++)
            out = out (i > 1 ? "/" : "") kept[i]
        return out
    }
    # The library a path belongs to; in models/, its folder there.
    function unitOf(path,    parts, n) {
        n = split(path, parts, "/")
        if (parts[1] == "models" && n >= 3)
            return "models/" parts[2]
        return parts[1]
    }
    function topOf(unit) {
        sub(/\/.*/, "", unit)
        return unit
    }
    function modelRank(unit) {
        if (unit == "models")
            return 3
        if (unit == "models/common")
            return 0
        return (substr(unit, 8) in family) ? 1 : 2
    }
    # Why the includer may not include from target; empty when it may.
    function refusal(includer, target, isForm,    from, to) {
        if (isForm && target != includer)
            return "the header of a form of " target ", which only its own folder includes"
        from = topOf(includer)
        to = topOf(target)
        if (from != to)
            return ((from, to) in beneath) ? "" : from " includes from " to ", which is not beneath it"
        if (from != "models" || includer == target)
            return ""
        if ((substr(includer, 8), substr(target, 8)) in member)
            return ""
        if (modelRank(target) == 1 && modelRank(includer) == 2)
            return includer " includes from " target \
                ", the base of a family the Families table does not list it in"
        if (modelRank(target) < modelRank(includer))
            return ""
        return includer " includes from " target \
            ", which is not beneath it: in models, common < family bases < members < the table"
    }
    BEGIN {
        while ((getline line < layers) > 0) {
            split(line, pair, " ")
            top[pair[1]] = 1
            beneath[pair[1], pair[2]] = 1
        }
        while ((getline line < files) > 0) {
            exists[line] = 1
            if (line ~ /\//) {
                first = line
                sub(/\/.*/, "", first)
                top[first] = 1
            }
            if (line ~ /\.ui$/) {
                base = line
                sub(/.*\//, "", base)
                sub(/\.ui$/, "", base)
                form["ui_" base ".h"] = unitOf(line)
            }
        }
        while ((getline line < families) > 0) {
            split(line, word, " ")
            if (word[1] == "family")
                family[word[2]] = 1
            else
                member[word[2], word[3]] = 1
        }
    }
    {
        file = $0
        sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        number = rest
        sub(/:.*/, "", number)
        text = substr(rest, length(number) + 2)

        named = text
        sub(/^[ \t]*#[ \t]*include[ \t]*/, "", named)
        quoted = substr(named, 1, 1) == "\""
        named = substr(named, 2)
        end = index(named, quoted ? "\"" : ">")
        if (end == 0)
            next
        path = substr(named, 1, end - 1)

        base = path
        sub(/.*\//, "", base)
        isForm = base in form
        if (isForm) {
            target = form[base]
        } else {
            # As the compiler looks: a quoted path beside its file first,
            # then from src/; a path into no folder of ours is none of ours.
            here = normalize(dirOf(file) "/" path)
            first = path
            sub(/\/.*/, "", first)
            if (quoted && (path ~ /^\.\.?\// || here in exists))
                resolved = here
            else if (path ~ /\// && first in top)
                resolved = normalize(path)
            else
                next
            if (resolved == ".." || resolved ~ /^\.\.\//)
                next
            target = unitOf(resolved)
        }
        why = refusal(unitOf(file), target, isForm)
        if (why != "")
            print src "/" file ":" number ":" text "  (" why ")"
    }' "$work/includes" | sort >"$work/hits"

if [ -s "$work/hits" ]; then
    cat "$work/hits"
    found=1
fi
exit $found
