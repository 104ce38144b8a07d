#!/bin/sh
# Instructions per character of the Fourier font's row decode under callgrind, counted inside
# FourierWorkload only (the font build and start-up are left out).
# Usage: bench/recognition/fourier-callgrind.sh [path to bench_recognition]
set -eu
bench=${1:-build/bin/bench_recognition}
if [ ! -x "$bench" ]; then
    echo "no benchmark binary at $bench (build the target bench_recognition)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='*FourierWorkload*' \
    "$bench" --benchmark_filter='^FourierCallgrind' --benchmark_format=csv >"$out/run.csv" 2>/dev/null
chars=$(awk -F, '/FourierCallgrind/ {print $NF; exit}' "$out/run.csv" | tr -d '"')
total=$(awk '/^(summary|totals):/ {print $2; exit}' "$out/cg.out")
printf 'fourier decode: %s instructions over %s characters, %s per character\n' "$total" "$chars" \
    "$(awk -v t="$total" -v n="$chars" 'BEGIN {printf "%.0f", t / n}')"
