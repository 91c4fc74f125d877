#!/usr/bin/env python3
"""A picture of what the game played: frequencies over time, of SDL's disk-audio output.

    tools/sound-frequencies.py out.raw picture.png FROM_SECONDS TO_SECONDS

The file is 32-bit float stereo at 44.1 kHz (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=out.raw).
Time runs left to right (10 ms a column), frequency bottom to top on a log scale from 40 Hz
to 10 kHz, brightness is level over 70 dB. Pure Python (slow: a few seconds per second)."""
import array
import cmath
import math
import struct
import sys
import zlib

RATE = 44100


def fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = fft(x[0::2]), fft(x[1::2])
    tw = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + tw[k] for k in range(n // 2)] + [even[k] - tw[k] for k in range(n // 2)]


def write_png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    path, out, t0, t1 = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    with open(path, "rb") as f:
        data = f.read()[int(t0 * RATE) * 8 : int(t1 * RATE) * 8]
    s = array.array("f")
    s.frombytes(data[: len(data) - len(data) % 8])
    if sys.byteorder != "little":
        s.byteswap()
    mono = [(s[2 * i] + s[2 * i + 1]) * 0.5 for i in range(len(s) // 2)]
    n, hop, height = 2048, RATE // 100, 256
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / n) for i in range(n)]
    bins = [min(n // 2 - 1, int(40 * (10000 / 40) ** (r / (height - 1)) * n / RATE)) for r in range(height)]
    cols = []
    for start in range(0, len(mono) - n, hop):
        levels = fft([complex(mono[start + i] * window[i]) for i in range(n)])
        cols.append([max(0, min(255, int(255 * (20 * math.log10(abs(levels[b]) + 1e-9) + 20) / 70))) for b in bins])
    if not cols:
        print("too little sound in " + path, file=sys.stderr)
        return 1
    write_png(out, len(cols), height, [[c[height - 1 - y] for c in cols] for y in range(height)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
