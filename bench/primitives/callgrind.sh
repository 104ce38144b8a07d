#!/bin/sh
# Instruction counts of the primitives' workloads under callgrind: instructions per pixel or
# sample of each workload, counted inside RunWorkload only (the image build and start-up are left
# out). Usage: bench/primitives/callgrind.sh [path to bench_primitives] [runs per workload]
set -eu
bench=${1:-build/bin/bench_primitives}
runs=${2:-3}
if [ ! -x "$bench" ]; then
    echo "no benchmark binary at $bench (build the target bench_primitives)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-34s %14s %12s\n' workload instructions per-item
"$bench" --list-workloads | while IFS= read -r name; do
    file="$out/cg.out"
    info=$(valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect='*RunWorkload*' \
        "$bench" --workload "$name" "$runs" 2>/dev/null)
    items=$(printf '%s\n' "$info" | awk '/^items/ {print $2; exit}')
    unit=$(printf '%s\n' "$info" | awk '/^items/ {print $4; exit}')
    total=$(awk '/^(summary|totals):/ {print $2; exit}' "$file")
    printf '%-34s %14s %12s\n' "$name" "$total" \
        "$(awk -v t="$total" -v n="$items" -v u="$unit" 'BEGIN {printf "%.2f/%s", t / n, u}')"
done
