#!/usr/bin/env bash
# The group editor on generated groups: 1,000 tracks loaded and shown, their
# titles updated, next to tagwrcmd setting the same title on the same 1,000
# fresh tracks in one run; then 10,000 tracks. Prints the times, the main
# thread's longest busy span between event-loop turns (maximum and 99th
# percentile) and the peak resident memory.
#
#   bench/group_editor.sh [N] [LARGE_N]      (defaults 1000 and 10000)
#
# Builds a release copy of the engine, the application library and the tool
# in build/bench-app.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/bench-app"
n=${1:-1000}
large=${2:-10000}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAGWR_APP=ON >/dev/null
cmake --build "$build" -j 2 --target tagwr_app tagwrcmd >/dev/null
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -fPIC -I"$root" "$root/bench/group_editor.cpp" \
  "$build/app/libtagwr_app.a" "$build/libtagwr_update.a" "$build/libtagwr_exchange.a" \
  "$build/libtagwr_tag.a" "$build/libtagwr_mpeg.a" "$build/libtagwr_support.a" \
  $(pkg-config --cflags --libs Qt6Widgets Qt6Multimedia) -o "$build/group_editor"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_group() {  # count
  rm -rf "$work/group" && mkdir -p "$work/group"
  "$build/group_editor" "$work/group" "$1"
}

echo "== group editor, $n tracks"
run_group "$n"
echo "== tagwrcmd -ti, $n tracks in one run"
rm -rf "$work/tool" && mkdir -p "$work/tool"
"$build/group_editor" "$work/tool" "$n" --write-only
mapfile -d '' files < <(find "$work/tool" -name '*.mp3' -print0)
start=$(date +%s.%N)
"$build/cmd/tagwrcmd" -ti "New title" "${files[@]}" >/dev/null
end=$(date +%s.%N)
echo "tagwrcmd $n files $(echo "$end - $start" | bc) s"
echo "== group editor, $large tracks"
run_group "$large"
