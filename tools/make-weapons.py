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

# How each weapon feels: its clip set, its recoil and its bullet spread by weapon state.
# Recoil: amplitudeX is taken off the camera quaternion's x (about 2 x amplitudeX radians of
# kick target), force x frame time is how far one shot moves toward it, speed x frame time is
# what one shot raises the look for good (about 2 x that in radians). Spread ranges are
# degrees of pitch (x) and yaw (y) given to the aim point; rays run along the view and do
# not take them, projectiles (the launcher, the grenade) do.
def recoil(amp_x, z_min, z_max, force, speed, lock=False):
    return {"amplitudeX": amp_x, "amplitudeZmin": z_min, "amplitudeZmax": z_max, "force": force,
            "speed": speed, "lockCamera": lock}


def spread(idle, walk, run, fire, sight=None, crouch=None, jump=None):
    """Half-widths in degrees per state: the aim point deviates by up to that much."""
    out = []
    for state, w in (("Idle", idle), ("Walk", walk), ("Run", run), ("Fire", fire), ("Sight", sight),
                     ("Crouch", crouch), ("Jump", jump), ("Fall", jump)):
        if w is None:
            continue
        out.append({"state": state, "minX": -w, "maxX": w, "minY": -w, "maxY": w})
    return {"states": out}


def motion(clips, static_y=0, jump=-0.03, sway=True, sway_fix=False):
    return {"staticY": static_y, "maxYPosJump": jump, "smoothJump": 3, "smoothLand": 6, "useSway": sway,
            "swayProblemSolve": sway_fix, "clips": clips}


FEEL = {
    # pistols snap: a sharp kick that comes straight back, little climb
    "P_Pistol": (motion("pistol"), recoil(0.05, 0.01, 0.01, 20, 0.08), spread(0.5, 1.5, 3, 1, 0.2, 0.4, 4)),
    "P_Desert_Eagle": (motion("pistol"), recoil(0.07, 0.015, 0.015, 22, 0.16), spread(0.6, 1.8, 3.5, 1.5, 0.2, 0.5, 4)),
    "P_Revolver": (motion("revolver"), recoil(0.08, 0.02, 0.02, 22, 0.2), spread(0.6, 1.8, 3.5, 1.5, 0.2, 0.5, 4)),
    # sub-machine guns: small kicks, a gentle climb
    "MP5": (motion("smg"), recoil(0.015, 0.008, 0.008, 12, 0.06), spread(1, 2, 3.5, 2, 0.5, 0.8, 5)),
    # the shotgun kicks hard
    "Shotgun_SPAS12": (motion("shotgun"), recoil(0.1, 0.02, 0.03, 25, 0.3), spread(1, 2, 3, 2, 0.8, 0.8, 5)),
    "Double_Uzi": (motion("twin", sway_fix=True), recoil(0.012, 0.012, 0.012, 12, 0.07), spread(1.5, 2.5, 4, 2.5, 1.5, 1.2, 5)),
    # rifles climb: a steady raise of the view that the player pulls down
    "Scar_H": (motion("rifle"), recoil(0.025, 0.008, 0.012, 12, 0.2), spread(0.5, 1.5, 3, 1.5, 0.2, 0.4, 5)),
    "M4A1": (motion("rifle"), recoil(0.02, 0.006, 0.01, 12, 0.14), spread(0.5, 1.5, 3, 1.2, 0.2, 0.4, 5)),
    "Carbine_G36C": (motion("rifle"), recoil(0.018, 0.006, 0.01, 12, 0.12), spread(0.5, 1.5, 3, 1.2, 0.2, 0.4, 5)),
    "AK_47": (motion("rifle"), recoil(0.025, 0.012, 0.012, 12, 0.18), spread(0.6, 1.8, 3.2, 1.8, 0.3, 0.5, 5)),
    "CrossBow": (motion("crossbow"), recoil(0.03, 0.005, 0.005, 15, 0.05), spread(0.2, 1.5, 3, 0.2, 0.1, 0.2, 5)),
    "HMG_M249": (motion("heavy"), recoil(0.02, 0.015, 0.015, 10, 0.12), spread(1, 2.5, 4, 2.5, 1, 0.8, 6)),
    # the launcher's rocket takes the spread; the camera is not raised for good
    "Launcher_M90": (motion("launcher"), recoil(0.09, 0.02, 0.02, 20, 0, True), spread(0.5, 2, 4, 0.5, 0.2, 0.3, 6)),
    # snipers: the hardest kick after the shotgun and a big raise to pull back down
    "SRS-A1_snniper": (motion("sniper", sway_fix=True), recoil(0.08, 0.015, 0.015, 20, 0.35), spread(0, 3, 6, 0, 0, 0, 8)),
    "AWM_Sniper": (motion("sniper", sway_fix=True), recoil(0.09, 0.015, 0.015, 20, 0.4), spread(0, 3, 6, 0, 0, 0, 8)),
    "Grenade": (motion("grenade", sway=False), recoil(0, 0, 0, 0, 0, True), spread(1, 2, 3, 1)),
}

# Shotgun reload time by the number of missing shells (one entry per shell of its magazine).
SHOTGUN_SHELL_TIMES = [0.8, 1.3, 1.8, 2.3, 2.8, 3.3, 3.8, 4.3]


def entry(number, w):
    obj, display, group, attack, delay, impulse, rng, mag, reserve, max_reserve, reload, volume, shot = w
    e = {"number": number, "object": obj, "display": display, "group": group, "attack": attack}
    e["ammo" if attack == "RayCast" else "projectile"] = shot
    e.update({"delay": delay, "impulse": impulse, "range": rng, "magazine": mag, "reserve": reserve,
              "maxReserve": max_reserve, "reload": reload, "volume": volume})
    feel_motion, feel_recoil, feel_spread = FEEL[obj]
    e.update({"spread": feel_spread, "recoil": feel_recoil, "motion": feel_motion})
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
