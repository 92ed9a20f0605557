#!/usr/bin/env bash
# Measures saving a changed title into every .mp3 of a folder: the engine's
# saveV2 (a complete rewrite through a temporary file beside each track,
# fsync, rename and a verifying read-back), next to cp of the same files (the
# cost of the bytes alone) and mutagen's mid3v2 setting the same title, in
# the same run.
#
#   bench/save_tracks.sh [FOLDER]
#
# The files of FOLDER are never touched: every run works on a fresh copy in
# a temporary folder. Without FOLDER a folder of test tracks is generated
# with lame (four encodings of a three-minute signal, each with an ID3v2
# tag, copied to 60 files). Builds a release copy of the engine in
# build/bench. Each measurement runs three times; the best run counts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench"
. "$root/bench/bench_lib.sh"

bench_build save_tracks
command -v mid3v2 >/dev/null || { echo "mid3v2 (python3-mutagen) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_folder=${1:-}
if [ -z "$source_folder" ]; then
  command -v lame >/dev/null || { echo "lame is needed to generate test tracks" >&2; exit 1; }
  source_folder="$work/source"
  mkdir -p "$source_folder"
  bench_signal_wav "$work/source.wav" 180
  tags=(--tt "Original title" --ta "Artist" --tl "Album" --ty 2001 --tn 3)
  lame --quiet "${tags[@]}" -b 128 "$work/source.wav" "$work/cbr128.mp3"
  lame --quiet "${tags[@]}" -b 320 "$work/source.wav" "$work/cbr320.mp3"
  lame --quiet "${tags[@]}" -V 2 "$work/source.wav" "$work/vbr.mp3"
  lame --quiet "${tags[@]}" -b 64 --resample 22.05 "$work/source.wav" "$work/lsf64.mp3"
  rm "$work/source.wav"
  for i in $(seq 1 15); do
    for f in cbr128 cbr320 vbr lsf64; do cp "$work/$f.mp3" "$source_folder/$f-$i.mp3"; done
  done
fi

mapfile -d '' sources < <(find "$source_folder" -maxdepth 1 -type f -name '*.mp3' -print0 | sort -z)
[ "${#sources[@]}" -gt 0 ] || { echo "no .mp3 files in $source_folder" >&2; exit 1; }
bytes=$(cat "${sources[@]}" | wc -c)
echo "${#sources[@]} files, $((bytes / 1048576)) MiB, from $source_folder"

# A fresh copy of the tracks in $work/run; prints nothing.
fresh_copy() {
  rm -rf "$work/run" "$work/cp"
  mkdir -p "$work/run" "$work/cp"
  cp "${sources[@]}" "$work/run/"
  sync
}

timed() {  # label command...: prints "label N files T s R files/s"
  local label=$1 start end
  shift
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v l="$label" -v n="${#sources[@]}" -v s="$start" -v e="$end" \
    'BEGIN { printf "%-8s %6d files %8.3f s %10.1f files/s\n", l, n, e - s, n / (e - s) }'
}

run_files() { find "$work/run" -maxdepth 1 -name '*.mp3' -print0 | sort -z; }

cp_run() { timed cp bash -c 'cp "$@" "'"$work"'/cp/" && sync' _ "$work"/run/*.mp3; }
tagwr_run() { mapfile -d '' f < <(run_files); "$build/save_tracks" "Bench title" "${f[@]}"; }
mid3v2_run() {
  mapfile -d '' f < <(run_files)
  timed mid3v2 bash -c 'for x in "$@"; do mid3v2 -t "Bench title" "$x" >/dev/null; done; sync' _ "${f[@]}"
}
mid3v2_one_process() {
  mapfile -d '' f < <(run_files)
  timed mutagen /usr/bin/python3 -c '
import sys
from mutagen.id3 import ID3, TIT2
for path in sys.argv[1:]:
    tags = ID3(path)
    tags.add(TIT2(encoding=3, text="Bench title"))
    tags.save()
import os; os.sync()
' "${f[@]}"
}

BENCH_BEFORE=fresh_copy bench_best cp_run
BENCH_BEFORE=fresh_copy bench_best tagwr_run
BENCH_BEFORE=fresh_copy bench_best mid3v2_run
BENCH_BEFORE=fresh_copy bench_best mid3v2_one_process
