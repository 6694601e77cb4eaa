#!/usr/bin/env bash
# Instructions per typed key (with the frame drawn) in a long note, counted by callgrind: two
# runs typing few and many keys, their difference divided by the keys between them, so that
# opening the form and laying out the note first count for nothing.
#   bench/text/instructions.sh [BUILD_DIR] [LENGTH...]   (default build, 10000 50000)
set -euo pipefail
build=${1:-build}
shift || true
lengths=("$@")
((${#lengths[@]})) || lengths=(10000 50000)
few=10
many=50
cd "$build"
count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" bin/text_long_note_bench keys "$1" "$2" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
  rm -f "$out"
}
for length in "${lengths[@]}"; do
  a=$(count "$length" "$few")
  b=$(count "$length" "$many")
  echo "note of $length characters: $(( (b - a) / (many - few) )) instructions per key"
done
