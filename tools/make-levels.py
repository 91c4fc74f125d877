#!/usr/bin/env python3
"""Writes data/levels.json: the 100 campaign levels (5 chapters x 20) and the endless tiers.

The numbers follow one difficulty curve over the global level number g = 1..100 (see
docs/balance.md). Edit the curve here and run this again rather than editing the table by hand.
The measured corrections to that curve live in tools/level-knobs.json, which
tools/tune-levels.py rewrites from balance runs (a missing file means no corrections).

usage: tools/make-levels.py [--knobs FILE] [--out FILE]
"""
import argparse
import json
import os

CHALLENGES = ["HeadShots", "ChanllengeTime", "WinHealth", "UseGrenades", "UseMedKit", "UseLaunchers", "UseSRS"]
# The stars won by spending something the player carries rather than by how the match is played.
SPENDING = ("UseGrenades", "UseMedKit", "UseLaunchers", "UseSRS")


def lerp(a, b, t):
    return a + (b - a) * t


# In a campaign match the enemies created after kills 5, 10, 15 and 20 take the shooting values
# of the chapter's levels 2, 3, 4 and 5 (the match manager's difficulty reload). Those four
# levels therefore hold the chapter's reinforcement tiers: tier 1 is as hard as the chapter's
# last level opens, and each later tier is TIER_STEP harder again, so no level of the chapter
# gets easier when its reinforcements come. Played as levels of their own they are short
# skirmishes (VETERAN_KILLS kills, won before any reload) against the chapter's best shots.
TIER_LEVELS = (2, 3, 4, 5)
TIER_STEP = 0.03          # each tier: spread and volley gap 3 % below the tier before
VETERAN_KILLS = 5


# The measured corrections (see load_knobs). Ease scales an enemy's spread and volley gap:
# +0.2 means 20 % wider spread and 20 % longer gaps between volleys, -0.2 the other way.
KNOBS = None


def default_knobs():
    return {
        "opening_ease": [0.0] * 100,   # per global level: its opening enemies
        "tier_ease": [0.0] * 5,        # per chapter: its four reinforcement tiers
        "extra_kills": [0] * 100,      # per global level: kills added to (or taken from) the curve
        "relax": [{} for _ in range(100)],  # per level and challenge kind: steps made easier
        "time_limit": [0] * 100,       # per global level: its time limit in seconds (0: the curve's)
    }


def load_knobs(path):
    knobs = default_knobs()
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            stored = json.load(f)
        for key, value in stored.items():
            if key in knobs:
                if len(value) != len(knobs[key]):
                    raise SystemExit(f"make-levels: {path}: {key} needs {len(knobs[key])} entries")
                knobs[key] = value
    return knobs


def knob(name, index):
    return (KNOBS or default_knobs())[name][index]


def eased(accuracy, fire_rate, ease):
    ease = max(-0.6, min(0.6, ease))
    return accuracy * (1 + ease), fire_rate * (1 + ease)


def opening(g):
    """Spread, volley gap and volley size of the enemies a level opens with (its first 5 kills)."""
    chapter, lvl = (g - 1) // 20 + 1, (g - 1) % 20 + 1
    accuracy, fire_rate = curve_opening(g)
    if g <= 10:
        mode = 1          # one or two shots a volley
    elif g <= 80:
        mode = 2
    else:
        mode = 3 if lvl % 2 == 0 else 2
    accuracy, fire_rate = eased(accuracy, fire_rate, knob("opening_ease", g - 1))
    # An opening is never harder than the chapter's first reinforcements, or the reload at
    # kill 5 would ease the level.
    if lvl not in TIER_LEVELS and kills_of(g) > 5:
        t_acc, t_rate, _ = tier(chapter, 1)
        accuracy, fire_rate = max(accuracy, t_acc), max(fire_rate, t_rate)
    return accuracy, fire_rate, mode


def curve_opening(g):
    """The opening curve before any correction: what the tiers are built from."""
    t = (g - 1) / 99.0
    chapter, lvl = (g - 1) // 20 + 1, (g - 1) % 20 + 1
    within = (lvl - 1) / 19.0
    # Each chapter starts a little easier than the previous one ended, then climbs past it.
    accuracy = lerp(0.11, 0.035, t) + 0.01 * (1 - within) * (chapter > 1)
    fire_rate = lerp(1.3, 0.45, t) + 0.1 * (1 - within) * (chapter > 1)
    return accuracy, fire_rate


def tier(chapter, k):
    """Shooting values of reinforcement tier k (1..4) of a chapter."""
    last = (chapter - 1) * 20 + 20
    accuracy, fire_rate = eased(*curve_opening(last), knob("tier_ease", chapter - 1))
    harder = (1 - TIER_STEP) ** (k - 1)
    mode = 3 if chapter >= 5 else 2
    return accuracy * harder, fire_rate * harder, mode


def kills_of(g):
    t = (g - 1) / 99.0
    lvl = (g - 1) % 20 + 1
    extra = knob("extra_kills", g - 1)
    if lvl in TIER_LEVELS:
        # Past kill 5 a skirmish meets tier 1, then the later tiers: only the first tier's
        # level can grow longer without its reinforcements easing it.
        kills = max(3, VETERAN_KILLS + extra)
        return kills if lvl == TIER_LEVELS[0] else min(kills, VETERAN_KILLS)
    return max(3, 3 + round(lerp(0, 17, t)) + (1 if lvl % 5 == 0 else 0) + extra)   # every fifth level is a push


def designed_time(g, kills):
    """The curve's time limit: 60 s plus 45 s a kill at the start, 28 s a kill at the end."""
    per_kill = lerp(45.0, 28.0, (g - 1) / 99.0)
    return int(round((60 + kills * per_kill) / 10.0) * 10)


def level(chapter, lvl):
    g = (chapter - 1) * 20 + lvl
    t = (g - 1) / 99.0                      # 0 at the first level, 1 at the last
    kills = kills_of(g)
    total_time = designed_time(g, kills)
    # A measured limit replaces the curve's: the short skirmishes are races against the clock.
    if knob("time_limit", g - 1) > 0:
        total_time = int(knob("time_limit", g - 1))
    if lvl in TIER_LEVELS:
        accuracy, fire_rate, mode = tier(chapter, TIER_LEVELS.index(lvl) + 1)
    else:
        accuracy, fire_rate, mode = opening(g)
    accuracy, fire_rate = round(accuracy, 3), round(fire_rate, 2)
    rec = {
        "level": lvl,
        "LevelTotalTime": total_time,
        "LevelTotalEnemies": kills,
        "EnemyBulletAccuracy": accuracy,
        "BulletMode": mode,
        "FireRate": fire_rate,
        "Priorities": lvl % 2 == 0,
    }
    for c in CHALLENGES:
        rec[c] = 0
    # Two challenges a level (three stars at most on the menu), rotating through the kinds;
    # items that need owned gear come once the player has had time to buy them.
    pool = ["HeadShots", "ChanllengeTime", "WinHealth"]
    if g > 5:
        pool.append("UseGrenades")
    if g > 10:
        pool.append("UseMedKit")
    if g > 25:
        pool.append("UseLaunchers")
    if g > 40:
        pool.append("UseSRS")
    first = pool[(g * 2) % len(pool)]
    second = pool[(g * 2 + 1) % len(pool)]
    if lvl in TIER_LEVELS[1:]:
        # These skirmishes are races against a tight clock already: their stars ask for
        # something else than speed.
        spare = [c for c in ("HeadShots", "WinHealth") if c not in (first, second)]
        first, second = [spare.pop(0) if c == "ChanllengeTime" else c for c in (first, second)]
    if g > 80 and first in SPENDING and second in SPENDING:
        # Spending items or rounds is a star anyone with the gear takes: at the end of the
        # campaign one of a level's two stars asks for play (health kept at the end) instead.
        second = "WinHealth" if first != "WinHealth" else "HeadShots"
    relax = knob("relax", g - 1)
    # Chapter 5's stars ask for more, so that three of them stay rare at the end of the campaign.
    last = g > 80
    for c in (first, second):
        r = relax.get(c, 0)   # each step makes the challenge one notch easier
        if c == "HeadShots":
            rec[c] = min(kills, max(1, kills // (3 if last else 4) - r))
        elif c == "ChanllengeTime":
            rec[c] = float(int(total_time * max(0.3, min(1.0, 0.6 - 0.15 * last + 0.1 * r))))
        elif c == "WinHealth":
            rec[c] = min(100, max(5, int(round(lerp(40, 75, t) / 5) * 5) - 10 * r))   # 40 at the start, 75 at the end
        elif c == "UseGrenades":
            rec[c] = max(1, 1 + (g > 60) + last - r)
        elif c == "UseMedKit":
            rec[c] = max(1, 1 + last - r)
        elif c == "UseLaunchers":
            rec[c] = max(1, 1 + (g > 75) + last - r)
        elif c == "UseSRS":
            rec[c] = min(kills, max(1, kills // (4 if last else 5) - r))
    return rec


# Endless climbs to a plateau and then barely rises. Enemies step up per kill, so a better shot
# reaches the top tiers sooner: a climb that kept rising to a deadly top (as it once did, to
# three-shot volleys every 0.4 s at spread 0.03) killed the expert soonest of all. Instead the
# tiers climb fast over the first CLIMB_TIERS, which a beginner is still fighting through, to a
# plateau that an accurate, quick player can hold for a long time while a weaker one is worn
# down. The plateau still creeps up to the last tier (tier 19, kill 95 on) so no run is endless.
# Two-shot volleys from tier 4; no three-shot volleys: at the spreads a player can hold for long
# they raise the enemies' fire by half at one step. Each tier is harder than the one before
# in its spread and volley gap (rounded finely enough that no two tiers are alike).
CLIMB_TIERS = 8
ENDLESS_START = (0.100, 1.20)     # spread, seconds between volleys at tier 0
ENDLESS_PLATEAU = (0.064, 0.75)   # at tier CLIMB_TIERS
ENDLESS_TOP = (0.061, 0.71)       # at tier 19


def endless_tier(tier):
    if tier <= CLIMB_TIERS:
        t = 1 - (1 - tier / CLIMB_TIERS) ** 2   # quick at first, easing into the plateau
        a, b = ENDLESS_START, ENDLESS_PLATEAU
    else:
        t = (tier - CLIMB_TIERS) / (19 - CLIMB_TIERS)
        a, b = ENDLESS_PLATEAU, ENDLESS_TOP
    return {
        "tier": tier,
        "EnemyBulletAccuracy": round(lerp(a[0], b[0], t), 4),
        "BulletMode": 1 if tier < 4 else 2,
        "FireRate": round(lerp(a[1], b[1], t), 3),
    }


def check_endless(tiers):
    """Each endless tier shoots at least as well as the one before, and better in something."""
    for prev, rec in zip(tiers, tiers[1:]):
        assert rec["EnemyBulletAccuracy"] <= prev["EnemyBulletAccuracy"], rec["tier"]
        assert rec["FireRate"] <= prev["FireRate"], rec["tier"]
        assert max(rec["BulletMode"], 1) >= max(prev["BulletMode"], 1), rec["tier"]
        assert (rec["EnemyBulletAccuracy"], rec["FireRate"], max(rec["BulletMode"], 1)) != (
            prev["EnemyBulletAccuracy"], prev["FireRate"], max(prev["BulletMode"], 1)), rec["tier"]


def check_reload(chapters):
    """No level gets easier when the reload hands its later enemies a tier's values."""
    for ch in chapters:
        levels = ch["levels"]
        tiers = [levels[n - 1] for n in TIER_LEVELS]
        for rec in levels:
            prev = rec
            for k, tier_rec in enumerate(tiers, start=1):
                if rec["LevelTotalEnemies"] <= 5 * k:
                    break
                for field in ("EnemyBulletAccuracy", "FireRate"):
                    assert tier_rec[field] <= prev[field], (ch["chapter"], rec["level"], k, field)
                assert tier_rec["BulletMode"] >= max(prev["BulletMode"], 1), (ch["chapter"], rec["level"], k)
                prev = tier_rec


def main():
    global KNOBS
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--knobs", default=os.path.join(here, "level-knobs.json"))
    ap.add_argument("--out", default=os.path.join(here, "..", "data", "levels.json"))
    args = ap.parse_args()
    KNOBS = load_knobs(args.knobs)
    doc = {
        "format": "sarvorak-levels",
        "version": 1,
        "chapters": [{"chapter": c, "levels": [level(c, l) for l in range(1, 21)]} for c in range(1, 6)],
        "endless": [endless_tier(i) for i in range(20)],
    }
    check_reload(doc["chapters"])
    check_endless(doc["endless"])
    with open(args.out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
