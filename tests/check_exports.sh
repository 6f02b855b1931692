#!/usr/bin/env bash
# Compares the dynamic symbols a shared library defines with the functions
# its public header declares; they must be the same set.
set -euo pipefail
lib="$1"
header="$2"

declared=$(grep -E '^KIV_API' "$header" | sed -E 's/\(.*//; s/.*[ *]//' | sort -u)
exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TWDBRV]$/ {print $3}' |
           grep -vE '^(_init|_fini|_edata|_end|__bss_start)$' | sed 's/@.*//' | sort -u)

if [ "$declared" != "$exported" ]; then
  echo "exported symbols differ from the declarations of $(basename "$header"):"
  diff <(echo "$declared") <(echo "$exported") || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) symbols, all declared"
