#!/usr/bin/env bash
# Builds and runs every test: (1) native Release, (2) native with AddressSanitizer and
# UndefinedBehaviorSanitizer, (3) the i686 Windows DLLs and test programs under Wine,
# (4) each fuzz target for a short smoke run. Benchmarks are built; the decode benchmark's short run
# prints its table in the native stage.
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

failed=0
tests_passed=0
tests_failed=0
count_tests() {  # log: adds the ctest counts of one run to the totals
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  [ -n "$line" ] || return 0
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  tests_passed=$((tests_passed + total - bad))
  tests_failed=$((tests_failed + bad))
}
run_ctest() {  # build dir, extra ctest args...
  local dir=$1; shift
  local rc=0
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" 2>&1 | tee "$dir.ctest.log" || rc=1
  count_tests "$dir.ctest.log"
  return $rc
}
run_step() {  # name, command...: runs one stage; a failing stage is reported and the next runs
  local name=$1; shift
  step "$name"
  if "$@"; then
    summary+=("$name: passed")
  else
    summary+=("$name: FAILED")
    failed=$((failed + 1))
  fi
}

native_release() {
  configure out/release -DCMAKE_BUILD_TYPE=Release &&
  cmake --build out/release -j "$jobs" &&
  run_ctest out/release --timeout 900 || return 1
  # The decode benchmark's short run prints its table into the log; its figures are never checked.
  step "decode benchmark (short run, figures not checked)"
  bash bench/decode/run.sh --build out/release --short || echo "decode benchmark: did not run"
}

native_sanitizers() {
  configure out/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_SANITIZE=ON -DVMR_BENCH=OFF &&
  cmake --build out/asan -j "$jobs" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest out/asan --timeout 1800
}

windows_wine() {
  configure out/win32 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" &&
  cmake --build out/win32 -j "$jobs" || return 1
  local prefix rc
  prefix=$(mktemp -d /tmp/vmr-wine.XXXXXX)
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  rc=0
  run_ctest out/win32 --timeout 1800 || rc=1
  wineserver -k || true
  rm -rf "$prefix"
  unset WINEPREFIX
  return $rc
}

run_step "native Release" native_release
run_step "native AddressSanitizer + UndefinedBehaviorSanitizer" native_sanitizers
run_step "i686 Windows under Wine" windows_wine

step "fuzz smoke (${smoke}s each)"
fuzz_failed=0
if ! { configure out/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVMR_FUZZ=ON \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build out/fuzz -j "$jobs"; }; then
  fuzz_failed=1
  rm -f out/fuzz/bin/fuzz_*
fi
# A whole decode of a noisy picture can take tens of seconds under the sanitizers (the rows kind
# ranks every stretch of a row again): the decode targets get a longer per-input time-out.
fuzz_timeout() { case $1 in decode_*) echo 120 ;; *) echo 10 ;; esac; }
fuzz_count=0
pids=()
names=()
for exe in out/fuzz/bin/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  work=$(mktemp -d /tmp/vmr-fuzz.XXXXXX)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$root/$exe" -max_total_time="$smoke" -timeout="$(fuzz_timeout "$name")" \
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
[ $fuzz_failed -eq 0 ] || failed=$((failed + 1))

echo
echo "==== summary"
printf '%s\n' "${summary[@]}"
tests_passed=$((tests_passed + fuzz_count - fuzz_failed))
tests_failed=$((tests_failed + fuzz_failed))
echo "all: $tests_passed passed, $tests_failed failed"
[ $failed -eq 0 ]
