#!/usr/bin/python3
"""Survival in endless by pilot skill, from `sarvorak balance --mode endless` runs.

usage: tools/plot-endless.py DIR [DIR ...] [--out FILE.png]

Each DIR holds the balance.csv of one pilot's sweep (for instance one run each of
`sarvorak balance --mode endless --levels 1-5 --seeds 8 --max-seconds 3600 --pilot P --out DIR`).
Prints a Markdown table (per pilot: mean survival with its 95 % interval, median, mean and
most kills, runs stopped at the time cap) and, with --out, draws each run's survival time
with the mean and its interval, the pilots side by side.

A run stopped at the cap still counts with its capped time, so a mean with capped runs is a
lower bound; keep the cap well above the longest run.
"""
import argparse
import csv
import math
import os
import random
import statistics
import sys

SKILL_ORDER = {"novice": 0, "average": 1, "expert": 2}


def read_runs(folder):
    path = os.path.join(folder, "balance.csv")
    try:
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
    except OSError as e:
        sys.exit(f"plot-endless: cannot read {path}: {e}")
    runs = {}
    for r in rows:
        if r.get("error"):
            continue
        try:
            runs.setdefault(r["pilot"], []).append(
                {"seconds": float(r["simulated_seconds"]), "kills": int(r["kills"]), "stopped": r["result"] == "stopped"})
        except (KeyError, ValueError) as e:
            sys.exit(f"plot-endless: {path} is not a balance table ({e})")
    if not runs:
        sys.exit(f"plot-endless: {path} holds no finished runs")
    return runs


def summary(runs):
    t = [r["seconds"] for r in runs]
    k = [r["kills"] for r in runs]
    half = 1.96 * statistics.stdev(t) / math.sqrt(len(t)) if len(t) > 1 else 0.0
    return {"n": len(t), "mean": statistics.mean(t), "half": half, "median": statistics.median(t),
            "kills": statistics.mean(k), "most": max(k), "stopped": sum(r["stopped"] for r in runs)}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dirs", nargs="+", help="folders with a balance.csv each")
    ap.add_argument("--out", help="PNG file to draw")
    args = ap.parse_args()
    pilots = {}
    for d in args.dirs:
        for p, runs in read_runs(d).items():
            pilots.setdefault(p, []).extend(runs)
    order = sorted(pilots, key=lambda p: (SKILL_ORDER.get(p, 9), p))
    print("| pilot | runs | survived, mean (95 % interval) | median | kills, mean | most kills | stopped at the cap |")
    print("|---|---|---|---|---|---|---|")
    sums = {}
    for p in order:
        s = sums[p] = summary(pilots[p])
        print(f"| {p} | {s['n']} | {s['mean']:.0f} s ({s['mean'] - s['half']:.0f} to {s['mean'] + s['half']:.0f}) "
              f"| {s['median']:.0f} s | {s['kills']:.0f} | {s['most']} | {s['stopped']} |")
    if not args.out:
        return
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("plot-endless: matplotlib is missing (scripts/setup installs it)")
    fig, ax = plt.subplots(figsize=(7, 4.2), dpi=110)
    for i, p in enumerate(order):
        runs = pilots[p]
        # Spread the dots sideways a little (the same way every time) so equal times stay visible.
        jitter = random.Random(i)
        xs = [i + jitter.uniform(-0.14, 0.14) for _ in runs]
        ys = [r["seconds"] / 60 for r in runs]
        colours = ["#c0392b" if r["stopped"] else "#5d6d7e" for r in runs]
        ax.scatter(xs, ys, s=14, c=colours, alpha=0.7, zorder=2)
        s = sums[p]
        ax.errorbar([i + 0.3], [s["mean"] / 60], yerr=[[s["half"] / 60], [s["half"] / 60]], fmt="D", color="#1f618d",
                    capsize=6, markersize=7, zorder=3)
        ax.annotate(f"{s['mean'] / 60:.1f} min", (i + 0.36, s["mean"] / 60), fontsize=9, va="center")
    ax.set_xticks(range(len(order)))
    ax.set_xticklabels([f"{p}\n({sums[p]['n']} runs)" for p in order])
    ax.set_xlim(-0.5, len(order) - 0.3)
    ax.set_ylim(bottom=0)
    ax.set_ylabel("survived (minutes)")
    ax.set_title("Endless: survival by pilot skill (dots: runs, red: stopped at the cap;\n"
                 "diamond: mean with its 95 % interval)", fontsize=10)
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(args.out)
    print(f"plot-endless: wrote {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
