# SPDX-License-Identifier: GPL-3.0-or-later
# Passes libFuzzer's output through and, in place of its per-function coverage lines
# (-print_coverage=1), prints how many edges of each file of the core the run covered.
/^(UN)?COVERED_FUNC:/ {
    split($5, edges, "/")
    file = $NF
    sub(/:[0-9]+$/, "", file)
    if (file ~ /\/core\/[^\/]+$/) {
        sub(/.*\//, "core/", file)
        covered[file] += edges[1]
        total[file] += edges[2]
    }
    next
}
/^  UNCOVERED_PC:/ { next }
{ print }
END {
    for (file in total) printf "edges covered in %s: %d of %d\n", file, covered[file], total[file]
}
