#!/usr/bin/env python3
"""Writes data/levels.json: the 100 campaign levels (5 chapters x 20) and the endless tiers.

The numbers follow one difficulty curve over the global level number g = 1..100 (see
docs/balance.md). Edit the curve here and run this again rather than editing the table by hand.
"""
import json
import os

CHALLENGES = ["HeadShots", "ChanllengeTime", "WinHealth", "UseGrenades", "UseMedKit", "UseLaunchers", "UseSRS"]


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


def opening(g):
    """Spread, volley gap and volley size of the enemies a level opens with (its first 5 kills)."""
    t = (g - 1) / 99.0
    chapter, lvl = (g - 1) // 20 + 1, (g - 1) % 20 + 1
    within = (lvl - 1) / 19.0
    # Each chapter starts a little easier than the previous one ended, then climbs past it.
    accuracy = lerp(0.11, 0.035, t) + 0.01 * (1 - within) * (chapter > 1)
    fire_rate = lerp(1.3, 0.45, t) + 0.1 * (1 - within) * (chapter > 1)
    if g <= 10:
        mode = 1          # one or two shots a volley
    elif g <= 80:
        mode = 2
    else:
        mode = 3 if lvl % 2 == 0 else 2
    return accuracy, fire_rate, mode


def tier(chapter, k):
    """Shooting values of reinforcement tier k (1..4) of a chapter."""
    last = (chapter - 1) * 20 + 20
    accuracy, fire_rate, _ = opening(last)
    harder = (1 - TIER_STEP) ** (k - 1)
    mode = 3 if chapter >= 5 else 2
    return accuracy * harder, fire_rate * harder, mode


def kills_of(g):
    t = (g - 1) / 99.0
    lvl = (g - 1) % 20 + 1
    if lvl in TIER_LEVELS:
        return VETERAN_KILLS
    return 3 + round(lerp(0, 17, t)) + (1 if lvl % 5 == 0 else 0)   # every fifth level is a push


def level(chapter, lvl):
    g = (chapter - 1) * 20 + lvl
    t = (g - 1) / 99.0                      # 0 at the first level, 1 at the last
    kills = kills_of(g)
    per_kill = lerp(45.0, 28.0, t)          # seconds allowed per kill shrink over the campaign
    total_time = int(round((60 + kills * per_kill) / 10.0) * 10)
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
    for c in (first, second):
        if c == "HeadShots":
            rec[c] = max(1, kills // 4)
        elif c == "ChanllengeTime":
            rec[c] = float(int(total_time * 0.6))
        elif c == "WinHealth":
            rec[c] = int(round(lerp(40, 75, t) / 5) * 5)   # 40 at the start, 75 at the end
        elif c == "UseGrenades":
            rec[c] = 1 + (g > 60)
        elif c == "UseMedKit":
            rec[c] = 1
        elif c == "UseLaunchers":
            rec[c] = 1 + (g > 75)
        elif c == "UseSRS":
            rec[c] = max(1, kills // 5)
    return rec


def endless_tier(tier):
    t = tier / 19.0
    return {
        "tier": tier,
        "EnemyBulletAccuracy": round(lerp(0.10, 0.03, t), 3),
        "BulletMode": 1 if tier < 4 else (2 if tier < 12 else 3),
        "FireRate": round(lerp(1.2, 0.4, t), 2),
    }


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
    doc = {
        "format": "sarvorak-levels",
        "version": 1,
        "chapters": [{"chapter": c, "levels": [level(c, l) for l in range(1, 21)]} for c in range(1, 6)],
        "endless": [endless_tier(i) for i in range(20)],
    }
    check_reload(doc["chapters"])
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "levels.json")
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
