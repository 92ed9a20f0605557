#!/usr/bin/env bash
# The group editor on generated groups: N tracks loaded and shown, their
# titles updated, next to tagwrcmd setting the same title on N fresh copies
# of the same tracks in one run. The two alternate PAIRS times (editor,
# tool, editor, tool, ...) so that a drift of the shared machine's speed
# hits both; each pair's ratio and the median ratio are printed. Then one
# run of the editor with the preferences' defaults (the original copied to
# the trash, so every save rewrites the file) and one with LARGE_N tracks.
# Prints the times, the main thread's longest busy span between event-loop
# turns (maximum and 99th percentile) and the peak resident memory.
#
#   bench/group_editor.sh [N] [LARGE_N] [PAIRS]     (defaults 1000 10000 5;
#                                                    LARGE_N 0 skips that run)
#
# Builds a release copy of the engine, the application library and the tool
# in build/bench-app.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench-app"
n=${1:-1000}
large=${2:-10000}
pairs=${3:-5}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAGWR_APP=ON >/dev/null
cmake --build "$build" -j 2 --target tagwr_app tagwrcmd >/dev/null
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -fPIC -I"$root" "$root/bench/group_editor.cpp" \
  "$build/app/libtagwr_app.a" "$build/libtagwr_update.a" "$build/libtagwr_exchange.a" \
  "$build/libtagwr_tag.a" "$build/libtagwr_mpeg.a" "$build/libtagwr_support.a" \
  $(pkg-config --cflags --libs Qt6Widgets Qt6Multimedia) -o "$build/group_editor"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both programs keep their save journal in the scratch folder, on the same
# disk as the tracks.
export XDG_STATE_HOME="$work/state"
export TAGWR_LOG="$work/tool.log"

fresh() {  # folder
  rm -rf "$1" && mkdir -p "$1"
}

# The editor: prints its phase lines; the update's seconds go to $editor_s.
run_group() {  # count [--defaults]
  fresh "$work/group"
  local out
  out=$("$build/group_editor" "$work/group" "$@" 2>/dev/null)
  echo "$out"
  editor_s=$(awk '/^update [0-9]/{print $4}' <<<"$out")
}

# The tool on fresh tracks; its wall time goes to $tool_s.
run_tool() {  # count
  fresh "$work/tool"
  "$build/group_editor" "$work/tool" "$1" --write-only 2>/dev/null
  local files start end
  mapfile -d '' files < <(find "$work/tool" -name '*.mp3' -print0)
  start=$(date +%s.%N)
  "$build/cmd/tagwrcmd" -ti "New title" "${files[@]}" >/dev/null
  end=$(date +%s.%N)
  tool_s=$(echo "$end - $start" | bc)
  echo "tagwrcmd $1 files $tool_s s"
}

ratios=()
for ((p = 1; p <= pairs; p++)); do
  echo "== pair $p: group editor, $n tracks"
  run_group "$n"
  echo "== pair $p: tagwrcmd -ti, $n tracks in one run"
  run_tool "$n"
  ratio=$(awk -v a="$editor_s" -v b="$tool_s" 'BEGIN { printf "%.3f", a / b }')
  ratios+=("$ratio")
  echo "pair $p editor/tool $ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{a[NR]=$1} END {
  if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
echo "editor/tool ratios: ${ratios[*]}  median $median (bar 1.3)"

echo "== group editor, $n tracks, the preferences' defaults"
run_group "$n" --defaults
if [ "$large" -gt 0 ]; then
  echo "== group editor, $large tracks"
  run_group "$large"
fi
