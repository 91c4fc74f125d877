#!/usr/bin/env python3
"""Prints the measured tables of docs/balance.md from one sweep: DIR/balance.json (average
pilot) and, when there, DIR/expert/balance.json.

usage: tools/balance-report.py DIR

A table per chapter (won, weakest level, the expert's, mean stars, share of runs with three
stars), then the win rate of every level, twenty to a line.
"""
import json
import os
import sys

PER_CHAPTER, CHAPTERS = 20, 5


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"balance-report: cannot read {path}: {e}")


def chapter_of(level):
    return (level - 1) // PER_CHAPTER + 1


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    avg = read(os.path.join(sys.argv[1], "balance.json"))
    expert_file = os.path.join(sys.argv[1], "expert", "balance.json")
    expert = read(expert_file) if os.path.exists(expert_file) else None
    levels = {l["level"]: l for l in avg["levels"]}
    best = {l["level"]: l for l in expert["levels"]} if expert else {}

    def share(ls):
        n = sum(l["matches"] for l in ls)
        return sum(l["wins"] for l in ls) / n if n else 0.0

    def weakest(ls):
        w = min(ls, key=lambda l: (l["win_rate"], l["level"]))
        return f"{w['win_rate']:.0%} (level {w['level']})"

    print("| chapter | average won | weakest level | expert won | expert weakest | mean stars | three stars |")
    print("|---|---|---|---|---|---|---|")
    for c in range(1, CHAPTERS + 1):
        ls = [l for g, l in sorted(levels.items()) if chapter_of(g) == c]
        if not ls:
            continue
        es = [l for g, l in sorted(best.items()) if chapter_of(g) == c]
        rows = [r for r in avg.get("rows", []) if chapter_of(r["level"]) == c and r["result"] != "failed"]
        three = sum(r["stars"] >= 3 for r in rows) / len(rows) if rows else 0.0
        stars = sum(l["mean_stars"] * l["matches"] for l in ls) / max(1, sum(l["matches"] for l in ls))
        ex = (f"{share(es):.0%}", weakest(es)) if es else ("-", "-")
        print(f"| {c} | {share(ls):.0%} | {weakest(ls)} | {ex[0]} | {ex[1]} | {stars:.2f} | {three:.0%} |")
    print()
    for name, table in (("average", levels), ("expert", best)):
        if not table:
            continue
        print(f"won %, {name} pilot, levels 1-20 of each chapter")
        for c in range(1, CHAPTERS + 1):
            cells = [f"{round(100 * table[g]['win_rate']):3d}" for g in sorted(table) if chapter_of(g) == c]
            if cells:
                print(f"chapter {c}: " + " ".join(cells))


if __name__ == "__main__":
    main()
