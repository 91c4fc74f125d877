#!/usr/bin/env python3
"""Loudness of what the game played, from SDL's disk audio driver.

Run the game with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw (32-bit float stereo at
44.1 kHz, as the window opens it), then:

    tools/measure-sound.py out.raw [--rate 44100] [--skip SECONDS] [--label NAME]

Prints the length, the RMS and the peak (full scale 1.0) and how many seconds were digital
silence (100 ms windows with no sample above 1/32768, what a 16-bit output would play as
zero) or near it (windows under -60 dBFS RMS)."""
import argparse
import array
import math
import sys


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("file")
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--skip", type=float, default=0.0, help="seconds to leave out at the start (start-up)")
    ap.add_argument("--label", default="")
    ap.add_argument("--timeline", action="store_true", help="also the RMS and peak of every second")
    a = ap.parse_args()
    samples = array.array("f")
    with open(a.file, "rb") as f:
        data = f.read()
    data = data[: len(data) - len(data) % 8]
    samples.frombytes(data)
    if sys.byteorder != "little":
        samples.byteswap()
    start = int(a.skip * a.rate) * 2
    s = samples[start:]
    frames = len(s) // 2
    if frames == 0:
        print("no sound in " + a.file, file=sys.stderr)
        return 1
    window = a.rate // 10
    silent = quiet = hot = 0
    seconds = []
    total = 0.0
    peak = 0.0
    for w in range(0, frames, window):
        chunk = s[2 * w : 2 * min(frames, w + window)]
        e = sum(v * v for v in chunk)
        p = max(abs(v) for v in chunk)
        total += e
        peak = max(peak, p)
        n = len(chunk) // 2
        if p > 0.85:
            hot += n
        if w % a.rate == 0:
            seconds.append([0.0, 0.0, 0])
        seconds[-1][0] += e
        seconds[-1][1] = max(seconds[-1][1], p)
        seconds[-1][2] += len(chunk)
        if p < 1.0 / 32768:
            silent += n
        elif math.sqrt(e / len(chunk)) < 1e-3:
            quiet += n
    rms = math.sqrt(total / (2 * frames))
    db = 20 * math.log10(rms) if rms > 0 else float("-inf")
    print(
        f"{a.label or a.file}: {frames / a.rate:.1f} s, RMS {rms:.3f} ({db:.1f} dBFS), peak {peak:.3f}, "
        f"silent {silent / a.rate:.1f} s, under -60 dBFS {quiet / a.rate:.1f} s, "
        f"near the ceiling (> 0.85) {hot / a.rate:.1f} s"
    )
    if a.timeline:
        print(" ".join(f"{i}:{math.sqrt(e / max(n, 1)):.2f}/{p:.2f}" for i, (e, p, n) in enumerate(seconds)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
