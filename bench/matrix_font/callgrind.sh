#!/bin/sh
# Instructions of one matrix-font row read under callgrind, counted inside RunWorkload only (the
# font build and start-up are left out), and per character.
# Usage: bench/matrix_font/callgrind.sh [path to bench_matrix_font] [rows]
set -eu
bench=${1:-build/bin/bench_matrix_font}
rows=${2:-3}
if [ ! -x "$bench" ]; then
    echo "no benchmark binary at $bench (build the target bench_matrix_font)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
file="$out/cg.out"
info=$(valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect='*RunWorkload*' \
    "$bench" --workload "$rows" 2>/dev/null)
chars=$(printf '%s\n' "$info" | awk '/^characters/ {print $2; exit}')
total=$(awk '/^(summary|totals):/ {print $2; exit}' "$file")
printf 'instructions %s over %s characters: %s per character\n' "$total" "$chars" \
    "$(awk -v t="$total" -v n="$chars" 'BEGIN {printf "%.0f", t / n}')"
