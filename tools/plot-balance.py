#!/usr/bin/python3
"""Draws DIR/balance.png from DIR/balance.json written by `sarvorak balance`.

usage: tools/plot-balance.py DIR [--title TEXT]

Top: the win rate per level with its 95 % interval, over the five chapter bands and the
target band (97 % in chapter 1, then falling to 50 % at level 100), and, when DIR/expert/
holds the expert pilot's sweep of the same levels, the expert's win rate over its 80 % floor.
Bottom: the mean stars per level.
"""
import argparse
import json
import os
import sys


def target_band(level, levels_per_chapter=20, chapters=5):
    """The win rate the tuner aims the average pilot at (tools/tune-levels.py): 97 % through
    chapter 1, then a straight fall from 92 % at level 21 to 50 % at level 100; the band is
    10 points either side."""
    first = levels_per_chapter + 1
    last = levels_per_chapter * chapters
    centre = 0.97 if level < first else 0.92 + (0.50 - 0.92) * (level - first) / (last - first)
    return max(0.0, centre - 0.10), min(1.0, centre + 0.10)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dir", help="the folder balance.json is in; balance.png is written there")
    ap.add_argument("--title", default=None)
    args = ap.parse_args()
    src = os.path.join(args.dir, "balance.json")
    try:
        with open(src, encoding="utf-8") as f:
            data = json.load(f)
        levels = data["levels"]
        options = data.get("options", {})
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit(f"plot-balance: cannot read {src}: {e}")
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("plot-balance: matplotlib is missing (scripts/setup installs python3-matplotlib)")
    if not levels:
        sys.exit(f"plot-balance: {src} has no levels")

    x = [l["level"] for l in levels]
    win = [100 * l["win_rate"] for l in levels]
    low = [100 * (l["win_rate"] - l["win_rate_low"]) for l in levels]
    high = [100 * (l["win_rate_high"] - l["win_rate"]) for l in levels]
    stars = [l["mean_stars"] for l in levels]
    campaign = options.get("mode", "campaign") == "campaign"

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(12, 6.5), sharex=True, height_ratios=[2, 1])
    if campaign:
        palette = ["#e8f1fa", "#ffffff"]
        for c in range(5):
            for ax in (top, bottom):
                ax.axvspan(c * 20 + 0.5, c * 20 + 20.5, color=palette[c % 2], zorder=0)
            top.text(c * 20 + 10.5, 103, f"chapter {c + 1}", ha="center", va="bottom", fontsize=9, color="#445")
        band = [target_band(l) for l in range(1, 101)]
        top.fill_between(range(1, 101), [100 * b[0] for b in band], [100 * b[1] for b in band],
                         color="#9fd89f", alpha=0.45, label="target band", zorder=1)
    expert_file = os.path.join(args.dir, "expert", "balance.json")
    if os.path.exists(expert_file):
        try:
            with open(expert_file, encoding="utf-8") as f:
                expert = json.load(f)["levels"]
        except (OSError, ValueError, KeyError, TypeError) as e:
            sys.exit(f"plot-balance: cannot read {expert_file}: {e}")
        top.plot([l["level"] for l in expert], [100 * l["win_rate"] for l in expert], "s-", ms=2.5, lw=0.8,
                 color="#c05030", alpha=0.8, label="expert pilot", zorder=2)
        top.axhline(80, color="#c05030", lw=0.8, ls="--", zorder=1)
    top.errorbar(x, win, yerr=[low, high], fmt="o-", ms=3.5, lw=1.2, color="#1f4e9c", ecolor="#8aa6d6",
                 elinewidth=1, capsize=0, label="win rate (95 % interval)", zorder=3)
    top.set_ylim(0, 110)
    top.set_ylabel("won (%)")
    top.grid(axis="y", color="#ccc", lw=0.6)
    top.legend(loc="lower left", fontsize=9)
    bottom.bar(x, stars, color="#e0a030", width=0.8, zorder=2)
    bottom.set_ylim(0, max(3.2, max(stars) + 0.3))
    bottom.set_ylabel("mean stars")
    bottom.set_xlabel("level" if campaign else "environment")
    bottom.grid(axis="y", color="#ccc", lw=0.6)
    title = args.title or "Pilot '{}' in {}, {} seeds a level".format(
        options.get("pilot", "?"), options.get("mode", "?"), options.get("seeds", "?"))
    fig.suptitle(title)
    fig.tight_layout()
    dst = os.path.join(args.dir, "balance.png")
    fig.savefig(dst, dpi=100)
    print(dst)


if __name__ == "__main__":
    main()
