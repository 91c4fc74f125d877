#!/usr/bin/env python3
"""Retunes the campaign curve from measured play: plays every level with the built-in pilot
(`sarvorak balance`), compares each level's win rate with the target curve, moves the
corrections in tools/level-knobs.json by the rule below, writes data/levels.json again with
tools/make-levels.py, and repeats until the targets hold or the rounds run out.

usage: tools/tune-levels.py [--rounds N] [--seeds N] [--jobs J] [--binary PATH] [--out DIR]
                            [--levels A-B] [--no-expert] [--check] [--resume DIR] [--gain G]

--rounds N measures N tables and adjusts between them; the table it leaves is the measured
one with the fewest faults (its round is printed: OUT/round-K/balance.json and expert/).
--resume DIR first adjusts from a round measured earlier (of the table now in data/levels.json).

The rule, one round (all rates are shares of the matches that finished; a broken worker's
match is left out and reported; docs/balance.md says the same in prose):
  1. target(g): 97 % for the levels of chapter 1 (a floor there: more is no error), then
     falling in a straight line from 92 % at level 21 to 50 % at level 100.
  2. error(g) = target(g) - won(g), smoothed over the level and two neighbours each side of
     the same kind (weights 1 2 3 2 1): the long levels and levels 2 among themselves, the
     races (levels 3 to 5) among their chapter's.
  3. Each chapter's reinforcement tiers (its levels 2 to 5) take the chapter-wide part: the
     mean error of its levels, each weighted by the share of its match played against tiers
     (all of a skirmish, (kills - 5) / kills of the others; a race too easy counts nothing).
     tier_ease += TIER_GAIN * that; tiers at the end of their range leave it to the levels.
  4. Every long level's openings take what is left of its own error:
     opening_ease += OPENING_GAIN * (error - tier share * chapter mean); no ease moves more
     than MAX_STEP in one round. Openings at the end of their range move the kills instead,
     one a round while the level is more than KILL_SLACK off.
  5. Level 2's remainder moves its kill count: extra_kills -= round(KILL_GAIN * remainder).
     A race (levels 3 to 5) too easy by more than RACE_SLACK gets the clock at which the
     target share of its runs had won (and 85 % of the expert's); one lost on the clock too
     often gets more time.
  6. A level the expert pilot wins in fewer than 80 % of its seeds gets easier openings (or
     one kill fewer for levels 2 to 5) by EXPERT_GAIN * the shortfall, and steps 3 to 5 may
     not make it, or its chapter's tiers, any harder that round: the expert's floor comes
     before the average curve.
  7. A star challenge met in fewer than 10 % of the runs of its level is relaxed one step
     (fewer headshots, more time, less health to keep, fewer items); when more than 15 % of
     chapter 5's runs earn three stars, its eight most generous levels are tightened a step.
  The gains of steps 3 to 6 shrink with each round of a run (1, 1/2, 1/3, ... of them; a
  resumed round counts as the first): at 20 seeds a level's rate wanders by about ten points,
  and full gains every round chase that noise back and forth.
An ease of +0.2 means 20 % wider spread and 20 % longer gaps between volleys (kept within
-0.6..+0.6).
"""
import argparse
import importlib.util
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
KNOBS_FILE = os.path.join(HERE, "level-knobs.json")
LEVELS_FILE = os.path.join(ROOT, "data", "levels.json")

_found = importlib.util.spec_from_file_location("make_levels", os.path.join(HERE, "make-levels.py"))
make_levels_module = importlib.util.module_from_spec(_found)
_found.loader.exec_module(make_levels_module)
designed_time = make_levels_module.designed_time

LEVELS, PER_CHAPTER = 100, 20
TIER_LEVELS = (2, 3, 4, 5)
# Measured: 20 % less spread and volley gap moves a chapter-2 level's win rate by only a few
# points, chapter 5's by far more; big gains with a cap on each round's step serve both.
OPENING_GAIN = 3.0
TIER_GAIN = 2.5
MAX_STEP = 0.3
KILL_GAIN = 10.0
RACE_SLACK = 0.05   # a raced skirmish within this of its target keeps its clock
RACE_MIN = 20       # seconds: no skirmish is shorter
EXPERT_GAIN = 1.5
EXPERT_TARGET = 0.80
CHALLENGE_FLOOR = 0.10
THREE_STARS_CH5 = 0.15
MAX_DIFF = 0.15
# Easier than +0.6 an opening would undo the campaign's rise (and its five kills hardly move
# a long level anyway); harder than -0.6 the enemies fire laser-straight bursts.
EASE_RANGE = (-0.6, 0.6)
KILLS_RANGE = (-2, 10)   # level 2 of a chapter; levels 3 to 5 cannot grow past 5 kills
LONG_KILLS_RANGE = (-3, 6)   # the other levels, once their openings are at the end of their range
KILL_SLACK = 0.05   # a level this close to its target keeps its kills




def kills_range(g):
    if in_chapter(g) not in TIER_LEVELS:
        return LONG_KILLS_RANGE
    return KILLS_RANGE if in_chapter(g) == TIER_LEVELS[0] else (KILLS_RANGE[0], 0)
RELAX_RANGE = (-2, 4)
# The balance summary's names for the challenges, and the level table's.
CHALLENGE_FIELDS = {"headshots": "HeadShots", "time": "ChanllengeTime", "health": "WinHealth",
                    "grenades": "UseGrenades", "medkits": "UseMedKit", "launchers": "UseLaunchers",
                    "sniper": "UseSRS"}


def target(g):
    if g <= PER_CHAPTER:
        return 0.97
    return 0.92 + (0.50 - 0.92) * (g - 21) / (LEVELS - 21)


def chapter_of(g):
    return (g - 1) // PER_CHAPTER + 1


def in_chapter(g):
    return (g - 1) % PER_CHAPTER + 1


def clamp(v, lo_hi):
    return max(lo_hi[0], min(lo_hi[1], v))


def eased(ease, step):
    """An ease moved by step, at most MAX_STEP a round, within EASE_RANGE."""
    return round(clamp(ease + clamp(step, (-MAX_STEP, MAX_STEP)), EASE_RANGE), 3)


def rates(summary):
    """{level: (won share, finished matches)} from balance.json's per-level summary."""
    out = {}
    for l in summary["levels"]:
        n = l["matches"]   # finished ones: broken workers are counted apart
        if n > 0:
            out[l["level"]] = (l["wins"] / n, n)
    return out


def raced(g):
    """Levels 3 to 5 of a chapter: five-kill skirmishes whose clock is their own lever."""
    return in_chapter(g) in TIER_LEVELS[1:]


def smoothed_errors(won):
    """target - won per level, smoothed over two neighbours each side of the same kind: the
    long levels (and level 2) among themselves across the campaign, the raced skirmishes
    among their chapter's."""
    weights = (3, 2, 1)
    err = {}
    for g in won:
        kind = [h for h in sorted(won) if raced(h) == raced(g) and (not raced(g) or chapter_of(h) == chapter_of(g))]
        at = kind.index(g)
        num = den = 0.0
        for d in range(-2, 3):
            if 0 <= at + d < len(kind):
                h = kind[at + d]
                e = target(h) - won[h][0]
                # Chapter 1's target is a floor: winning more often than that is no fault.
                if h <= PER_CHAPTER:
                    e = max(0.0, e)
                num += weights[abs(d)] * e
                den += weights[abs(d)]
        err[g] = num / den
    return err


def finish_times(summary, g):
    """The times of a level's runs, a run that was not won counting as never finished."""
    return sorted(r.get("simulated_seconds", math.inf) if r["result"] == "won" else math.inf
                  for r in summary.get("rows", []) if r["level"] == g and r["result"] != "failed")


def quantile(times, share):
    """The time by which `share` of the runs had won (inf when fewer ever did)."""
    if not times:
        return math.inf
    return times[max(0, min(len(times) - 1, math.ceil(share * len(times)) - 1))]


def race_limit(g, limit, designed, avg, expert):
    """A raced skirmish's new time limit (0: the curve's) from its runs' finish times.

    Too easy: the clock is set where the target share of the average pilot's runs (and 85 % of
    the expert's) had won. Lost by the clock too often: the limit grows by the shortfall. The
    pilot never plays for the clock, so the runs' own times say where a limit would cut."""
    times = finish_times(avg, g)
    if not times:
        return limit
    want = max(target(g), 0.0)
    won = sum(t < math.inf for t in times) / len(times)
    now = limit or designed
    timed_out = any(r["result"] == "time_out" for r in avg.get("rows", []) if r["level"] == g)
    if won > want + RACE_SLACK:
        cut = quantile(times, want)
        if expert:
            cut = max(cut, quantile(finish_times(expert, g), EXPERT_TARGET + 0.05))
        if cut == math.inf:
            return limit
        new = min(now, max(RACE_MIN, int(math.ceil(cut)) + 1))
    elif won < want - RACE_SLACK and timed_out:
        new = int(math.ceil(now * (1 + (want - won))))
    else:
        return limit
    return 0 if new >= designed else new


def kills_of_table(table):
    return {(c["chapter"] - 1) * PER_CHAPTER + l["level"]: l["LevelTotalEnemies"]
            for c in table["chapters"] for l in c["levels"]}


def tier_share(g, kills):
    """How much of a level is played against its chapter's tiers: all of a skirmish (levels 2
    to 5 shoot with the tiers' values), the kills after the fifth of the others."""
    if in_chapter(g) in TIER_LEVELS:
        return 1.0
    return max(0, kills - 5) / kills if kills > 0 else 0.0


def adjust(knobs, summary, table, expert=None, damping=1.0):
    """The knobs after one round of the rule (a new dict; the input is left alone)."""
    k = json.loads(json.dumps(knobs))
    won = rates(summary)
    kills = kills_of_table(table)
    err = smoothed_errors(won)
    chapter_mean = {}
    for c in range(1, LEVELS // PER_CHAPTER + 1):
        num = den = 0.0
        for g, e in err.items():
            if chapter_of(g) == c:
                # A raced skirmish that is too easy gets a shorter clock, not harder tiers.
                w = 0.0 if raced(g) and e < 0 else tier_share(g, kills[g])
                num += w * e
                den += w
        if den > 0:
            chapter_mean[c] = num / den
    # The expert's floor comes first: a level it loses too often is never made harder.
    short = {g for g, (w, _) in rates(expert).items() if w < EXPERT_TARGET} if expert else set()
    for c in chapter_mean:
        if any(chapter_of(g) == c for g in short):
            chapter_mean[c] = max(0.0, chapter_mean[c])
    for c, m in chapter_mean.items():
        k["tier_ease"][c - 1] = eased(k["tier_ease"][c - 1], damping * TIER_GAIN * m)
        # Tiers at the end of their range take nothing more: the levels' own levers take it all.
        if (m < 0 and k["tier_ease"][c - 1] <= EASE_RANGE[0]) or (m > 0 and k["tier_ease"][c - 1] >= EASE_RANGE[1]):
            chapter_mean[c] = 0.0
    for g, e in err.items():
        c = chapter_of(g)
        if in_chapter(g) in TIER_LEVELS:
            rest = e - chapter_mean.get(c, 0.0)
            more = round(damping * KILL_GAIN * rest)
            if g in short or raced(g):
                more = max(0, more)   # a raced skirmish is made harder by its clock (below)
            k["extra_kills"][g - 1] = int(clamp(k["extra_kills"][g - 1] - more, kills_range(g)))
            if raced(g):
                rec = level_record(table, g)
                limit = k["time_limit"][g - 1]
                designed = rec["LevelTotalTime"] if not limit else designed_time(g, rec["LevelTotalEnemies"])
                k["time_limit"][g - 1] = race_limit(g, limit, designed, summary, expert)
        else:
            rest = e - tier_share(g, kills[g]) * chapter_mean.get(c, 0.0)
            if g in short:
                rest = max(0.0, rest)
            k["opening_ease"][g - 1] = eased(k["opening_ease"][g - 1], damping * OPENING_GAIN * rest)
            # Openings already as hard (or as easy) as they go: the level gets a kill more (or
            # fewer). An opening also never shoots better than the chapter's first tier.
            rec, first_tier = level_record(table, g), level_record(table, (c - 1) * PER_CHAPTER + TIER_LEVELS[0])
            floored = (k["opening_ease"][g - 1] <= EASE_RANGE[0] + 0.05 or
                       rec["EnemyBulletAccuracy"] <= first_tier["EnemyBulletAccuracy"])
            ceiled = k["opening_ease"][g - 1] >= EASE_RANGE[1] - 0.05
            step = 0
            if rest < -KILL_SLACK and floored and g not in short:
                step = 1
            elif rest > KILL_SLACK and ceiled:
                step = -1
            k["extra_kills"][g - 1] = int(clamp(k["extra_kills"][g - 1] + step, kills_range(g)))
    if expert:
        for g, (w, _) in rates(expert).items():
            if w < EXPERT_TARGET:
                if in_chapter(g) in TIER_LEVELS:
                    k["extra_kills"][g - 1] = int(clamp(k["extra_kills"][g - 1] - 1, kills_range(g)))
                else:
                    short = EXPERT_TARGET + 0.05 - w
                    k["opening_ease"][g - 1] = eased(k["opening_ease"][g - 1], damping * EXPERT_GAIN * short)
    for l in summary["levels"]:
        g = l["level"]
        for name, rate in l.get("challenge_rates", {}).items():
            field = CHALLENGE_FIELDS.get(name)
            if field and rate < CHALLENGE_FLOOR and can_relax(table, g, field):
                relax = k["relax"][g - 1]
                relax[field] = int(clamp(relax.get(field, 0) + 1, RELAX_RANGE))
    share, generous = three_star_share(summary)
    if share is not None and share > THREE_STARS_CH5:
        for g in generous[:8]:
            relax = k["relax"][g - 1]
            for field in relax_fields_of(table, g):
                relax[field] = int(clamp(relax.get(field, 0) - 1, RELAX_RANGE))
    return k


def level_record(table, g):
    return table["chapters"][chapter_of(g) - 1]["levels"][in_chapter(g) - 1]


def can_relax(table, g, field):
    """False once the challenge is as easy as it gets (one item, the whole time limit...)."""
    rec = level_record(table, g)
    value = rec.get(field, 0)
    if field == "ChanllengeTime":
        return 0 < value < rec["LevelTotalTime"]
    if field == "WinHealth":
        return value > 5
    return value > 1


def relax_fields_of(table, g):
    rec = level_record(table, g)
    return [f for f in ("HeadShots", "ChanllengeTime", "WinHealth", "UseGrenades", "UseMedKit", "UseLaunchers", "UseSRS")
            if rec.get(f, 0)]


def three_star_share(summary):
    """Chapter 5's share of runs with three stars or more, and its levels, most such runs first."""
    per = {}
    for r in summary.get("rows", []):
        if chapter_of(r["level"]) == 5 and r["result"] != "failed":
            n, three = per.get(r["level"], (0, 0))
            per[r["level"]] = (n + 1, three + (r["stars"] >= 3))
    total = sum(n for n, _ in per.values())
    if total == 0:
        return None, []
    return sum(t for _, t in per.values()) / total, sorted(per, key=lambda g: -per[g][1] / per[g][0])


def neighbour_noise(a, b):
    """Standard error of the difference of two measured shares."""
    (pa, na), (pb, nb) = a, b
    return math.sqrt(max(pa * (1 - pa), 0.25 / na) / na + max(pb * (1 - pb), 0.25 / nb) / nb)


def check(summary, expert=None):
    """What still misses the targets: a list of short lines (empty when all hold)."""
    won = rates(summary)
    faults = []

    def chapter_rate(c):
        runs = [(w, n) for g, (w, n) in won.items() if chapter_of(g) == c]
        n = sum(n for _, n in runs)
        return sum(w * n for w, n in runs) / n if n else None

    ch = {c: chapter_rate(c) for c in range(1, 6)}
    if ch[1] is not None and ch[1] < 0.95:
        faults.append(f"chapter 1 won {ch[1]:.0%} (wants >= 95 %)")
    if ch[5] is not None and not 0.40 <= ch[5] <= 0.62:
        faults.append(f"chapter 5 won {ch[5]:.0%} (wants about 50 %)")
    rising = [ch[c] for c in range(1, 6) if ch[c] is not None]
    if any(b > a + 0.02 for a, b in zip(rising, rising[1:])):
        faults.append("chapters do not fall in order: " + " ".join(f"{r:.0%}" for r in rising))
    for g, (w, _) in sorted(won.items()):
        if w < 0.20:
            faults.append(f"level {g} won {w:.0%} (wants >= 20 %)")
    for g in sorted(won):
        if g + 1 in won:
            d = abs(won[g + 1][0] - won[g][0])
            # At 10 seeds a level's rate alone wanders by +-15 points; a step counts as a fault
            # when it is more than 15 points beyond that noise.
            if d - neighbour_noise(won[g], won[g + 1]) > MAX_DIFF:
                faults.append(f"levels {g} and {g + 1} differ by {d:.0%}")
    if expert:
        for g, (w, _) in sorted(rates(expert).items()):
            if w < EXPERT_TARGET:
                faults.append(f"level {g}: expert won {w:.0%} (wants >= 80 %)")
    for l in summary["levels"]:
        for name, rate in l.get("challenge_rates", {}).items():
            if rate < CHALLENGE_FLOOR:
                faults.append(f"level {l['level']}: {name} challenge met in {rate:.0%} (wants >= 10 %)")
    share, _ = three_star_share(summary)
    if share is not None and share > THREE_STARS_CH5:
        faults.append(f"chapter 5: three stars in {share:.0%} of runs (wants <= 15 %)")
    return faults


def default_knobs():
    return {"opening_ease": [0.0] * LEVELS, "tier_ease": [0.0] * 5, "extra_kills": [0] * LEVELS,
            "relax": [{} for _ in range(LEVELS)], "time_limit": [0] * LEVELS}



def load_knobs(path):
    knobs = default_knobs()
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            knobs.update(json.load(f))
    return knobs


def save_knobs(path, knobs):
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n")
        keys = list(knobs)
        for i, key in enumerate(keys):
            f.write(f' "{key}": {json.dumps(knobs[key])}{"," if i + 1 < len(keys) else ""}\n')
        f.write("}\n")


def make_levels(knobs_path):
    subprocess.run([sys.executable, os.path.join(HERE, "make-levels.py"), "--knobs", knobs_path, "--out", LEVELS_FILE],
                   check=True)
    with open(LEVELS_FILE, encoding="utf-8") as f:
        return json.load(f)


def sweep(binary, out, pilot, seeds, jobs, levels):
    cmd = [binary, "balance", "--levels", levels, "--seeds", str(seeds), "--pilot", pilot, "--out", out]
    if jobs:
        cmd += ["--jobs", str(jobs)]
    print("  " + " ".join(cmd), flush=True)
    # A broken match makes the command exit 1 but still writes its results: the rates leave it out.
    done = subprocess.run(cmd)
    try:
        with open(os.path.join(out, "balance.json"), encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"tune-levels: the sweep gave no results (exit status {done.returncode}): {e}")
    failed = data.get("totals", {}).get("failures", 0)
    if failed:
        print(f"  warning: {failed} matches broke and are left out", flush=True)
    return data


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: one per core)")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "dev", "src", "sarvorak"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "tune"))
    ap.add_argument("--levels", default="1-100")
    ap.add_argument("--no-expert", action="store_true", help="skip the expert pilot's sweep")
    ap.add_argument("--gain", type=float, default=1.0,
                    help="scales the rule's gains (below 1 for a table already close to its targets)")
    ap.add_argument("--check", action="store_true", help="measure and report only; change nothing")
    ap.add_argument("--resume", metavar="DIR",
                    help="first adjust from the round measured in DIR (its balance.json and expert/), "
                         "which must be of the table now in data/levels.json")
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"tune-levels: no game at {args.binary} (build it first, or pass --binary)")
    os.makedirs(args.out, exist_ok=True)
    # The sweep plays a copy, so a rebuild meanwhile cannot break the workers.
    with tempfile.TemporaryDirectory(prefix="sv-tune-") as tmp:
        binary = os.path.join(tmp, "sarvorak")
        shutil.copy2(args.binary, binary)
        knobs = load_knobs(KNOBS_FILE)
        if args.resume:
            def read(path):
                with open(path, encoding="utf-8") as f:
                    return json.load(f)
            try:
                with open(LEVELS_FILE, encoding="utf-8") as f:
                    table = json.load(f)
                avg = read(os.path.join(args.resume, "balance.json"))
                expert_file = os.path.join(args.resume, "expert", "balance.json")
                expert = read(expert_file) if os.path.exists(expert_file) else None
            except (OSError, ValueError) as e:
                sys.exit(f"tune-levels: cannot resume from {args.resume}: {e}")
            knobs = adjust(knobs, avg, table, expert, damping=args.gain)
            save_knobs(KNOBS_FILE, knobs)
        measured = 1 if args.resume else 0
        best = None  # (faults, round, knobs) of the round with the fewest faults
        for rnd in range(1, args.rounds + 1):
            table = make_levels(KNOBS_FILE)
            print(f"round {rnd}", flush=True)
            here = os.path.join(args.out, f"round-{rnd}")
            avg = sweep(binary, here, "average", args.seeds, args.jobs, args.levels)
            expert = None
            if not args.no_expert:
                expert = sweep(binary, os.path.join(here, "expert"), "expert", args.seeds, args.jobs, args.levels)
            faults = check(avg, expert)
            for f in faults:
                print("  " + f)
            if best is None or len(faults) < best[0]:
                best = (len(faults), rnd, json.loads(json.dumps(knobs)))
            if args.check or not faults:
                print("targets hold" if not faults else "measured (--check)")
                return 0 if not faults else 1
            if rnd == args.rounds:
                break
            measured += 1
            knobs = adjust(knobs, avg, table, expert, damping=args.gain / measured)
            save_knobs(KNOBS_FILE, knobs)
        # Seed noise can make a later round worse: the table left behind is the measured one with
        # the fewest faults, so its numbers are in that round's folder.
        if best[1] != args.rounds:
            save_knobs(KNOBS_FILE, best[2])
            make_levels(KNOBS_FILE)
        print(f"{args.rounds} rounds done; the table of round {best[1]} ({best[0]} faults) is in data/levels.json")
        return 1


if __name__ == "__main__":
    sys.exit(main())
