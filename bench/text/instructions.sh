#!/usr/bin/env bash
# Instructions per typed key (with the frame drawn) in a long note, counted by callgrind: two
# runs typing few and many keys, their difference divided by the keys between them, so that
# opening the form and laying out the note first count for nothing. Where the Qt peer is built
# (bench/peer/qt_typing.cpp), the same for QPlainTextEdit painting what each key changed.
#   bench/text/instructions.sh [BUILD_DIR] [LENGTH...]   (default build, 10000 50000)
set -euo pipefail
build=${1:-build}
shift || true
lengths=("$@")
((${#lengths[@]})) || lengths=(10000 50000)
few=10
many=50
cd "$build"
# Opening a form looks through the temporary folder for left module copies: a folder of its
# own keeps what others leave there out of the counts.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
count() {
  local out
  out=$(mktemp "$TMPDIR/callgrind.XXXXXX")
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
  rm -f "$out"
}
perKey() {
  local a b
  a=$(count "$@" "$few")
  b=$(count "$@" "$many")
  echo $(( (b - a) / (many - few) ))
}
for length in "${lengths[@]}"; do
  olva=$(perKey bin/text_long_note_bench keys "$length")
  line="note of $length characters: olva $olva instructions per key"
  if [ -x bin/qt_typing ]; then
    qt=$(perKey bin/qt_typing "$length")
    line+=", Qt QPlainTextEdit $qt, ratio $(awk -v a="$olva" -v b="$qt" 'BEGIN { printf "%.2f", a / b }')"
  fi
  echo "$line"
done
