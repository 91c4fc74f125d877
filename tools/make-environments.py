#!/usr/bin/env python3
"""Writes data/environments.json: the five battle arenas.

Each arena is a walled square with a theme of its own: a harbour's docks under an overcast sky,
a timber yard in a pine forest at dusk, a desert town at noon, a ruined foundry district at
night under street lamps, and a snow-bound outpost. Each has its sky, sun, ambient light and
fog, textured ground and walls, buildings with doors and windows, fences, barrels, vehicles as
a few simple shapes, cover at several heights, and two raised decks with ramps (the second
level the nav mesh can reach). There are 20 player spawn points in the south part (one per
campaign level of the chapter), enemy spawn points in the north part and on the flanks, and
supply-drop points spread over the open ground.

The layout is drawn from a fixed seed per arena, with every point checked against every box so
nothing spawns inside one. Pieces that only dress a surface (door and window panes, wheels,
foliage, lamp glass) are "decor": drawn, but without collider or nav-mesh input. Run again
after changing the rules here.
"""
import json
import math
import os
import random


def r3(v):
    return [round(x, 3) for x in v]


def shade(color, k):
    return r3([min(1.0, c * k) for c in color])


# Per arena: index, name, half size, ground tag, floor material, floor texture, floor colour,
# wall texture, wall colour, look (sky, sun, ambient, fog), the pieces it is furnished with
# (name, weight) and how many.
THEMES = {
    1: dict(name="Depot", theme="Harbour docks", half=30, groundTag="Concrete", floorMaterial="Stone",
            floorTexture="Asphalt", floorColor=[0.62, 0.63, 0.66], wallTexture="Concrete",
            wallColor=[0.7, 0.7, 0.72],
            sky=dict(top=[0.36, 0.48, 0.62], horizon=[0.78, 0.82, 0.86], ground=[0.32, 0.34, 0.36]),
            sun=dict(pitch=38, yaw=-40, color=[1.0, 0.95, 0.88], intensity=1.05, discSize=0.025),
            ambient=dict(sky=[0.46, 0.52, 0.6], ground=[0.3, 0.3, 0.3]),
            fog=dict(color=[0.74, 0.78, 0.83], density=0.008),
            pieces=[("Container", 5), ("Crate", 3), ("CrateStack", 2), ("Barrel", 3), ("Bollard", 1),
                    ("Warehouse", 1), ("Forklift", 1), ("Barrier", 2), ("Fence", 1)],
            count=22, decorOutside=["Crane"]),
    2: dict(name="Timberyard", theme="Pine forest at dusk", half=30, groundTag="Dirt", floorMaterial="Sand",
            floorTexture="Grass", floorColor=[0.5, 0.58, 0.36], wallTexture="Planks",
            wallColor=[0.58, 0.44, 0.32],
            sky=dict(top=[0.16, 0.18, 0.38], horizon=[0.98, 0.58, 0.34], ground=[0.14, 0.12, 0.1]),
            sun=dict(pitch=13, yaw=-65, color=[1.0, 0.62, 0.36], intensity=1.25, discSize=0.05),
            ambient=dict(sky=[0.36, 0.34, 0.5], ground=[0.2, 0.16, 0.12]),
            fog=dict(color=[0.62, 0.44, 0.4], density=0.012),
            pieces=[("Pine", 6), ("LogPile", 3), ("Cabin", 2), ("Crate", 2), ("Fence", 2), ("Barrel", 1),
                    ("Truck", 1), ("Stump", 2)],
            count=28, decorOutside=["TreeLine"]),
    3: dict(name="Dunes", theme="Desert town at noon", half=32, groundTag="Dirt", floorMaterial="Sand",
            floorTexture="Sand", floorColor=[0.86, 0.74, 0.54], wallTexture="Plaster",
            wallColor=[0.9, 0.78, 0.6],
            sky=dict(top=[0.22, 0.46, 0.82], horizon=[0.82, 0.86, 0.9], ground=[0.6, 0.5, 0.38]),
            sun=dict(pitch=68, yaw=20, color=[1.0, 0.97, 0.9], intensity=1.35, discSize=0.03),
            ambient=dict(sky=[0.5, 0.56, 0.66], ground=[0.5, 0.42, 0.32]),
            fog=dict(color=[0.86, 0.82, 0.74], density=0.006),
            pieces=[("House", 4), ("LowWall", 3), ("Barrel", 2), ("Jeep", 1), ("Crate", 2), ("Market", 2),
                    ("Barrier", 1)],
            count=21, decorOutside=[]),
    4: dict(name="Foundry", theme="Ruined city at night", half=30, groundTag="Concrete", floorMaterial="Stone",
            floorTexture="Asphalt", floorColor=[0.55, 0.55, 0.58], wallTexture="Brick",
            wallColor=[0.55, 0.4, 0.34],
            sky=dict(top=[0.02, 0.03, 0.08], horizon=[0.13, 0.14, 0.24], ground=[0.04, 0.04, 0.05]),
            sun=dict(pitch=42, yaw=120, color=[0.62, 0.7, 0.95], intensity=0.45, discSize=0.02),
            ambient=dict(sky=[0.27, 0.29, 0.42], ground=[0.13, 0.12, 0.13]),
            fog=dict(color=[0.09, 0.1, 0.16], density=0.014),
            pieces=[("Ruin", 4), ("WreckedCar", 2), ("Barrier", 2), ("Rubble", 3), ("Barrel", 2),
                    ("Crate", 1), ("Container", 1)],
            count=24, decorOutside=[], lamps=8),
    5: dict(name="Outpost", theme="Snow base", half=32, groundTag="Dirt", floorMaterial="Sand",
            floorTexture="Snow", floorColor=[0.9, 0.92, 0.96], wallTexture="Concrete",
            wallColor=[0.72, 0.74, 0.78],
            sky=dict(top=[0.5, 0.6, 0.74], horizon=[0.88, 0.9, 0.93], ground=[0.7, 0.72, 0.76]),
            sun=dict(pitch=26, yaw=25, color=[0.95, 0.97, 1.0], intensity=0.95, discSize=0.03),
            ambient=dict(sky=[0.56, 0.62, 0.72], ground=[0.52, 0.54, 0.58]),
            fog=dict(color=[0.84, 0.87, 0.91], density=0.016),
            pieces=[("Hut", 3), ("Sandbags", 4), ("FuelTank", 2), ("Crate", 2), ("Barrel", 2), ("Apc", 1),
                    ("Fence", 1)],
            count=23, decorOutside=[]),
}


class Builder:
    def __init__(self, theme):
        self.t = theme
        self.boxes = []
        self.lamps = []
        self.n = 0

    def add(self, name, center, size, kind, material, tag, color, texture=None, yaw=0.0, pitch=0.0,
            shape=None, emissive=False):
        b = {"name": name, "center": r3(center), "size": r3(size), "yaw": round(yaw, 2), "material": material,
             "tag": tag, "color": r3(color), "kind": kind}
        if pitch:
            b["pitch"] = round(pitch, 2)
        if shape:
            b["shape"] = shape
        if texture:
            b["texture"] = texture
        if emissive:
            b["emissive"] = True
        self.boxes.append(b)
        return b


def turn(x, z, yaw):
    # The engine's yaw turns +z towards +x.
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return x * c + z * s, -x * s + z * c


# Each piece: a list of parts relative to its centre on the ground, turned as a whole:
# (suffix, (x, y, z) of the part's centre, size, kind, material, tag, colour, texture, extra).
def piece_parts(kind, rng, t):
    P = []

    def part(sfx, c, s, k="cover", mat="Wood", tag="Wood", col=(0.6, 0.5, 0.4), tex=None, **kw):
        P.append((sfx, c, s, k, mat, tag, col, tex, kw))

    def facade(w, h, d, door=True, windows=2, lit=False, wallcol=None):
        # Door and windows on the front (-z) face, windows on the back too.
        glass = (0.95, 0.78, 0.42) if lit else (0.12, 0.16, 0.2)
        if door:
            part("Door", (w * 0.18, 1.05, -d / 2 - 0.04), (1.0, 2.1, 0.08), "decor", "Wood", "Wood",
                 (0.42, 0.27, 0.16), "Planks")
        for i in range(windows):
            x = -w / 2 + w * (i + 1) / (windows + 1) - (w * 0.12 if door else 0)
            if door and abs(x - w * 0.18) < 1.0:
                x -= 1.1
            for zz in (-d / 2 - 0.04, d / 2 + 0.04):
                part("Window", (x, min(h - 0.8, 1.7), zz), (0.9, 0.8, 0.08), "decor", "Metal", "Metal",
                     glass, None, emissive=lit)
            if h > 4.4:
                for zz in (-d / 2 - 0.04, d / 2 + 0.04):
                    part("WindowUp", (x, h - 1.2, zz), (0.9, 0.8, 0.08), "decor", "Metal", "Metal", glass,
                         None, emissive=lit)

    if kind == "Crate":
        part("", (0, 0.6, 0), (1.2, 1.2, 1.2), col=(0.72, 0.56, 0.36), tex="Wood")
    elif kind == "CrateStack":
        part("", (0, 0.6, 0), (2.4, 1.2, 1.2), col=(0.7, 0.54, 0.34), tex="Wood")
        part("Top", (0.6, 1.8, 0), (1.2, 1.2, 1.2), col=(0.66, 0.5, 0.32), tex="Wood")
    elif kind == "Container":
        col = rng.choice([(0.72, 0.2, 0.16), (0.16, 0.36, 0.62), (0.2, 0.5, 0.3), (0.85, 0.5, 0.14),
                          (0.5, 0.52, 0.55)])
        part("", (0, 1.3, 0), (6.0, 2.6, 2.4), "cover", "Metal", "Metal", col, "Corrugated")
        part("Doors", (3.02, 1.3, 0), (0.06, 2.4, 2.2), "decor", "Metal", "Metal", shade(col, 0.8), "Metal")
    elif kind == "Barrel":
        col = rng.choice([(0.2, 0.36, 0.62), (0.7, 0.18, 0.12), (0.22, 0.42, 0.24), (0.8, 0.62, 0.15)])
        for i, (x, z) in enumerate([(0, 0), (0.75, 0.1), (0.3, 0.7)][: rng.choice([1, 2, 3])]):
            part("%d" % i, (x - 0.3, 0.45, z - 0.3), (0.6, 0.9, 0.6), "cover", "Metal", "Metal", col, "Metal",
                 shape="cylinder")
    elif kind == "Bollard":
        part("", (0, 0.45, 0), (0.5, 0.9, 0.5), "cover", "Metal", "Metal", (0.22, 0.22, 0.24), "Metal",
             shape="cylinder")
    elif kind == "Barrier":
        part("", (0, 0.55, 0), (3.0, 1.1, 0.6), "cover", "Stone", "Concrete", (0.78, 0.78, 0.76), "Concrete")
    elif kind == "LowWall":
        part("", (0, 0.6, 0), (4.0, 1.2, 0.5), "cover", "Stone", "Concrete", (0.86, 0.72, 0.54), "Plaster")
    elif kind == "Sandbags":
        part("", (0, 0.45, 0), (3.2, 0.9, 0.9), "cover", "Sand", "Dirt", (0.72, 0.68, 0.56), "Camouflage")
        part("Top", (0, 1.05, 0), (2.6, 0.3, 0.8), "cover", "Sand", "Dirt", (0.92, 0.93, 0.96), "Snow")
    elif kind == "Fence":
        w = 6.0
        col = (0.5, 0.52, 0.55) if t["index"] in (1, 5) else (0.55, 0.4, 0.26)
        tex = "Metal" if t["index"] in (1, 5) else "Planks"
        part("", (0, 0.9, 0), (w, 1.8, 0.12), "cover", "Metal" if tex == "Metal" else "Wood",
             "Metal" if tex == "Metal" else "Wood", col, tex)
        for i, x in enumerate((-w / 2, 0, w / 2)):
            part("Post%d" % i, (x, 1.0, 0), (0.2, 2.0, 0.2), "decor", "Wood", "Wood", shade(col, 0.7), tex)
    elif kind == "Warehouse":
        w, h, d = 9.0, 5.0, 6.0
        part("", (0, h / 2, 0), (w, h, d), "cover", "Metal", "Metal", (0.62, 0.66, 0.7), "Corrugated")
        part("Roof", (0, h + 0.15, 0), (w + 0.6, 0.3, d + 0.6), "cover", "Metal", "Metal", (0.5, 0.3, 0.26), "Metal")
        part("Shutter", (-1.5, 1.6, -d / 2 - 0.04), (3.2, 3.2, 0.08), "decor", "Metal", "Metal",
             (0.35, 0.38, 0.42), "Corrugated")
        facade(w, h, d, door=True, windows=3)
    elif kind == "Forklift":
        part("", (0, 0.7, 0), (1.3, 1.0, 2.4), "cover", "Metal", "Metal", (0.9, 0.7, 0.12), "Metal")
        part("Cage", (0, 1.75, 0.3), (1.2, 1.1, 1.2), "cover", "Metal", "Metal", (0.2, 0.2, 0.22), "Metal")
        part("Mast", (0, 1.4, -1.3), (1.1, 2.8, 0.15), "decor", "Metal", "Metal", (0.25, 0.25, 0.27), "Metal")
        for i, (x, z) in enumerate([(-0.7, 0.8), (0.7, 0.8), (-0.7, -0.8), (0.7, -0.8)]):
            part("Wheel%d" % i, (x, 0.3, z), (0.6, 0.25, 0.6), "decor", "Metal", "Metal", (0.08, 0.08, 0.08),
                 None, shape="cylinder", wheel=True)
    elif kind in ("Truck", "Jeep", "Apc", "WreckedCar"):
        vehicle = {"Truck": ((2.2, 1.4, 5.6), (2.1, 1.2, 1.8), (0.28, 0.34, 0.26), "Camouflage", 0.55),
                "Jeep": ((1.9, 0.9, 4.0), (1.8, 0.8, 1.6), (0.7, 0.6, 0.4), "Camouflage", 0.45),
                "Apc": ((2.6, 1.6, 5.8), (1.6, 0.7, 2.0), (0.86, 0.88, 0.9), "Camouflage", 0.5),
                "WreckedCar": ((1.8, 0.8, 4.2), (1.6, 0.6, 2.0), (0.34, 0.2, 0.14), "Rust", 0.35)}[kind]
        body, cab, col, tex, wheel = vehicle
        part("", (0, wheel + body[1] / 2, 0), body, "cover", "Metal", "Metal", col, tex)
        part("Cab", (0, wheel + body[1] + cab[1] / 2, body[2] * 0.22), cab, "cover", "Metal", "Metal",
             shade(col, 0.9), tex)
        part("Glass", (0, wheel + body[1] + cab[1] * 0.55, body[2] * 0.22 + cab[2] / 2 + 0.03),
             (cab[0] * 0.85, cab[1] * 0.6, 0.06), "decor", "Metal", "Metal", (0.1, 0.13, 0.16), None)
        for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
            part("Wheel%d" % i, (x * (body[0] / 2 - 0.05), wheel, z * body[2] * 0.32),
                 (wheel * 2, 0.35, wheel * 2), "decor", "Metal", "Metal", (0.07, 0.07, 0.07), None,
                 shape="cylinder", wheel=True)
    elif kind == "Pine":
        h = rng.uniform(7, 10)
        part("", (0, h * 0.3, 0), (0.5, h * 0.6, 0.5), "cover", "Wood", "Wood", (0.45, 0.32, 0.22), "Bark",
             shape="cylinder")
        # Tiers narrowing upwards: a cone of boughs from a few flattened spheres.
        for i, (y, w) in enumerate([(0.34, 3.8), (0.5, 3.0), (0.65, 2.2), (0.8, 1.4), (0.93, 0.7)]):
            part("Leaves%d" % i, (0, h * y, 0), (w, h * 0.2, w), "decor", "Wood", "Wood",
                 (0.2, 0.34, 0.2), "Foliage", shape="sphere")
    elif kind == "Stump":
        part("", (0, 0.35, 0), (0.9, 0.7, 0.9), "cover", "Wood", "Wood", (0.5, 0.38, 0.26), "Bark", shape="cylinder")
    elif kind == "LogPile":
        # Squared timber, stacked two and one.
        for i, (x, y) in enumerate([(-0.35, 0.3), (0.35, 0.3), (0, 0.9)]):
            part("%d" % i, (x, y, 0), (0.66, 0.6, 4.0), "cover", "Wood", "Wood", (0.62, 0.47, 0.3), "Wood")
    elif kind == "Cabin":
        w, h, d = 5.0, 3.4, 4.2
        part("", (0, h / 2, 0), (w, h, d), "cover", "Wood", "Wood", (0.62, 0.46, 0.32), "Planks")
        part("Roof", (0, h + 0.2, 0), (w + 0.8, 0.4, d + 0.8), "cover", "Wood", "Wood", (0.3, 0.24, 0.2), "Planks")
        facade(w, h, d, windows=2, lit=True)
    elif kind == "House":
        w, h, d = rng.choice([(5.0, 3.6, 5.0), (6.0, 5.2, 4.6), (4.4, 3.2, 4.4)])
        col = rng.choice([(0.92, 0.8, 0.6), (0.86, 0.7, 0.52), (0.95, 0.88, 0.74)])
        part("", (0, h / 2, 0), (w, h, d), "cover", "Stone", "Concrete", col, "Plaster")
        part("Parapet", (0, h + 0.2, 0), (w + 0.2, 0.4, d + 0.2), "cover", "Stone", "Concrete", shade(col, 0.9),
             "Plaster")
        part("Awning", (0, 2.5, -d / 2 - 0.6), (w * 0.6, 0.08, 1.2), "decor", "Wood", "Wood",
             rng.choice([(0.7, 0.2, 0.16), (0.2, 0.45, 0.6), (0.8, 0.6, 0.2)]), None)
        facade(w, h, d, windows=2)
    elif kind == "Market":
        part("", (0, 0.5, 0), (2.4, 1.0, 1.2), "cover", "Wood", "Wood", (0.6, 0.44, 0.28), "Planks")
        part("Canopy", (0, 2.3, 0), (2.8, 0.08, 1.8), "decor", "Wood", "Wood",
             rng.choice([(0.8, 0.3, 0.2), (0.25, 0.5, 0.7), (0.9, 0.75, 0.3)]), None)
        for i, x in enumerate((-1.3, 1.3)):
            part("Pole%d" % i, (x, 1.15, -0.8), (0.1, 2.3, 0.1), "decor", "Wood", "Wood", (0.4, 0.3, 0.2), None)
    elif kind == "Ruin":
        w, d = rng.choice([(6.0, 5.0), (5.0, 4.0), (7.0, 4.5)])
        col = rng.choice([(0.6, 0.42, 0.34), (0.6, 0.6, 0.6)])
        tex = "Brick" if col[0] > col[2] + 0.1 else "Concrete"
        # Walls of several heights, as if the upper floors had fallen in.
        hs = [rng.uniform(2.5, 6.5) for _ in range(3)]
        for i, h in enumerate(hs):
            part("%d" % i, (-w / 2 + w * (i + 0.5) / 3, h / 2, 0), (w / 3, h, d), "cover", "Stone", "Concrete",
                 shade(col, 0.9 + 0.08 * i), tex)
            if h > 4.4:
                part("Window%d" % i, (-w / 2 + w * (i + 0.5) / 3, h - 1.4, -d / 2 - 0.04), (0.9, 0.9, 0.08),
                     "decor", "Metal", "Metal", (0.95, 0.75, 0.4) if rng.random() < 0.4 else (0.05, 0.05, 0.07),
                     None, emissive=True)
        part("Door", (0, 1.05, -d / 2 - 0.04), (1.1, 2.1, 0.08), "decor", "Wood", "Wood", (0.08, 0.07, 0.07), None)
    elif kind == "Rubble":
        for i in range(3):
            s = rng.uniform(0.8, 1.6)
            part("%d" % i, (rng.uniform(-1, 1), s * 0.35, rng.uniform(-1, 1)), (s * 1.4, s * 0.7, s),
                 "cover", "Stone", "Concrete", (0.5, 0.48, 0.46), "Concrete", yawoff=rng.uniform(-40, 40))
    elif kind == "Hut":
        w, h, d = 6.0, 3.0, 4.0
        part("", (0, h / 2, 0), (w, h, d), "cover", "Metal", "Metal", (0.6, 0.64, 0.58), "Camouflage")
        part("Roof", (0, h + 0.2, 0), (w + 0.5, 0.4, d + 0.5), "cover", "Metal", "Metal", (0.94, 0.95, 0.98), "Snow")
        facade(w, h, d, windows=2, lit=True)
    elif kind == "FuelTank":
        part("", (0, 1.2, 0), (2.4, 2.4, 2.4), "cover", "Metal", "Metal", (0.8, 0.82, 0.8), "Metal",
             shape="cylinder")
        part("Cap", (0, 2.5, 0), (2.3, 0.2, 2.3), "decor", "Metal", "Metal", (0.95, 0.96, 0.98), "Snow",
             shape="cylinder")
    else:
        raise ValueError(kind)
    return P


def footprint(center, size, yaw):
    # Axis-aligned bound of a box turned by yaw (degrees) about y.
    c, s = abs(math.cos(math.radians(yaw))), abs(math.sin(math.radians(yaw)))
    hx = (size[0] * c + size[2] * s) / 2
    hz = (size[0] * s + size[2] * c) / 2
    return (center[0], center[2], hx, hz)


def ground_bound(b):
    # Centre and half extents on the ground of the box turned by its pitch, then its yaw.
    p, y = math.radians(b.get("pitch", 0)), math.radians(b["yaw"])
    hx = hz = 0.0
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                x, yy, z = sx * b["size"][0] / 2, sy * b["size"][1] / 2, sz * b["size"][2] / 2
                yy, z = yy * math.cos(p) - z * math.sin(p), yy * math.sin(p) + z * math.cos(p)
                x, z = x * math.cos(y) + z * math.sin(y), -x * math.sin(y) + z * math.cos(y)
                hx, hz = max(hx, abs(x)), max(hz, abs(z))
    return (b["center"][0], b["center"][2], hx, hz)


def overlaps(a, b, margin):
    (ax, az, ahx, ahz), (bx, bz, bhx, bhz) = a, b
    return abs(ax - bx) < ahx + bhx + margin and abs(az - bz) < ahz + bhz + margin


def part_box(p, yaw):
    # The upright footprint size of a part (logs and wheels lie on their side).
    _, c, s, k, mat, tag, col, tex, kw = p
    if kw.get("wheel"):
        return [s[1], s[0], s[0]]
    return list(s)


def place_piece(bld, kind, x, z, yaw, rng):
    parts = piece_parts(kind, rng, bld.t)
    name = "%s_%02d" % (kind, bld.n)
    bld.n += 1
    for p in parts:
        sfx, c, s, k, mat, tag, col, tex, kw = p
        ox, oz = turn(c[0], c[2], yaw)
        py = yaw + kw.get("yawoff", 0)
        pitch = 0
        size = list(s)
        if kw.get("wheel"):
            pitch, py = 90, yaw + 90
        bld.add(name + ("_" + sfx if sfx else ""), [x + ox, c[1], z + oz], size, k, mat, tag, col, tex, py % 360 - (360 if py % 360 > 180 else 0),
                pitch, kw.get("shape"), kw.get("emissive", False))


def piece_extent(kind, rng):
    # The footprint of a whole piece, from its parts, on a throwaway draw of its random choices.
    parts = piece_parts(kind, random.Random(rng.random()), {"index": 0})
    lo_x = lo_z = 1e9
    hi_x = hi_z = -1e9
    for p in parts:
        sfx, c, s, k, mat, tag, col, tex, kw = p
        fs = part_box(p, 0)
        ext = max(fs[0], fs[2]) / 2 if kw.get("yawoff") else None
        hx = ext if ext else fs[0] / 2
        hz = ext if ext else fs[2] / 2
        lo_x, hi_x = min(lo_x, c[0] - hx), max(hi_x, c[0] + hx)
        lo_z, hi_z = min(lo_z, c[2] - hz), max(hi_z, c[2] + hz)
    return max(-lo_x, hi_x) * 2, max(-lo_z, hi_z) * 2


def arena(index):
    t = dict(THEMES[index])
    t["index"] = index
    half = t["half"]
    rng = random.Random(1000 + index)
    bld = Builder(t)
    wall_h = 4.0
    for wname, c, s in [
        ("Wall_North", (0, wall_h / 2, half + 0.5), (2 * half + 2, wall_h, 1)),
        ("Wall_South", (0, wall_h / 2, -half - 0.5), (2 * half + 2, wall_h, 1)),
        ("Wall_East", (half + 0.5, wall_h / 2, 0), (1, wall_h, 2 * half)),
        ("Wall_West", (-half - 0.5, wall_h / 2, 0), (1, wall_h, 2 * half)),
    ]:
        bld.add(wname, c, s, "wall", "Stone", "Concrete", t["wallColor"], t["wallTexture"])
    # Caps along the top of the walls, so the skyline reads as a built edge.
    for wname, c, s in [("Cap_North", (0, wall_h + 0.15, half + 0.5), (2 * half + 2.4, 0.3, 1.4)),
                        ("Cap_South", (0, wall_h + 0.15, -half - 0.5), (2 * half + 2.4, 0.3, 1.4)),
                        ("Cap_East", (half + 0.5, wall_h + 0.15, 0), (1.4, 0.3, 2 * half)),
                        ("Cap_West", (-half - 0.5, wall_h + 0.15, 0), (1.4, 0.3, 2 * half))]:
        bld.add(wname, c, s, "wall", "Stone", "Concrete", shade(t["wallColor"], 0.8), "Concrete")
    # Raised decks with ramps: the second level on each flank.
    ramps = []
    deck_tex = {1: "Metal", 2: "Planks", 3: "Plaster", 4: "Concrete", 5: "Metal"}[index]
    deck_col = {1: (0.5, 0.54, 0.58), 2: (0.6, 0.45, 0.3), 3: (0.86, 0.74, 0.56), 4: (0.55, 0.55, 0.56),
                5: (0.6, 0.64, 0.66)}[index]
    for side in (-1, 1):
        px, pz = side * (half - 7), rng.uniform(-4, 4)
        sname = "West" if side < 0 else "East"
        bld.add("Platform_" + sname, [px, 1.0, pz], [8, 2, 8], "platform", "Metal", "Metal", deck_col, deck_tex)
        # A low rail along the outer and back edges: cover up on the deck.
        bld.add("Rail_%s_Back" % sname, [px, 2.45, pz + 3.85], [8, 0.9, 0.3], "cover", "Metal", "Metal",
                shade(deck_col, 0.7), "Metal")
        ramps.append({"name": "Ramp_" + sname, "center": r3([px, 1.0, pz - 7.0]), "size": [3, 0.3, 6.4],
                      "pitch": -18.2, "yaw": 0, "material": "Metal", "tag": "Metal",
                      "color": r3(shade(deck_col, 1.05)), "texture": deck_tex})
    # Things seen over the walls: cranes, a line of pines.
    for extra in t["decorOutside"]:
        if extra == "Crane":
            for i, x in enumerate((-12, 14)):
                z = half + 6
                col = (0.85, 0.6, 0.12)
                bld.add("Crane_%d_Tower" % i, [x, 9, z], [1.6, 18, 1.6], "decor", "Metal", "Metal", col, "Metal")
                bld.add("Crane_%d_Jib" % i, [x, 17.5, z - 5], [1.2, 1.2, 16], "decor", "Metal", "Metal", col, "Metal")
                bld.add("Crane_%d_Cab" % i, [x, 16, z - 1.5], [2.2, 1.8, 2.0], "decor", "Metal", "Metal",
                        (0.3, 0.32, 0.35), "Metal")
        if extra == "TreeLine":
            k = 0
            for side in ("N", "S", "E", "W"):
                for j in range(9):
                    a = -half + (j + 0.5) * (2 * half / 9) + rng.uniform(-2, 2)
                    d = half + rng.uniform(4, 9)
                    x, z = {"N": (a, d), "S": (a, -d), "E": (d, a), "W": (-d, a)}[side]
                    h = rng.uniform(12, 18)
                    bld.add("Forest_%02d_Trunk" % k, [x, h * 0.3, z], [0.7, h * 0.6, 0.7], "decor", "Wood", "Wood",
                            (0.4, 0.3, 0.22), "Bark", shape="cylinder")
                    bld.add("Forest_%02d_Crown" % k, [x, h * 0.62, z], [4.5, h * 0.75, 4.5], "decor", "Wood", "Wood",
                            (0.16, 0.28, 0.18), "Foliage", shape="sphere")
                    k += 1
    # Furnishing: pieces by weight, each kept clear of the others, the decks and their ramps.
    names, weights = zip(*t["pieces"])
    taken = [footprint(b["center"], b["size"], b["yaw"]) for b in bld.boxes if b["kind"] != "decor"]
    taken += [footprint(r["center"], [r["size"][0], 0, r["size"][2]], 0) for r in ramps]
    for r in ramps:  # the foot of each ramp stays open
        taken.append((r["center"][0], r["center"][2] - 5, 2.0, 2.0))
    placed = tries = 0
    while placed < t["count"] and tries < 6000:
        tries += 1
        kind = rng.choices(names, weights)[0]
        ex, ez = piece_extent(kind, rng)
        x = rng.uniform(-half + 4, half - 4)
        z = rng.uniform(-half + 6, half - 6)
        yaw = rng.choice([0, 0, 90, 180, 45, 15, -30])
        big = ex * ez > 20
        if big:
            yaw = rng.choice([0, 90, 180, -90])
            # Buildings keep to the sides and the far half, off the player's start.
            if abs(x) < 8 and z < half * 0.2:
                continue
        cand = footprint([x, 0, z], [ex, 0, ez], yaw)
        if abs(cand[0]) + cand[2] > half - 1.5 or abs(cand[1]) + cand[3] > half - 1.5:
            continue
        if any(overlaps(cand, f, 2.2 if big else 1.8) for f in taken):
            continue
        taken.append(cand)
        place_piece(bld, kind, x, z, yaw, rng)
        placed += 1
    # Street lamps at night, along the inside of the walls and at the centre.
    lamps = []
    for i in range(t.get("lamps", 0)):
        for _ in range(200):
            if i < 6:
                a = -half * 0.66 + (i % 3) * half * 0.66
                x, z = (a, half - 2.5) if i < 3 else (a, -half + 2.5)
                x += rng.uniform(-2, 2)
            else:
                x, z = (half - 2.5) * (1 if i == 6 else -1), rng.uniform(-8, 8)
            if not any(overlaps((x, z, 0.3, 0.3), f, 0.8) for f in taken):
                break
        taken.append((x, z, 0.3, 0.3))
        bld.add("Lamp_%d_Post" % i, [x, 2.5, z], [0.22, 5.0, 0.22], "cover", "Metal", "Metal",
                (0.18, 0.18, 0.2), "Metal", shape="cylinder")
        bld.add("Lamp_%d_Glass" % i, [x, 5.05, z], [0.55, 0.4, 0.55], "decor", "Metal", "Metal",
                (1.0, 0.86, 0.55), None, shape="sphere", emissive=True)
        lamps.append({"position": r3([x, 4.8, z]), "color": [1.0, 0.78, 0.46], "range": 16, "intensity": 3.2})

    def free(point, margin):
        probe = (point[0], point[2], 0.0, 0.0)
        return all(not overlaps(probe, ground_bound(b), margin) for b in bld.boxes + ramps)

    def points(count, zmin, zmax, margin, spacing, existing=(), xmin=None, xmax=None, flank=False):
        out = []
        guard = 0
        lo = -half + 3 if xmin is None else xmin
        hi = half - 3 if xmax is None else xmax
        while len(out) < count and guard < 40000:
            guard += 1
            x = rng.uniform(lo, hi)
            if flank and rng.random() < 0.5:
                x = -x
            p = [round(x, 2), 0.0, round(rng.uniform(zmin, zmax), 2)]
            if not free(p, margin):
                continue
            if any(math.dist((p[0], p[2]), (q[0], q[2])) < spacing for q in list(out) + list(existing)):
                continue
            out.append(p)
        assert len(out) == count, (t["name"], count, len(out))
        return out

    # The player starts in the middle of the south part, facing north.
    player = points(20, -half + 3, -half * 0.35, 1.2, 2.5, xmin=-12, xmax=12)
    player_spawns = [{"position": [p[0], 0.0, p[2]], "yaw": round(rng.uniform(-35, 35), 1)} for p in player]
    # Enemies come from the far side and from both flanks: a spawn only happens out of the
    # player's view, so some points must lie off to the sides of where the player looks.
    enemy = points(6, half * 0.3, half - 3, 1.5, 4.0)
    enemy += points(8, -half * 0.6, half - 3, 1.5, 4.0, existing=enemy, xmin=half - 6, xmax=half - 2.5, flank=True)
    drops = points(6, -half * 0.3, half * 0.3, 2.0, 6.0)
    env = {
        "index": index,
        "name": t["name"],
        "theme": t["theme"],
        "halfSize": half,
        "groundTag": t["groundTag"],
        "floorMaterial": t["floorMaterial"],
        "floorColor": t["floorColor"],
        "floorTexture": t["floorTexture"],
        "sky": t["sky"],
        "sun": t["sun"],
        "ambient": t["ambient"],
        "fog": t["fog"],
        "boxes": bld.boxes,
        "ramps": ramps,
        "playerSpawns": player_spawns,
        "enemySpawns": enemy,
        "supplyDrops": drops,
    }
    if lamps:
        env["lamps"] = lamps
    return env


def main():
    doc = {"format": "sarvorak-environments", "version": 1, "environments": [arena(i) for i in range(1, 6)]}
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "environments.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
