#!/bin/sh
# Instruction counts of the strip finder's scan-line workloads: the finder benchmarks share one script.
# Usage: bench/strip_finder/callgrind.sh [path to bench_strip_finder] [runs per workload]
exec sh "$(dirname "$0")/../finders/callgrind.sh" "${1:-build/bin/bench_strip_finder}" "${2:-1}"
