#!/usr/bin/env bash
# Compares two recordings of scripts/record_outputs.sh byte for byte.
#
#   scripts/compare_outputs.sh BEFORE AFTER
#
# Lists each run whose record differs (or that only one recording has) with the first lines of
# its diff, then prints "N runs compared, M differ".  Exit status 1 when any differ, 2 on bad
# usage.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 BEFORE AFTER" >&2; exit 2; }
before=$1
after=$2
for dir in "$before" "$after"; do
  [ -d "$dir" ] || { echo "no recording in $dir" >&2; exit 2; }
done

# Lines of diff shown per differing run.
shown=${VESKARIN_DIFF_LINES:-20}

compared=0
differ=0
while IFS= read -r run; do
  compared=$((compared + 1))
  if [ ! -f "$before/$run" ]; then
    echo "only in $after: $run"
  elif [ ! -f "$after/$run" ]; then
    echo "only in $before: $run"
  elif cmp -s "$before/$run" "$after/$run"; then
    continue
  else
    echo "differs: $run"
    diff -a -u --label before --label after "$before/$run" "$after/$run" | head -n "$shown" || true
  fi
  differ=$((differ + 1))
done < <({ (cd "$before" && find . -type f) && (cd "$after" && find . -type f); } |
  sed 's|^\./||' | LC_ALL=C sort -u)

echo "$compared runs compared, $differ differ"
[ "$differ" -eq 0 ]
