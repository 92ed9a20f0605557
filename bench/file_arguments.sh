#!/usr/bin/env bash
# Times tagwrcmd -d over a folder of tracks in one process, the names given
# three ways, next to reading every byte of the same files in the same run:
#
#   cat          cat -- *.mp3 >/dev/null: the cost of the bytes alone
#   names        tagwrcmd -d -- *.mp3: the shell expands the names, so each
#                argument names an existing file
#   pattern      tagwrcmd -d '*.mp3': tagwrcmd reads the folder once
#
#   bench/file_arguments.sh [COUNT]          (default: 1000 tracks)
#
# With TAGWRCMD_BASELINE naming another tagwrcmd (an older build, which may
# not know "--"), its names and pattern runs take part in the same rounds.
#
# The tracks are made by the script (bench_tagged_tracks in bench_lib.sh);
# tagwrcmd is the release build of build/release, or the one TAGWRCMD names.
# The three commands run in turn, five rounds on a warm page cache; each
# line shows the best round of its command.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-1000}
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
runs=(
  cat 'cat -- *.mp3'
  names "'$tool' -d -- *.mp3"
  pattern "'$tool' -d '*.mp3'"
)
if [ -n "${TAGWRCMD_BASELINE:-}" ]; then
  echo "baseline: $TAGWRCMD_BASELINE"
  runs+=(
    names-base "'$TAGWRCMD_BASELINE' -d *.mp3"
    pattern-base "'$TAGWRCMD_BASELINE' -d '*.mp3'"
  )
fi
bench_interleaved 5 "${runs[@]}" | bench_per_file "$count"
