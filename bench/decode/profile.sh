#!/usr/bin/env bash
# Counts the instructions of Mirelda's decodes per kind under callgrind, on one labelgen set pair
# drawn once: the decodes alone are counted (VmrOcrDecodeBw), initialisation and label loading
# are not. A build with -g (e.g. -DCMAKE_CXX_FLAGS=-g) gives the profiles their lines.
#
#   bench/decode/profile.sh [--build <folder>] [--seed <n>] [--out <folder>] [kind...]
#
# Prints per kind the decodes, the instructions and the instructions per decode; the callgrind
# files stay in --out (default /tmp/bench-decode-profile) for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=out/release
seed=1
out=/tmp/bench-decode-profile
kinds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) kinds+=("$1"); shift ;;
  esac
done
[ ${#kinds[@]} -gt 0 ] || kinds=(expiration voucher generic rows mynumber mrz)
exe="$build/bin/bench_decode"
[ -x "$exe" ] || { echo "bench_decode is not built in $build" >&2; exit 1; }
mkdir -p "$out"
labels=$(mktemp -d /tmp/bench-decode-labels.XXXXXX)
trap 'rm -rf "$labels"' EXIT
for set in clean varied; do
  mkdir -p "$labels/$set"
  "$build/bin/labelgen" "$labels/$set" "$set" "$seed" > /dev/null
done
printf '%-11s %8s %16s %14s\n' kind decodes instructions "per decode"
for kind in "${kinds[@]}"; do
  total=0
  decodes=0
  for set in clean varied; do
    file="$out/callgrind.$kind.$set"
    log=$(valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect=VmrOcrDecodeBw \
            "$exe" --engine mirelda --kind "$kind" --labels "$labels/$set" \
            --data "$build/data" --library "$build/lib/libmirelda.so" 2>/dev/null)
    n=$(printf '%s\n' "$log" | sed -n "s/^$kind: \([0-9]*\) labels.*/\1/p" | head -1)
    ir=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$file")
    decodes=$((decodes + ${n:-0}))
    total=$((total + ${ir:-0}))
  done
  per=0
  [ "$decodes" -eq 0 ] || per=$((total / decodes))
  printf '%-11s %8d %16d %14d\n' "$kind" "$decodes" "$total" "$per"
done
