#!/usr/bin/env bash
# Measures the stream checker's check pass in MB/s on one large clean MP3
# file, next to reading the same file with cat (the cost of the bytes
# alone) in the same run.
#
#   bench/stream_check.sh [FILE]
#
# Without FILE a clean CBR track of about 256 MiB is made in a temporary
# folder: lame encodes 60 s of a sweep with noise at 128 kbit/s, and its
# audio frames are repeated behind the first one (an "Info" frame) until the
# size is reached, with an ID3v1 tag at the end. Builds a release copy of
# the engine in build/bench. Every measurement runs three times on a warm
# cache; the best run counts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench"
. "$root/bench/bench_lib.sh"

bench_build stream_check

file=${1:-}
cleanup=
if [ -z "$file" ]; then
  command -v lame >/dev/null || { echo "lame is needed to generate the test track" >&2; exit 1; }
  folder=$(mktemp -d)
  cleanup=$folder
  trap 'rm -rf "$cleanup"' EXIT
  file="$folder/large.mp3"
  bench_signal_wav "$folder/source.wav" 60
  lame --quiet -b 128 "$folder/source.wav" "$folder/source.mp3"
  /usr/bin/python3 - "$folder/source.mp3" "$file" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
rates = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0]
def length(p):
    return 144000 * rates[data[p + 2] >> 4] // 44100 + ((data[p + 2] >> 1) & 1)
first = length(0)
audio = data[first:]
frames, p = 0, 0
while p < len(audio):
    frames += 1
    p += 144000 * rates[audio[p + 2] >> 4] // 44100 + ((audio[p + 2] >> 1) & 1)
copies = ((256 << 20) - first) // len(audio)
# The Info header (after 32 bytes of side information) counts the audio
# frames and the bytes of all frames.
info = bytearray(data[:first])
assert info[36:40] == b"Info" and info[43] & 3 == 3
info[44:48] = (frames * copies).to_bytes(4, "big")
info[48:52] = (first + len(audio) * copies).to_bytes(4, "big")
with open(sys.argv[2], "wb") as out:
    out.write(info)
    for _ in range(copies):
        out.write(audio)
    out.write(b"TAG" + b"\0" * 125)
PY
  rm "$folder/source.wav" "$folder/source.mp3"
fi

bytes=$(stat -c %s "$file")
echo "$file: $((bytes / 1048576)) MiB"

cat_run() {
  local start end
  start=$(date +%s.%N)
  cat "$file" >/dev/null
  end=$(date +%s.%N)
  awk -v b="$bytes" -v s="$start" -v e="$end" \
    'BEGIN { printf "cat   %6d files %8.1f MiB %8.3f s %10.1f MB/s\n", 1, b / 1048576, e - s, b / 1e6 / (e - s) }'
}

cat "$file" >/dev/null  # warm the cache
bench_best cat_run
bench_best "$build/stream_check" "$file"
