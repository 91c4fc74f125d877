#!/usr/bin/env python3
"""Writes data/environments.json: the five greybox battle arenas.

Each arena is a walled square with cover (crates, wall pieces, containers), a few ramps onto
platforms, 20 player spawn points in the south part (one per campaign level of the chapter),
enemy spawn points in the north part and supply-drop points spread over the open ground.
The layout is drawn from a fixed seed per arena, with every point checked against the cover
so nothing spawns inside a box. Run again after changing the rules here.
"""
import json
import math
import os
import random

ARENAS = [
    # index, name, half size, ground tag, floor material, cover count, palette
    (1, "Depot", 30, "Concrete", "Stone", 34, [0.55, 0.55, 0.52]),
    (2, "Timberyard", 30, "Wood", "Wood", 38, [0.55, 0.42, 0.28]),
    (3, "Dunes", 32, "Dirt", "Sand", 30, [0.76, 0.66, 0.46]),
    (4, "Foundry", 30, "Metal", "Metal", 40, [0.42, 0.44, 0.48]),
    (5, "Outpost", 32, "Dirt", "Sand", 36, [0.50, 0.52, 0.38]),
]
COVER_KINDS = [
    # name, size (x, y, z), material, tag
    ("Crate", (1.2, 1.2, 1.2), "Wood", "Wood"),
    ("CrateStack", (2.4, 2.4, 1.2), "Wood", "Wood"),
    ("WallPiece", (4.0, 2.2, 0.4), "Stone", "Concrete"),
    ("Container", (6.0, 2.6, 2.4), "Metal", "Metal"),
    ("Barrier", (3.0, 1.1, 0.6), "Stone", "Concrete"),
]


def overlaps(a, b, margin):
    (ax, az, ahx, ahz), (bx, bz, bhx, bhz) = a, b
    return abs(ax - bx) < ahx + bhx + margin and abs(az - bz) < ahz + bhz + margin


def footprint(center, size, yaw):
    # Axis-aligned bound of a box turned by yaw (degrees) about y.
    c, s = abs(math.cos(math.radians(yaw))), abs(math.sin(math.radians(yaw)))
    hx = (size[0] * c + size[2] * s) / 2
    hz = (size[0] * s + size[2] * c) / 2
    return (center[0], center[2], hx, hz)


def free(point, boxes, margin):
    probe = (point[0], point[2], 0.0, 0.0)
    return all(not overlaps(probe, footprint(b["center"], b["size"], b["yaw"]), margin) for b in boxes)


def arena(index, name, half, ground_tag, floor_mat, cover_count, palette):
    rng = random.Random(1000 + index)
    boxes = []
    wall_h = 4.0
    for wname, c, s in [
        ("Wall_North", (0, wall_h / 2, half + 0.5), (2 * half + 2, wall_h, 1)),
        ("Wall_South", (0, wall_h / 2, -half - 0.5), (2 * half + 2, wall_h, 1)),
        ("Wall_East", (half + 0.5, wall_h / 2, 0), (1, wall_h, 2 * half)),
        ("Wall_West", (-half - 0.5, wall_h / 2, 0), (1, wall_h, 2 * half)),
    ]:
        boxes.append({"name": wname, "center": list(c), "size": list(s), "yaw": 0, "material": "Stone",
                      "tag": "Concrete", "color": [0.35, 0.35, 0.37], "kind": "wall"})
    # Platforms with ramps: a raised deck on each flank.
    ramps = []
    for side in (-1, 1):
        px, pz = side * (half - 7), rng.uniform(-4, 4)
        boxes.append({"name": "Platform_%s" % ("West" if side < 0 else "East"), "center": [px, 1.0, pz],
                      "size": [8, 2, 8], "yaw": 0, "material": "Metal", "tag": "Metal",
                      "color": [0.4, 0.42, 0.45], "kind": "platform"})
        ramps.append({"name": "Ramp_%s" % ("West" if side < 0 else "East"), "center": [px, 1.0, pz - 7.0],
                      "size": [3, 0.3, 6.4], "pitch": -18.2, "yaw": 0, "material": "Metal", "tag": "Metal",
                      "color": [0.45, 0.45, 0.48]})
    placed = 0
    tries = 0
    while placed < cover_count and tries < 5000:
        tries += 1
        kname, size, mat, tag = rng.choice(COVER_KINDS)
        x = rng.uniform(-half + 4, half - 4)
        z = rng.uniform(-half + 6, half - 6)
        yaw = rng.choice([0, 0, 90, 45, 15, -30])
        cand = footprint([x, 0, z], size, yaw)
        if any(overlaps(cand, footprint(b["center"], b["size"], b["yaw"]), 1.8) for b in boxes):
            continue
        for r in ramps:
            if overlaps(cand, footprint(r["center"], [r["size"][0], 0, r["size"][2]], 0), 2.0):
                break
        else:
            shade = rng.uniform(0.85, 1.1)
            boxes.append({"name": "%s_%02d" % (kname, placed), "center": [round(x, 2), size[1] / 2, round(z, 2)],
                          "size": list(size), "yaw": yaw, "material": mat, "tag": tag,
                          "color": [round(min(1, v * shade), 3) for v in palette], "kind": "cover"})
            placed += 1

    def points(count, zmin, zmax, margin, spacing, existing=(), xmin=None, xmax=None, flank=False):
        out = []
        guard = 0
        lo = -half + 3 if xmin is None else xmin
        hi = half - 3 if xmax is None else xmax
        while len(out) < count and guard < 20000:
            guard += 1
            x = rng.uniform(lo, hi)
            if flank and rng.random() < 0.5:
                x = -x
            p = [round(x, 2), 0.0, round(rng.uniform(zmin, zmax), 2)]
            if not free(p, boxes + ramps, margin):
                continue
            if any(math.dist((p[0], p[2]), (q[0], q[2])) < spacing for q in list(out) + list(existing)):
                continue
            out.append(p)
        assert len(out) == count, (name, count, len(out))
        return out

    # The player starts in the middle of the south part, facing north.
    player = points(20, -half + 3, -half * 0.35, 1.2, 2.5, xmin=-12, xmax=12)
    player_spawns = []
    for p in player:
        # Face roughly north, into the arena.
        yaw = round(rng.uniform(-35, 35), 1)
        player_spawns.append({"position": [p[0], 0.0, p[2]], "yaw": yaw})
    # Enemies come from the far side and from both flanks: a spawn only happens out of the
    # player's view, so some points must lie off to the sides of where the player looks.
    enemy = points(6, half * 0.3, half - 3, 1.5, 4.0)
    enemy += points(8, -half * 0.6, half - 3, 1.5, 4.0, existing=enemy, xmin=half - 6, xmax=half - 2.5, flank=True)
    drops = points(6, -half * 0.3, half * 0.3, 2.0, 6.0)
    return {
        "index": index,
        "name": name,
        "halfSize": half,
        "groundTag": ground_tag,
        "floorMaterial": floor_mat,
        "floorColor": [round(v * 0.8, 3) for v in palette],
        "boxes": boxes,
        "ramps": ramps,
        "playerSpawns": player_spawns,
        "enemySpawns": enemy,
        "supplyDrops": drops,
    }


def main():
    doc = {"format": "sarvorak-environments", "version": 1,
           "environments": [arena(*a) for a in ARENAS]}
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "environments.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
