#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the Windows cross build need.
# As root it installs what is missing; otherwise it prints the command to run.
set -euo pipefail

native=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev googletest libbenchmark-dev
        librapidxml-dev libzxing-dev zxing-cpp-tools libzint-dev libtiff-dev libtiff-tools
        libfreetype-dev valgrind python3 llvm-14 libtesseract-dev tesseract-ocr-eng
        fonts-ocr-b fonts-ocr-a fonts-dejavu-core fonts-ipaexfont-gothic fonts-liberation fonts-freefont-ttf
        fonts-go fonts-courier-prime)
windows=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev wine wine32:i386)

want=("${native[@]}")
if [ "${1:-}" != "--native-only" ]; then
  want+=("${windows[@]}")
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

need_i386=0
for p in "${missing[@]}"; do
  case "$p" in *:i386) need_i386=1 ;; esac
done

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root:" >&2
  [ $need_i386 -eq 1 ] && echo "  dpkg --add-architecture i386" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
if [ $need_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -q i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
