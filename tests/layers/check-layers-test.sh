#!/usr/bin/env bash
# The layer check passes on the real tree, and fails, naming file and line, on planted includes:
# one upward, one into a folder the list does not have, one across the two libraries.
set -u
root=$1
check=$root/scripts/check-layers.sh
fail() { echo "FAIL: $*"; exit 1; }

out=$(bash "$check" "$root") || fail "the source tree breaks its own layering:"$'\n'"$out"

t=$(mktemp -d); trap 'rm -rf "$t"' EXIT
mkdir -p "$t/cmake" "$t/base" "$t/geometry" "$t/symbol" "$t/text"
cp "$root/cmake/layers.txt" "$t/cmake/"
printf '#include "base/BoundedText.h"\n#include "platform/File.h"\n' > "$t/text/Fine.cpp"
out=$(bash "$check" "$t") || fail "downward includes refused: $out"

printf '// a comment\n#include "geometry/Quad.h"\n' > "$t/base/Up.h"
printf '#include "tools/Gen.h"\n' > "$t/geometry/Out.cpp"
printf '#include "base/TextFile.h"\n' > "$t/symbol/Across.cpp"
out=$(bash "$check" "$t") && fail "planted includes passed"
for want in "base/Up.h:2:" "geometry/Out.cpp:1:" "symbol/Across.cpp:1:"; do
  grep -qF "$want" <<<"$out" || fail "no report of $want in: $out"
done
[ "$(wc -l <<<"$out")" -eq 3 ] || fail "expected three reports: $out"
echo "layers: 1 passed, 0 failed"
