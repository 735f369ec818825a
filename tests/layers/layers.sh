# Sourced by the layer checks. Prints "folder beneath" for each folder of
# layers.txt and each folder it may use, itself included.
layer_pairs() {
    awk '/^[ \t]*#/ || !/:/ { next }
        {
            name = $1
            sub(/:$/, "", name)
            print name, name
            for (i = 2; i <= NF; i++)
                print name, $i
        }' "$(dirname "$0")/layers.txt"
}
