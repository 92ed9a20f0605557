#!/usr/bin/env bash
# The single-track editor on lame-made three-minute tracks (128 kbps CBR and
# VBR, with ID3v2 tags): opening one until its window is filled and drawn
# (bar: 300 ms), stepping between 20 tracks a shared window holds (bar:
# 50 ms a step, without reading a file), and saving a changed title into
# 40 tracks through the editor next to tagwrcmd -ti on fresh copies of the
# same tracks in the same run, three rounds of both, the median ratio
# compared (bar: 1.2 x the tool).
#
#   bench/track_editor.sh
#
# Builds the application library and the tool in build/release, the tree
# ./tagwright builds the application in.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/release"
. "$root/bench/bench_lib.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAGWR_APP=ON >/dev/null
cmake --build "$build" -j 2 --target tagwr_app tagwrcmd >/dev/null
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -fPIC -I"$root" "$root/bench/track_editor.cpp" \
  "$build/app/libtagwr_app.a" "$build/libtagwr_update.a" "$build/libtagwr_exchange.a" \
  "$build/libtagwr_tag.a" "$build/libtagwr_mpeg.a" "$build/libtagwr_support.a" \
  $(pkg-config --cflags --libs Qt6Widgets Qt6Multimedia) -o "$build/track_editor"
command -v lame >/dev/null || { echo "lame is needed to generate test tracks" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAGWR_BENCH_SETTINGS="$work/settings"
mkdir -p "$TAGWR_BENCH_SETTINGS" "$work/source"
bench_signal_wav "$work/source.wav" 180
tags=(--tt "Original title" --ta "Artist" --tl "Album" --ty 2001 --add-id3v2)
lame --quiet "${tags[@]}" --tn 1 -b 128 "$work/source.wav" "$work/cbr.mp3"
lame --quiet "${tags[@]}" --tn 2 -V 2 "$work/source.wav" "$work/vbr.mp3"
for i in $(seq -w 1 20); do
  cp "$work/cbr.mp3" "$work/source/cbr-$i.mp3"
  cp "$work/vbr.mp3" "$work/source/vbr-$i.mp3"
done

echo "== opening (best of 5)"
"$build/track_editor" open "$work/cbr.mp3"
"$build/track_editor" open "$work/vbr.mp3"
echo "== stepping"
mapfile -t twenty < <(ls "$work"/source/cbr-*.mp3)
"$build/track_editor" step "${twenty[@]}"
echo "== saving a title into 40 tracks (3 rounds, tool and editor on fresh copies each)"
fresh() { rm -rf "$work/run" && cp -r "$work/source" "$work/run" && sync; }
ratios=()
for round in 1 2 3; do
  fresh
  start=$(date +%s.%N)
  "$build/cmd/tagwrcmd" -ti "New title" "$work"/run/*.mp3 >/dev/null
  end=$(date +%s.%N)
  tool=$(echo "$end - $start" | bc)
  fresh
  editor=$("$build/track_editor" save "New title" "$work"/run/*.mp3)
  ratio=$(awk -v e="$(echo "$editor" | awk '{print $4}')" -v t="$tool" 'BEGIN { printf "%.2f", e / t }')
  ratios+=("$ratio")
  printf 'round %d: tagwrcmd 40 files %.3f s; editor, the tool'"'"'s options: %s; editor / tool %s\n' \
    "$round" "$tool" "$editor" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | sed -n 2p)
echo "editor / tool median of 3 rounds $median (bar 1.20)"
fresh
echo "editor, default settings (trash, file icon): $("$build/track_editor" save-defaults "New title" "$work"/run/*.mp3)"
