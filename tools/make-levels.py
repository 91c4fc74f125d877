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


def level(chapter, lvl):
    g = (chapter - 1) * 20 + lvl
    t = (g - 1) / 99.0                      # 0 at the first level, 1 at the last
    within = (lvl - 1) / 19.0               # position inside the chapter
    kills = 3 + round(lerp(0, 17, t)) + (1 if lvl % 5 == 0 else 0)   # every fifth level is a push
    per_kill = lerp(45.0, 28.0, t)          # seconds allowed per kill shrink over the campaign
    total_time = int(round((60 + kills * per_kill) / 10.0) * 10)
    # Each chapter starts a little easier than the previous one ended, then climbs past it.
    accuracy = round(lerp(0.11, 0.035, t) + 0.01 * (1 - within) * (chapter > 1), 3)
    fire_rate = round(lerp(1.3, 0.45, t) + 0.1 * (1 - within) * (chapter > 1), 2)
    if g <= 10:
        mode = 1          # one or two shots a volley
    elif g <= 60:
        mode = 2
    else:
        mode = 3 if lvl % 2 == 0 else 2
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
            rec[c] = int(lerp(40, 75, t) // 5 * 5)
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


def main():
    doc = {
        "format": "sarvorak-levels",
        "version": 1,
        "chapters": [{"chapter": c, "levels": [level(c, l) for l in range(1, 21)]} for c in range(1, 6)],
        "endless": [endless_tier(i) for i in range(20)],
    }
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "levels.json")
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
