#!/usr/bin/env bash
# Checks the folder layering declared in cmake/layers.txt: every `#include "folder/..."` of a library
# folder names a folder that stands before it in one of its stacks. Prints each offending file and
# line and exits 1; exits 0 when the tree keeps the order.
# Usage: check-layers.sh [source root]   (default: the repository this script is in)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=$root/cmake/layers.txt
[ -f "$layers" ] || { echo "check-layers: no $layers" >&2; exit 2; }

awk -v root="$root" '
  FNR == NR {
    if ($0 ~ /^[ \t]*#/ || $0 !~ /:/) next
    for (i = 2; i <= NF; i++) {
      f = $i; known[f] = 1
      # allowed[f, g]: g stands before f in this stack
      for (j = 2; j < i; j++) allowed[f, $j] = 1
      if (!(f in seen)) { seen[f] = 1; order[++n] = f }
    }
    next
  }
  END {
    bad = 0
    for (k = 1; k <= n; k++) {
      f = order[k]
      cmd = "cd \"" root "\" && find \"" f "\" -type f \\( -name \"*.h\" -o -name \"*.cpp\" -o -name \"*.hpp\" \\) 2>/dev/null | sort"
      while ((cmd | getline file) > 0) {
        line = 0
        while ((getline text < (root "/" file)) > 0) {
          line++
          if (text !~ /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\//) continue
          target = text
          sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", target)
          sub(/\/.*/, "", target)
          if (target == f) continue
          if (!(target in known)) {
            printf "%s:%d: includes folder %s/, which is not in cmake/layers.txt\n", file, line, target
            bad = 1
          } else if (!((f, target) in allowed)) {
            printf "%s:%d: %s/ may not include %s/, which stands above it (or apart) in cmake/layers.txt\n", file, line, f, target
            bad = 1
          }
        }
        close(root "/" file)
      }
      close(cmd)
    }
    exit bad
  }
' "$layers" /dev/null
