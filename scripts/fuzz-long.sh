#!/usr/bin/env bash
# Runs every fuzz target (or those named) for longer than the test command's smoke run.
#   bash scripts/fuzz-long.sh [seconds] [target ...]
# New inputs found are kept in out/fuzz/corpus/<target>/; crashes land in out/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
shift || true
bash scripts/install-deps.sh --native-only
cmake -S . -B out/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build out/fuzz -j "$(nproc)"
# The decode targets go up to 2048 x 2048 pictures here (the smoke run stays at 512).
export VMR_FUZZ_MAX_SIDE=${VMR_FUZZ_MAX_SIDE:-2048}
mkdir -p out/fuzz/crashes
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in out/fuzz/bin/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi
for t in "${targets[@]}"; do
  corpus=out/fuzz/corpus/$t
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$t" ] && cp -rn "fuzz/corpus/$t/." "$corpus/"
  echo "== $t for ${seconds}s"
  case $t in decode_*) per_input=300 ;; *) per_input=10 ;; esac
  "$root/out/fuzz/bin/fuzz_$t" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb=2048 \
    -artifact_prefix="$root/out/fuzz/crashes/$t-" "$corpus"
done
