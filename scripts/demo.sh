#!/usr/bin/env bash
# Builds the libraries and the hosts, then runs them on the bundled sample:
# Mirelda's name and version, the date read from data/sample/label.bmp with the generated data
# folder, and an Aztec Code menu symbol from Tarsido written to out/demo/aztec.tif.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh --native-only
cmake -S . -B out/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/release -j "$(nproc)" --target mirelda_host mirelda vmr_data tarsido $( [ -d host/tarsido ] && echo tarsido_host ) >/dev/null
mkdir -p out/demo
cd out/demo

echo "== Mirelda"
"$root/out/release/bin/mirelda" version || true
"$root/out/release/bin/mirelda" decode "$root/out/release/data" "$root/data/sample/label.bmp" || true

if [ -x "$root/out/release/bin/tarsido" ]; then
  echo
  echo "== Tarsido"
  "$root/out/release/bin/tarsido" "/OCRALLDCD2." /m /x4 && ls -l aztec.tif
  command -v tiffinfo >/dev/null && tiffinfo aztec.tif 2>/dev/null | sed -n '1,6p' || true
fi
