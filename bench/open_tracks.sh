#!/usr/bin/env bash
# Measures the track-information scan: files per second of the full and the
# quick scan over every .mp3 of a folder, next to reading the same files with
# cat (the cost of the bytes alone) in the same run.
#
#   bench/open_tracks.sh [FOLDER]
#
# Without FOLDER a folder of test tracks is generated with lame (four
# encodings of a three-minute signal, copied to 120 files) in a temporary
# folder and removed afterwards. Builds a release copy of the engine in
# build/bench. Every measurement runs three times on a warm cache; the best
# run counts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench"
. "$root/bench/bench_lib.sh"

bench_build open_tracks

folder=${1:-}
cleanup=
if [ -z "$folder" ]; then
  command -v lame >/dev/null || { echo "lame is needed to generate test tracks" >&2; exit 1; }
  folder=$(mktemp -d)
  cleanup=$folder
  trap 'rm -rf "$cleanup"' EXIT
  # 180 s of a sweep with noise, 44.1 kHz stereo 16-bit.
  bench_signal_wav "$folder/source.wav" 180
  lame --quiet -b 128 "$folder/source.wav" "$folder/cbr128.mp3"
  lame --quiet -b 320 "$folder/source.wav" "$folder/cbr320.mp3"
  lame --quiet -V 2 "$folder/source.wav" "$folder/vbr.mp3"
  lame --quiet -b 64 --resample 22.05 "$folder/source.wav" "$folder/lsf64.mp3"
  rm "$folder/source.wav"
  for i in $(seq 1 30); do
    for f in cbr128 cbr320 vbr lsf64; do cp "$folder/$f.mp3" "$folder/$f-$i.mp3"; done
  done
  rm "$folder"/{cbr128,cbr320,vbr,lsf64}.mp3
fi

mapfile -d '' files < <(find "$folder" -maxdepth 1 -type f -name '*.mp3' -print0 | sort -z)
[ "${#files[@]}" -gt 0 ] || { echo "no .mp3 files in $folder" >&2; exit 1; }
bytes=$(cat "${files[@]}" | wc -c)
echo "${#files[@]} files, $((bytes / 1048576)) MiB, in $folder"

cat_run() {
  local start end
  start=$(date +%s.%N)
  cat "${files[@]}" >/dev/null
  end=$(date +%s.%N)
  awk -v n="${#files[@]}" -v s="$start" -v e="$end" \
    'BEGIN { printf "%-6s %6d files %10s        %8.3f s %10.1f files/s\n", "cat", n, "", e - s, n / (e - s) }'
}

cat "${files[@]}" >/dev/null  # warm the cache
bench_best cat_run
bench_best "$build/open_tracks" full "${files[@]}"
bench_best "$build/open_tracks" quick "${files[@]}"
