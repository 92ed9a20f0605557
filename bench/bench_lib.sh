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
