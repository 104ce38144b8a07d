#!/usr/bin/env bash
# Runs the decode benchmark: Mirelda through its exports against Tesseract 5 on labelgen's clean
# and varied sets, generated afresh into a temporary folder.
#
#   bench/decode/run.sh [--build <folder>] [--short] [bench_decode options...]
#
# --build names the build folder (default out/release); everything else goes to bench_decode
# (--short: a few dozen labels, for CI's log; --each: one line per label; --outcomes <file>:
# Mirelda's per-label outcomes). The figures are printed, never checked: the script fails only
# when the benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=out/release
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
exe="$build/bin/bench_decode"
if [ ! -x "$exe" ]; then
  echo "bench_decode is not built in $build (needs libtesseract-dev and VMR_BENCH=ON)" >&2
  exit 1
fi
# Tesseract on one thread; OpenMP reads this when it loads.
export OMP_THREAD_LIMIT=1
exec "$exe" --data "$build/data" --library "$build/lib/libmirelda.so" --labelgen "$build/bin/labelgen" "${args[@]}"
