#!/usr/bin/env bash
# Compares tagwrcmd with other tag tools on two jobs over a folder of tracks,
# all in the same run: showing the tags of every track, and setting one field
# (the ID3v2 title) on every track. The peers are mutagen's mid3v2, id3lib's
# id3v2, kid3-cli and a small TagLib program (bench/tool_peers_taglib.cpp).
#
#   bench/tool_peers.sh [COUNT]          (default: 1000 tracks)
#
# Installs the peers with apt-get when they are missing (id3v2, kid3-cli,
# libtag1-dev, python3-mutagen, lame), builds a release tagwrcmd in
# build/bench and the TagLib program next to it, and generates the tracks
# with lame: 20 seconds of a tone at 128 kbit/s with an ID3v2 tag (title,
# artist, album, comment, a 2 KB picture) and an ID3v1 tag, copied COUNT
# times into a temporary folder. Every tool gets a fresh copy of the folder
# for each job and handles all tracks in one process, the way a user would
# run it. Each measurement is the best of three runs on a warm cache.
#
# Prints wall-clock time per file and the ratio to tagwrcmd (below 1: the
# peer is faster). Every written track is read back by mutagen. kid3-cli's
# "get" over many files reads them all and prints the values they share.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-1000}
build="$root/build/bench"

. "$root/tools/bootstrap.sh"
tagwr_require_packages "${TAGWR_BUILD_PACKAGES[@]}" lame python3-mutagen id3v2 kid3-cli \
  libtag1-dev

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target tagwrcmd >/dev/null
tagwrcmd="$build/cmd/tagwrcmd"
taglib="$build/tool_peers_taglib"
c++ -std=c++17 -O2 "$root/bench/tool_peers_taglib.cpp" $(pkg-config --cflags --libs taglib) \
  -o "$taglib"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAGWR_LOG="$work/tagwr.log"

# One tagged track.
/usr/bin/python3 - "$work/tone.wav" "$work/cover.jpg" <<'PY'
import math, struct, sys
rate, seconds = 44100, 20
data = bytearray()
for i in range(rate * seconds):
    v = int(9000 * math.sin(2 * math.pi * 440 * i / rate))
    data += struct.pack("<hh", v, v)
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
            + struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16)
            + b"data" + struct.pack("<I", len(data)) + data)
# A baseline JPEG header padded to 2 KB: enough for every tool to take it
# as a picture.
jpeg = bytes.fromhex("ffd8ffc0000b080030003001011100")
with open(sys.argv[2], "wb") as f:
    f.write(jpeg + b"\0" * (2048 - len(jpeg) - 2) + b"\xff\xd9")
PY
lame --quiet -b 128 "$work/tone.wav" "$work/source.mp3"
"$tagwrcmd" -ti "Benchmark title" -ar "Benchmark artist" -al "Benchmark album" \
  -co "A comment" -tr 1 -ts 10 -im "$work/cover.jpg" -t "Benchmark title" \
  -a "Benchmark artist" -b "Benchmark album" "$work/source.mp3" >/dev/null

mkdir "$work/master"
for i in $(seq -w 1 "$count"); do cp "$work/source.mp3" "$work/master/track-$i.mp3"; done
bytes=$(du -sb "$work/master" | cut -f1)
echo "$count tracks of $(stat -c %s "$work/source.mp3") bytes ($((bytes / 1048576)) MiB) in $work"
echo

# Runs one job for one tool: restores the folder, runs the command three
# times (restoring before each run for jobs that write) and prints the best
# time in seconds.
measure() {
  local writes=$1
  shift
  local best= start end elapsed
  for _ in 1 2 3; do
    if [ "$writes" = yes ] || [ ! -d "$work/tracks" ]; then
      rm -rf "$work/tracks"
      cp -r "$work/master" "$work/tracks"
      sync
    fi
    cat "$work"/tracks/*.mp3 >/dev/null
    start=$(date +%s.%N)
    (cd "$work/tracks" && "$@") >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    end=$(date +%s.%N)
    elapsed=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')
    if [ -z "$best" ] || awk -v a="$elapsed" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$elapsed
    fi
  done
  echo "$best"
}

files() { (cd "$work/tracks" && ls -- *.mp3); }

report() {  # job name, then "tool seconds" lines on stdin
  awk -v job="$1" -v n="$count" '
    { tool[NR] = $1; secs[NR] = $2 }
    END {
      printf "%s (%d tracks)\n", job, n
      printf "  %-12s %10s %12s %8s\n", "tool", "total s", "ms per file", "ratio"
      for (i = 1; i <= NR; i++)
        printf "  %-12s %10.3f %12.3f %8.2f\n", tool[i], secs[i], 1000 * secs[i] / n,
               secs[i] / secs[1]
      print ""
    }'
}

mkdir -p "$work/tracks"
cp -r "$work/master/." "$work/tracks/"
mapfile -t names < <(files)

{
  echo "tagwrcmd $(measure no "$tagwrcmd" -d '*.mp3')"
  echo "mid3v2 $(measure no mid3v2 --list "${names[@]}")"
  echo "id3v2 $(measure no id3v2 --list "${names[@]}")"
  echo "kid3-cli $(measure no kid3-cli -c get "${names[@]}")"
  echo "taglib $(measure no "$taglib" show "${names[@]}")"
} | report "Show the tags (tagwrcmd -d)"

# After a set run, mutagen reads every track back: the title must be the new
# one and the artist must have survived.
verify() {
  /usr/bin/python3 - "$work"/tracks/*.mp3 <<'PY' >&2
import sys
from mutagen.id3 import ID3
bad = [p for p in sys.argv[1:]
       if str(ID3(p).get("TIT2")) != "A new title" or str(ID3(p).get("TPE1")) != "Benchmark artist"]
if bad:
    sys.exit("%d of %d tracks were not written as asked, e.g. %s" % (len(bad), len(sys.argv) - 1, bad[0]))
PY
}

set_job() {  # tool name, command...
  local name=$1 seconds
  shift
  seconds=$(measure yes "$@")
  verify || { echo "$name did not write the title" >&2; exit 1; }
  echo "$name $seconds"
}

{
  set_job tagwrcmd "$tagwrcmd" -ti 'A new title' '*.mp3'
  set_job mid3v2 mid3v2 --song 'A new title' "${names[@]}"
  set_job id3v2 id3v2 --song 'A new title' "${names[@]}"
  set_job kid3-cli kid3-cli -c "set title 'A new title'" "${names[@]}"
  set_job taglib "$taglib" set 'A new title' "${names[@]}"
} | report "Set the title (tagwrcmd -ti)"
