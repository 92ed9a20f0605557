#!/usr/bin/python3
"""Writes the seed corpus of fuzz/mpeg_scan: small MPEG streams built here
(and one made by lame when it is installed). Run from the repository root."""
import os
import shutil
import struct
import subprocess
import tempfile

OUT = "fuzz/corpus/mpeg_scan"

MPEG1 = {1: [0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448],
         2: [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384],
         3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]}
LSF = {1: [0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256],
       2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
LSF[3] = LSF[2]
RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def frame(version=3, layer=3, kbps=128, hz=44100, pad=0, mode=1, fill=b""):
    table = (MPEG1 if version == 3 else LSF)[layer]
    index = table.index(kbps)
    freq = RATES[version].index(hz)
    word = (0xFFE00000 | version << 19 | (4 - layer) << 17 | 1 << 16 | index << 12
            | freq << 10 | pad << 9 | mode << 6)
    if kbps == 0:
        length = 4 + pad
    elif layer == 1:
        length = (12000 * kbps // hz + pad) * 4
    elif layer == 3 and version != 3:
        length = 72000 * kbps // hz + pad
    else:
        length = 144000 * kbps // hz + pad
    body = bytearray(length - 4)
    body[:len(fill)] = fill[:len(body)]
    return struct.pack(">I", word) + bytes(body)


def with_text(data, offset, text):
    data = bytearray(data)
    data[offset:offset + len(text)] = text
    return bytes(data)


def seeds():
    yield "cbr_mpeg1", b"".join(frame(pad=i % 2) for i in range(3))
    xing = with_text(with_text(frame(), 36, b"Xing"), 156, b"LAME3.98r\x04")
    yield "xing_lame", xing + frame(kbps=32) + frame(kbps=320)
    info = with_text(with_text(frame(), 36, b"Info"), 156, b"LAME3.88 (beta) xyz")
    yield "info_old_lame", info + frame()
    anc = frame(2, 3, 64, 22050)
    anc = with_text(anc, len(anc) - 9 - 12, b"LAME3.100UUU")
    yield "mpeg2_ancillary", frame(2, 3, 64, 22050) + anc + frame(2, 3, 64, 22050, pad=1)
    yield "mpeg25", b"".join(frame(0, 3, 8, 8000) for _ in range(4))
    yield "junk_ff00", b"\xff\x00" * 5 + frame() + frame()
    yield "layer2_only", b"".join(frame(3, 2, 192, 48000) for _ in range(3))
    yield "layer1", b"".join(frame(3, 1, 448, 32000, pad=i % 2) for i in range(3))
    yield "free_format", frame(kbps=0, pad=1) + bytes(8) + frame(kbps=96) + frame(kbps=96)
    bad_freq = bytearray(frame())
    bad_freq[2] |= 0x0C
    yield "reserved_frequency", frame() + bytes(bad_freq[:40]) + frame(kbps=64, mode=3)
    yield "id3v1_after", frame() + frame() + b"TAG" + bytes(125)
    yield "id3v2_then_frames", b"ID3\x03\x00\x00\x00\x00\x00\x0a" + bytes(10) + frame()


def lame_seed():
    if shutil.which("lame") is None:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "a.wav")
        mp3 = os.path.join(tmp, "a.mp3")
        samples = 1600  # 0.2 s at 8 kHz
        pcm = b"".join(struct.pack("<h", (i * 997) % 16000 - 8000) for i in range(samples))
        header = (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt "
                  + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16)
                  + b"data" + struct.pack("<I", len(pcm)))
        with open(wav, "wb") as f:
            f.write(header + pcm)
        subprocess.run(["lame", "--quiet", "-V", "9", wav, mp3], check=True)
        with open(mp3, "rb") as f:
            return f.read()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    data = lame_seed()
    if data is not None:
        with open(os.path.join(OUT, "lame_vbr_8khz"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
