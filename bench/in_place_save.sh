#!/usr/bin/env bash
# Saving a title into tracks whose tags keep their length: the in-place save
# behind the journal, against mid3v2 (which writes in place with no fsync at
# all), against the rewrite of the whole file (TAGWR_SAVE_REWRITE=1) and
# against the same in-place loop with fsync turned into a no-op (an
# LD_PRELOAD shim), which shows what the durability costs. All in one run,
# each pair timed side by side (A and B in turn, ratio A/B taken pair by
# pair).
#
#   bench/in_place_save.sh [COUNT] [RUNS]     (default: 1000 tracks, 5 runs)
#   BASE_TAGWRCMD=OLD/tagwrcmd bench/in_place_save.sh    (also against OLD)
#
# Every run sets a new title of the same length ("Title NNNN"), so every
# run really writes; each tool handles all tracks in one process.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-1000}
runs=${2:-5}
build="$root/build/bench"

. "$root/tools/bootstrap.sh"
tagwr_require_packages "${TAGWR_BUILD_PACKAGES[@]}" lame python3-mutagen

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target tagwrcmd >/dev/null
tagwrcmd="$build/cmd/tagwrcmd"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAGWR_LOG="$work/tagwr.log"
export TAGWR_JOURNAL="$work/save-journal"

# fsync, fdatasync and syncfs that return at once.
cat >"$work/nofsync.c" <<'C'
int fsync(int fd) { (void)fd; return 0; }
int fdatasync(int fd) { (void)fd; return 0; }
int syncfs(int fd) { (void)fd; return 0; }
C
cc -O2 -shared -fPIC "$work/nofsync.c" -o "$work/nofsync.so"

. "$root/bench/bench_lib.sh"
bench_signal_wav "$work/tone.wav" 20
lame --quiet -b 128 "$work/tone.wav" "$work/source.mp3"
# The tag as tagwrcmd writes it (padded to a multiple of 128 bytes), with a
# 2 KB picture, as in bench/tool_peers.sh.
head -c 2048 /dev/zero >"$work/cover.jpg"
printf '\xff\xd8\xff\xe0' | dd of="$work/cover.jpg" conv=notrunc status=none
"$tagwrcmd" -ti "Title 0000" -ar "Benchmark artist" -al "Benchmark album" \
  -co "A comment" -tr 1 -ts 10 -im "$work/cover.jpg" -t "Title 0000" \
  -a "Benchmark artist" -b "Benchmark album" "$work/source.mp3" >/dev/null
mkdir "$work/tracks"
for i in $(seq -w 1 "$count"); do cp "$work/source.mp3" "$work/tracks/track-$i.mp3"; done
echo "$count tracks of $(stat -c %s "$work/source.mp3") bytes in $work ($(df -T "$work" | awk 'NR==2 {print $2}'))"

# One script per job: each run sets a new title of the same length.
job() {  # name, environment assignments..., then the command after "--"
  local name=$1
  shift
  {
    echo '#!/bin/sh'
    echo "cd '$work/tracks' || exit 1"
    echo 'title="Title $(date +%N | cut -c1-4)"'
    echo "exec $*"
  } >"$work/$name"
  chmod +x "$work/$name"
}
job inplace "$tagwrcmd" -ti '"$title"' "'*.mp3'"
job rewrite env TAGWR_SAVE_REWRITE=1 "$tagwrcmd" -ti '"$title"' "'*.mp3'"
job nofsync env LD_PRELOAD="$work/nofsync.so" "$tagwrcmd" -ti '"$title"' "'*.mp3'"
job mid3v2 mid3v2 --song '"$title"' '*.mp3'

# Times A and B in turn (one warm-up each, then RUNS pairs) as whole
# processes and prints the median wall time of each, per file, and the
# median of the ratios A/B taken pair by pair, so that the machine's drift
# during the run cancels out.
pair() {  # label, A, B
  echo "== $1"
  /usr/bin/python3 - "$runs" "$count" "$work/$2" "$work/$3" <<'PY'
import statistics, subprocess, sys, time
runs, count, a, b = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
def run(command):
    start = time.perf_counter()
    subprocess.run([command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start
run(a), run(b)
times = [(run(a), run(b)) for _ in range(runs)]
ta, tb = [t[0] for t in times], [t[1] for t in times]
name = lambda c: c.rsplit("/", 1)[-1]
print("%-8s median %.3f s (%.3f ms/file), min %.3f, max %.3f" % (name(a), statistics.median(ta), 1000 * statistics.median(ta) / count, min(ta), max(ta)))
print("%-8s median %.3f s (%.3f ms/file), min %.3f, max %.3f" % (name(b), statistics.median(tb), 1000 * statistics.median(tb) / count, min(tb), max(tb)))
ratios = [x / y for x, y in times]
print("%s/%s median %.2f, min %.2f, max %.2f" % (name(a), name(b), statistics.median(ratios), min(ratios), max(ratios)))
PY
  echo
}

pair "in place (journal, fsync) vs mid3v2" inplace mid3v2
pair "in place (journal, fsync) vs the rewrite (fsync)" inplace rewrite
pair "in place without fsync vs in place with fsync" nofsync inplace
# BASE_TAGWRCMD=path: the in-place save of another build in the same run.
if [ -n "${BASE_TAGWRCMD:-}" ]; then
  job base "$BASE_TAGWRCMD" -ti '"$title"' "'*.mp3'"
  pair "in place vs in place of $BASE_TAGWRCMD" inplace base
fi

# Every track reads back with one new title (the last run's) and the
# artist kept; the journal holds the in-place saves.
/usr/bin/python3 - "$work"/tracks/*.mp3 <<'PY'
import sys
from mutagen.id3 import ID3
titles = {str(ID3(p).get("TIT2")) for p in sys.argv[1:]}
bad = [p for p in sys.argv[1:] if str(ID3(p).get("TPE1")) != "Benchmark artist"]
print("mutagen: titles %s, %d of %d tracks keep the artist" % (sorted(titles), len(sys.argv) - 1 - len(bad), len(sys.argv) - 1))
if len(titles) != 1 or "Title 0000" in titles or bad:
    sys.exit("the tracks were not all written")
PY
echo "journal: $(stat -c %s "$TAGWR_JOURNAL") bytes; $("$tagwrcmd" --history "$work/tracks/track-$(seq -w 1 "$count" | head -1).mp3" | grep -c ' save ') saves of the first track recorded"
