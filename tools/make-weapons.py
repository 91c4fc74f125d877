#!/usr/bin/env python3
"""Writes data/weapons.json: every weapon of the game by weapon number.

0 to 2 are the backup pistols, 3 and up the main weapons, the grenade last. Numbers 6, 8, 9
and 13 have fixed roles in the match (Scar, carbine, AK, SRS-A1); the launcher is named
Launcher_M90. How the values were chosen: docs/weapons.md. Edit them here and run this again.
"""
import json
import os


def ray(damage, variance=0, rays=1):
    return {"damage": damage, "variance": variance, "rays": rays}


def timed(time, empty):
    return {"type": "Default", "time": time, "emptyTime": empty}


# The shotgun's reload: its time comes from SHOTGUN_SHELL_TIMES by the number of missing shells.
def shell_table():
    return {"type": "ShellTable"}


def per_round(start, each):
    return {"type": "Sequential", "start": start, "perRound": each}


# object, display, group, attack, delay, impulse, range, magazine, reserve, max reserve,
# reload, volume, ammunition or projectile
WEAPONS = [
    ("P_Pistol", "G17 Pistol", "Backup", "RayCast", 0.25, 3, 80, 17, 68, 136, timed(1.3, 1.7), 0.7, ray(30)),
    ("P_Desert_Eagle", "Desert Eagle", "Backup", "RayCast", 0.45, 6, 90, 7, 35, 70, timed(1.5, 1.9), 0.9, ray(55)),
    ("P_Revolver", "Revolver .357", "Backup", "RayCast", 0.6, 6, 90, 6, 30, 60, per_round(0.6, 0.45), 0.9, ray(70)),
    ("MP5", "MP5 SMG", "Main", "RayCast", 0.075, 2, 100, 30, 150, 300, timed(1.8, 2.3), 0.6, ray(24)),
    ("Shotgun_SPAS12", "SPAS-12 Shotgun", "Main", "RayCast", 0.9, 3, 40, 8, 40, 80, shell_table(), 1.0,
     ray(18)),
    ("Double_Uzi", "Twin Uzi", "Main", "RayCast", 0.06, 2, 80, 50, 200, 400, timed(2.4, 2.9), 0.6, ray(20)),
    ("Scar_H", "Scar-H Rifle", "Main", "RayCast", 0.11, 5, 200, 20, 100, 200, timed(2.1, 2.6), 0.8, ray(38)),
    ("M4A1", "M4A1 Rifle", "Main", "RayCast", 0.09, 4, 200, 30, 150, 300, timed(2.0, 2.5), 0.7, ray(30)),
    ("Carbine_G36C", "G36C Carbine", "Main", "RayCast", 0.085, 4, 180, 30, 150, 300, timed(1.9, 2.4), 0.7, ray(28)),
    ("AK_47", "AK-47 Rifle", "Main", "RayCast", 0.1, 5, 200, 30, 120, 240, timed(2.2, 2.7), 0.8, ray(36)),
    ("CrossBow", "Hunter Crossbow", "Main", "RayCast", 1.2, 0, 150, 1, 15, 30, timed(1.6, 1.6), 0.5, ray(70)),
    ("HMG_M249", "M249 Machine Gun", "Main", "RayCast", 0.07, 6, 220, 100, 200, 400, timed(4.5, 5.5), 0.9, ray(32)),
    ("Launcher_M90", "M90 Launcher", "Main", "Physics", 1.5, 0, 0, 1, 5, 10, timed(2.5, 2.5), 1.0,
     {"damage": 150, "radius": 5, "power": 800, "lifetime": 6, "speed": 60}),
    ("SRS-A1_snniper", "SRS-A1 Sniper", "Main", "RayCast", 1.4, 8, 500, 5, 25, 50, timed(2.8, 3.4), 1.0, ray(90)),
    ("AWM_Sniper", "AWM Sniper", "Main", "RayCast", 1.6, 10, 600, 5, 20, 40, timed(3.0, 3.6), 1.0, ray(110)),
    ("Grenade", "Frag Grenade", "Grenade", "Throw", 1.0, 0, 0.35, 5, 0, 0, timed(1.0, 1.0), 1.0,
     {"damage": 100, "radius": 6, "power": 15, "fuse": 3, "speed": 14}),
]

# Shotgun reload time by the number of missing shells (one entry per shell of its magazine).
SHOTGUN_SHELL_TIMES = [0.8, 1.3, 1.8, 2.3, 2.8, 3.3, 3.8, 4.3]


def entry(number, w):
    obj, display, group, attack, delay, impulse, rng, mag, reserve, max_reserve, reload, volume, shot = w
    e = {"number": number, "object": obj, "display": display, "group": group, "attack": attack}
    e["ammo" if attack == "RayCast" else "projectile"] = shot
    e.update({"delay": delay, "impulse": impulse, "range": rng, "magazine": mag, "reserve": reserve,
              "maxReserve": max_reserve, "reload": reload, "volume": volume})
    return e


def main():
    doc = {
        "format": "sarvorak-weapons",
        "version": 1,
        "weapons": [entry(n, w) for n, w in enumerate(WEAPONS)],
        "shotgunShellTimes": SHOTGUN_SHELL_TIMES,
    }
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "weapons.json")
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
