#!/usr/bin/env bash
# Builds and runs every test: (1) native Release, (2) native with AddressSanitizer and
# UndefinedBehaviorSanitizer, (3) the i686 Windows DLLs and test programs under Wine,
# (4) each fuzz target for a short smoke run. Benchmarks are built, not run.
# Build folders: out/release, out/asan, out/win32, out/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
smoke=${FUZZ_SECONDS:-15}

bash scripts/install-deps.sh

declare -a summary
step() { echo; echo "==== $*"; }

configure() {  # dir, extra args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DVMR_WERROR=ON "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; return 1; }
}

mkdir -p out

step "native Release"
configure out/release -DCMAKE_BUILD_TYPE=Release
cmake --build out/release -j "$jobs"
ctest --test-dir out/release -j "$jobs" --output-on-failure --timeout 900
summary+=("native Release: passed")

step "native AddressSanitizer + UndefinedBehaviorSanitizer"
configure out/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_SANITIZE=ON -DVMR_BENCH=OFF
cmake --build out/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir out/asan -j "$jobs" --output-on-failure --timeout 1800
summary+=("native sanitizers: passed")

step "i686 Windows under Wine"
configure out/win32 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake"
cmake --build out/win32 -j "$jobs"
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/vmr-wine.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
wineserver -w
ctest --test-dir out/win32 -j "$jobs" --output-on-failure --timeout 1800
wineserver -k || true
rm -rf "$WINEPREFIX"
summary+=("Windows under Wine: passed")

step "fuzz smoke (${smoke}s each)"
configure out/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build out/fuzz -j "$jobs"
fuzz_failed=0
fuzz_count=0
pids=()
names=()
for exe in out/fuzz/bin/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  work=$(mktemp -d /tmp/vmr-fuzz.XXXXXX)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$root/$exe" -max_total_time="$smoke" -timeout=10 \
     -rss_limit_mb=2048 "$work" >"$root/out/fuzz/$name.log" 2>&1; rc=$?; rm -rf "$work"; exit $rc) &
  pids+=($!)
  names+=("$name")
  fuzz_count=$((fuzz_count + 1))
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok"
  else
    echo "fuzz ${names[$i]}: FAILED"; tail -40 "out/fuzz/${names[$i]}.log"; fuzz_failed=$((fuzz_failed + 1))
  fi
done
summary+=("fuzz smoke: $((fuzz_count - fuzz_failed)) of $fuzz_count targets clean")

echo
echo "==== summary"
printf '%s\n' "${summary[@]}"
[ $fuzz_failed -eq 0 ]
