#!/usr/bin/env bash
# Makes samples/demo.mp3: four seconds of a two-note chime encoded by lame,
# then tagged by tagwrcmd with an ID3v2 tag (with a cover picture) and an
# ID3v1 tag. Everything is generated here; nothing is downloaded.
#
#   samples/make-demo.sh [OUTPUT]        (default: samples/demo.mp3)
#
# Uses ./tagwr (which builds tagwrcmd on first use) unless TAGWRCMD names a
# built tagwrcmd.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output=${1:-$root/samples/demo.mp3}
tagwrcmd=${TAGWRCMD:-$root/tagwr}
command -v lame >/dev/null || { echo "make-demo: lame is needed (apt-get install lame)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The chime: A4 then E5, each fading out, 44.1 kHz mono 16-bit WAV; and a
# 48 x 48 PNG cover (a colour gradient) written with zlib alone.
/usr/bin/env python3 - "$work/chime.wav" "$work/cover.png" <<'PY'
import math, struct, sys, zlib

rate, seconds = 44100, 4
samples = bytearray()
for i in range(rate * seconds):
    t = i / rate
    note, start = (440.0, 0.0) if t < 2 else (659.25, 2.0)
    fade = math.exp(-2.5 * (t - start))
    value = 0.45 * fade * (math.sin(2 * math.pi * note * t) + 0.3 * math.sin(4 * math.pi * note * t))
    samples += struct.pack("<h", int(32767 * max(-1.0, min(1.0, value))))
with open(sys.argv[1], "wb") as wav:
    wav.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt "
              + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
              + b"data" + struct.pack("<I", len(samples)) + samples)

size = 48
rows = b"".join(b"\0" + bytes(c for x in range(size)
                              for c in (40 + 4 * x, 60 + 3 * y, 200 - 3 * x))
                for y in range(size))
def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
with open(sys.argv[2], "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n"
              + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PY

lame --quiet -m m -b 64 --noreplaygain "$work/chime.wav" "$work/demo.mp3"

"$tagwrcmd" -ti "Demo Chime" -ar "Tagwright" -al "Samples" -yr 2026 -gn "Electronic" \
  -tr 1 -ts 1 -co "Made by samples/make-demo.sh: lame and tagwrcmd" -im "$work/cover.png" \
  -t "Demo Chime" -a "Tagwright" -b "Samples" -y 2026 -c "samples/make-demo.sh" -n 1 -g 52 \
  "$work/demo.mp3" >/dev/null

mkdir -p "$(dirname "$output")"
mv "$work/demo.mp3" "$output"
echo "wrote $output"
