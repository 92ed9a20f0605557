#!/usr/bin/env bash
# Times one tagwrcmd process per file, as a script that loops over tracks
# runs it, next to starting /bin/true as often in the same run:
#
#   true         /bin/true FILE for each file: starting a process at all
#   version      tagwrcmd -ver for each file: tagwrcmd's own start-up (the
#                log is opened and its header written, no track is read)
#   show         tagwrcmd -d FILE for each file: start-up and one report
#
#   bench/tool_startup.sh [COUNT]            (default: 300 tracks)
#
# With TAGWRCMD_BASELINE naming another tagwrcmd (an older build), its
# version and show loops run in the same rounds.
#
# The tracks are made by the script (bench_tagged_tracks in bench_lib.sh);
# tagwrcmd is the release build of build/release, or the one TAGWRCMD names.
# The three loops run in turn, five rounds on a warm page cache; each line
# shows the best round of its loop. The figures include starting each
# process from bash, which the true line measures alone.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-300}
. "$root/tools/bootstrap.sh"
tagwr_require_packages "${TAGWR_BUILD_PACKAGES[@]}" lame
. "$root/bench/bench_lib.sh"

tool=$(bench_tagwrcmd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAGWR_LOG="$work/tagwr.log"
bench_tagged_tracks "$work/tracks" "$count" "$tool"
cd "$work/tracks"
cat -- *.mp3 >/dev/null

echo "$count tracks of $(stat -c %s track-0001.mp3) bytes; $tool"
echo "dynamic libraries: $(ldd "$tool" | awk '{ print $1 }' | grep -v vdso | xargs)"
runs=(
  true 'for f in *.mp3; do /bin/true "$f"; done'
  version "for f in *.mp3; do '$tool' -ver; done"
  show "for f in *.mp3; do '$tool' -d \"\$f\"; done"
)
if [ -n "${TAGWRCMD_BASELINE:-}" ]; then
  echo "baseline: $TAGWRCMD_BASELINE ($(ldd "$TAGWRCMD_BASELINE" | awk '{ print $1 }' | grep -v vdso | xargs))"
  runs+=(
    version-base "for f in *.mp3; do '$TAGWRCMD_BASELINE' -ver; done"
    show-base "for f in *.mp3; do '$TAGWRCMD_BASELINE' -d \"\$f\"; done"
  )
fi
bench_interleaved 5 "${runs[@]}" | bench_per_file "$count"
