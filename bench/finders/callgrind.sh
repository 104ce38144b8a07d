#!/bin/sh
# Instruction counts of a finder benchmark's scan-line workloads under callgrind, counted inside
# RunWorkload only (drawing the label and start-up are left out): instructions per scan line.
# Usage: bench/finders/callgrind.sh [path to bench_finders or bench_strip_finder] [runs per workload]
set -eu
bench=${1:-build/bin/bench_finders}
runs=${2:-1}
if [ ! -x "$bench" ]; then
    echo "no benchmark binary at $bench (build the benchmark target)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-18s %14s %8s %8s %14s\n' workload instructions lines rows per-line
"$bench" --list-workloads | while IFS= read -r name; do
    file="$out/cg.out"
    info=$(valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect='*RunWorkload*' \
        "$bench" --workload "$name" "$runs" 2>/dev/null)
    lines=$(printf '%s\n' "$info" | awk '/^items/ {print $2; exit}')
    rows=$(printf '%s\n' "$info" | awk '/^items/ {print $6; exit}')
    total=$(awk '/^(summary|totals):/ {print $2; exit}' "$file")
    printf '%-18s %14s %8s %8s %14s\n' "$name" "$total" "$lines" "$rows" \
        "$(awk -v t="$total" -v n="$lines" 'BEGIN {printf "%.0f", t / n}')"
done
