# Helpers shared by the benchmark scripts. Sourced, not run.

# bench_build PROGRAM: builds a release copy of the engine in build/bench and
# compiles bench/PROGRAM.cpp against it into build/bench/PROGRAM.
bench_build() {
  local program=$1
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j 2 --target tagwr_tag tagwr_mpeg tagwr_support >/dev/null
  c++ -std=c++20 -O2 -I"$root" "$root/bench/$program.cpp" \
    "$build/libtagwr_tag.a" "$build/libtagwr_mpeg.a" "$build/libtagwr_support.a" \
    -o "$build/$program"
}

# bench_signal_wav PATH SECONDS: a sweep with noise, 44.1 kHz stereo 16-bit,
# the same bytes on every run.
bench_signal_wav() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import math, random, struct, sys
rate, seconds = 44100, int(sys.argv[2])
random.seed(1)
frames = bytearray()
phase = 0.0
for i in range(rate * seconds):
    phase += 2 * math.pi * (200 + 3800 * (i % (rate * 10)) / (rate * 10)) / rate
    v = int(12000 * math.sin(phase)) + random.randint(-1000, 1000)
    frames += struct.pack("<hh", v, v // 2)
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt "
            + struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16)
            + b"data" + struct.pack("<I", len(frames)) + frames)
PY
}

# bench_best COMMAND...: runs COMMAND three times and prints, of the last
# lines it printed, the one whose next-to-last field (a rate: files/s, MB/s)
# is the highest. BENCH_BEFORE names a command run before each run.
bench_best() {
  local out best_line=
  for _ in 1 2 3; do
    ${BENCH_BEFORE:-:}
    out=$("$@" | tail -n 1)
    if [ -z "$best_line" ] || awk -v a="$out" -v b="$best_line" \
        'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[length(x)-1] + 0 > y[length(y)-1] + 0) }'; then
      best_line=$out
    fi
  done
  echo "$best_line"
}

# bench_tagwrcmd: prints the path of a release tagwrcmd, built in
# build/release as ./tagwr builds it, unless TAGWRCMD names one (to compare
# an older build in the same run).
bench_tagwrcmd() {
  if [ -n "${TAGWRCMD:-}" ]; then
    echo "$TAGWRCMD"
    return
  fi
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" --target tagwrcmd >/dev/null
  echo "$root/build/release/cmd/tagwrcmd"
}

# bench_tagged_tracks FOLDER COUNT TAGWRCMD: COUNT copies of one tagged
# track, FOLDER/track-0001.mp3 and on: 5 seconds of the bench signal at
# 128 kbit/s (about 80 KB) with an ID3v2 tag (five text fields) and an
# ID3v1 tag written by tagwrcmd.
bench_tagged_tracks() {
  local folder=$1 count=$2 tool=$3 i
  mkdir -p "$folder"
  bench_signal_wav "$folder/source.wav" 5
  lame --quiet -b 128 "$folder/source.wav" "$folder/source.mp3"
  rm "$folder/source.wav"
  "$tool" -ti "Bench title" -ar "Bench artist" -al "Bench album" -co "A comment" -tr 1 \
    -t "Bench title" -a "Bench artist" "$folder/source.mp3" >/dev/null
  for i in $(seq -f '%04g' 1 "$count"); do cp "$folder/source.mp3" "$folder/track-$i.mp3"; done
  rm "$folder/source.mp3"
}

# bench_interleaved ROUNDS NAME COMMAND [NAME COMMAND]...: runs each command
# line (through bash, in the current folder, output thrown away) once per
# round, the commands in turn, so that a change in the machine's load falls
# on all of them alike. Prints one line per command: its name, its best
# wall-clock time and its best CPU time (user + system, children included)
# in seconds. On a shared machine the CPU time is the steadier of the two.
bench_interleaved() {
  local rounds=$1 round i times wall user system cpu
  shift
  local -a names=() commands=() best_wall=() best_cpu=()
  while [ $# -ge 2 ]; do
    names+=("$1")
    commands+=("$2")
    shift 2
  done
  for ((round = 0; round < rounds; round++)); do
    for i in "${!commands[@]}"; do
      times=$( { TIMEFORMAT='%R %U %S'; time bash -c "${commands[i]}" >/dev/null 2>&1; } 2>&1) ||
        { echo "failed: ${commands[i]}" >&2; return 1; }
      read -r wall user system <<<"$times"
      cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
      if [ -z "${best_wall[i]:-}" ] || awk -v a="$wall" -v b="${best_wall[i]}" 'BEGIN { exit !(a < b) }'; then
        best_wall[i]=$wall
      fi
      if [ -z "${best_cpu[i]:-}" ] || awk -v a="$cpu" -v b="${best_cpu[i]}" 'BEGIN { exit !(a < b) }'; then
        best_cpu[i]=$cpu
      fi
    done
  done
  for i in "${!commands[@]}"; do echo "${names[i]} ${best_wall[i]} ${best_cpu[i]}"; done
}

# bench_per_file COUNT: reads "name wall-seconds cpu-seconds" lines and
# prints each with its times per file and their ratios to the first line.
bench_per_file() {
  awk -v n="$1" '
    { name[NR] = $1; wall[NR] = $2; cpu[NR] = $3 }
    END {
      printf "  %-12s %9s %14s %9s %14s %9s\n", "run", "wall s", "wall ms/file", "ratio",
             "cpu ms/file", "ratio"
      for (i = 1; i <= NR; i++)
        printf "  %-12s %9.3f %14.3f %9.2f %14.3f %9.2f\n", name[i], wall[i],
               1000 * wall[i] / n, wall[i] / wall[1], 1000 * cpu[i] / n,
               (cpu[1] > 0 ? cpu[i] / cpu[1] : 0)
    }'
}
