#!/usr/bin/env bash
# Source coverage of each fuzz target: a coverage build replays the target's seeds (fuzz/corpus/)
# and what longer runs kept (out/fuzz/corpus/), then prints the lines and functions of the library
# folders that the target reached, file by file, and its total.
#   bash scripts/fuzz-coverage.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh --native-only
build=out/fuzz-coverage
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_FUZZ=ON -DVMR_COVERAGE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/bin/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi
folders=$(sed -n 's/^[a-z]*:[ \t]*//p' cmake/layers.txt | tr ' \t' '\n\n' | sort -u | grep . | paste -sd'|')
for t in "${targets[@]}"; do
  exe=$build/bin/fuzz_$t
  [ -x "$exe" ] || { echo "no target $t" >&2; exit 1; }
  dirs=()
  for d in "fuzz/corpus/$t" "out/fuzz/corpus/$t"; do [ -d "$d" ] && dirs+=("$d"); done
  work=$(mktemp -d)
  (cd "$work" && LLVM_PROFILE_FILE="$work/%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
     "$root/$exe" -runs=0 "${dirs[@]/#/$root/}" >/dev/null 2>&1) || true
  llvm-profdata-14 merge -sparse "$work"/*.profraw -o "$work/merged.profdata"
  echo "==== $t (inputs: ${dirs[*]:-none})"
  llvm-cov-14 report "$exe" -instr-profile="$work/merged.profdata" -show-region-summary=false \
    -show-branch-summary=false 2>/dev/null |
    awk -v pat="^(${folders})/" 'NR <= 2 || $1 ~ pat && $5 != $6 || $1 == "TOTAL"' |
    sed -E "s#^$root/##"
  rm -rf "$work"
done
