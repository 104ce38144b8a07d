#!/bin/sh
# Instruction counts of Tarsido and zint per group of bench_tarsido's texts under callgrind,
# counted inside RunGroup only (start-up and the corpus build are left out), and their ratio.
# Usage: bench/tarsido/callgrind.sh [path to bench_tarsido] [repeats per group]
set -eu
bench=${1:-build/bin/bench_tarsido}
repeats=${2:-1}
if [ ! -x "$bench" ]; then
    echo "no benchmark binary at $bench (build the target bench_tarsido)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {  # library group: instructions inside RunGroup
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='*RunGroup*' \
        "$bench" --run "$1" "$2" "$repeats" >/dev/null 2>&1
    awk '/^(summary|totals):/ {print $2; exit}' "$out/cg.out"
}
printf '%-8s %16s %16s %14s %14s %8s\n' group Tarsido zint Tarsido/text zint/text zint/Tarsido
all_t=0
all_z=0
for group in $("$bench" --list-groups); do
    texts=$("$bench" --run tarsido "$group" "$repeats" | awk '/^texts/ {print $2}')
    t=$(count tarsido "$group")
    z=$(count zint "$group")
    all_t=$((all_t + t))
    all_z=$((all_z + z))
    awk -v g="$group" -v t="$t" -v z="$z" -v n="$texts" \
        'BEGIN {printf "%-8s %16d %16d %14.0f %14.0f %8.2f\n", g, t, z, t / n, z / n, z / t}'
done
awk -v t="$all_t" -v z="$all_z" 'BEGIN {printf "%-8s %16d %16d %14s %14s %8.2f\n", "all", t, z, "", "", z / t}'
