#!/usr/bin/env python3
"""Writes the level templates of content/templates/: the 150 level environments
(env_level_1.json .. env_level_150.json), the look of every level (level_look: sky, ambient
light and fog by level), the targets they place (target_board, target_board_gold,
target_bottle) and the hit effects (fx_board_hit, fx_gold_board_hit, fx_bottle_smash).
Levels 1 to 10 are the table below; levels 11 to 150 come from the difficulty curve
(curve.py).

Run by hand from the repository root after changing a table below:
    python3 tools/levels/make_levels.py
and commit the JSON it writes. The output is deterministic (seeded per level).

Conventions: metres, y up, the player looks along +z at yaw 0; positive yaw turns right.
A target is placed by (yaw relative to the level's start yaw, distance from the player).
"""

import json
import math
import os
import random
import sys

import curve
import soldiers

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "templates")

# ---- Level table --------------------------------------------------------------------------
# Goals: required score, bullets, time limit, high-ring count and value, bonus count to earn,
# seconds to keep for the time star. `h` is the height the player stands on, `yaw` the start
# yaw the view swings to. Targets: (kind, points, yaw offset, distance, stand, covered).
# Bottles stand on a stand; a covered board has a low wall in front that hides its lower rings.

LEVELS = {
    1: dict(theme="range", req=20, bullets=5, time=90, rings=2, ring_value=9, save=1, star=45,
            wind=False, h=0, yaw=0, targets=[
                ("board", 9, 0, 20, None, False), ("board", 9, -16, 24, None, False),
                ("bottle", 6, 14, 14, "crate", False), ("bottle", 5, -30, 13, "barrel", False),
                ("bottle", 6, 28, 16, "table", False)]),
    2: dict(theme="farm", req=30, bullets=6, time=90, rings=2, ring_value=9, save=2, star=40,
            wind=False, h=0, yaw=10, targets=[
                ("board", 9, -6, 26, None, False), ("board", 9, 18, 30, None, False),
                ("gold", 10, 2, 32, None, False), ("bottle", 6, -25, 18, "crate", False),
                ("bottle", 7, 30, 20, "barrel", False), ("bottle", 5, -14, 16, "table", False)]),
    3: dict(theme="forest", req=40, bullets=7, time=100, rings=3, ring_value=9, save=3, star=40,
            wind=False, h=0, yaw=-15, targets=[
                ("board", 9, -10, 34, None, False), ("board", 9, 15, 40, None, False),
                ("board", 8, -28, 30, None, False), ("gold", 10, 4, 44, None, False),
                ("bottle", 6, 25, 22, "log", False), ("bottle", 7, -20, 20, "stump", False),
                ("bottle", 5, 35, 25, "crate", False)]),
    4: dict(theme="desert", req=45, bullets=12, time=100, rings=3, ring_value=9, save=3, star=40,
            wind=True, h=0, yaw=20, targets=[
                ("board", 9, -12, 38, None, False), ("board", 9, 14, 44, None, False),
                ("board", 8, 30, 34, None, False), ("gold", 10, 0, 48, None, False),
                ("bottle", 6, -30, 24, "sandbag", False), ("bottle", 7, 22, 28, "barrel", False),
                ("bottle", 5, -4, 22, "rock", False), ("bottle", 8, 38, 26, "crate", False)]),
    5: dict(theme="quarry", req=55, bullets=10, time=110, rings=3, ring_value=9, save=4, star=45,
            wind=True, h=0, yaw=0, targets=[
                ("board", 9, -20, 42, None, False), ("board", 9, 10, 48, None, True),
                ("board", 8, 30, 40, None, False), ("gold", 10, -5, 54, None, False),
                ("gold", 11, 22, 56, None, True), ("bottle", 6, -32, 26, "block", False),
                ("bottle", 7, 18, 30, "block", False), ("bottle", 5, -12, 28, "rock", False)]),
    6: dict(theme="ruins", req=60, bullets=12, time=110, rings=4, ring_value=9, save=4, star=45,
            wind=True, h=4, yaw=-25, targets=[
                ("board", 9, -18, 48, None, False), ("board", 9, 8, 56, None, True),
                ("board", 9, 32, 50, None, False), ("board", 8, -34, 44, None, True),
                ("gold", 10, -4, 62, None, False), ("gold", 11, 20, 66, None, True),
                ("bottle", 6, 26, 32, "wall", False), ("bottle", 7, -10, 30, "wall", False)]),
    7: dict(theme="docks", req=65, bullets=12, time=120, rings=4, ring_value=9, save=5, star=50,
            wind=True, h=2.6, yaw=15, targets=[
                ("board", 9, -22, 54, None, False), ("board", 9, 12, 62, None, True),
                ("board", 8, 34, 52, None, False), ("gold", 10, -8, 70, None, True),
                ("gold", 10, 26, 72, None, False), ("gold", 11, 4, 76, None, False),
                ("bottle", 7, -30, 34, "crate", False), ("bottle", 6, 18, 38, "barrel", False),
                ("bottle", 5, -6, 36, "stump", False)]),
    8: dict(theme="snow", req=70, bullets=14, time=120, rings=3, ring_value=10, save=4, star=50,
            wind=True, h=0, yaw=-10, targets=[
                ("board", 9, -24, 60, None, False), ("board", 9, 16, 68, None, True),
                ("board", 8, 36, 56, None, False), ("gold", 10, -8, 78, None, False),
                ("gold", 10, 28, 80, None, True), ("gold", 11, 6, 86, None, False),
                ("bottle", 7, -34, 38, "log", False), ("bottle", 6, 22, 44, "rock", False),
                ("bottle", 8, -14, 42, "crate", False)]),
    9: dict(theme="base", req=75, bullets=17, time=130, rings=5, ring_value=9, save=6, star=55,
            wind=True, h=5, yaw=25, targets=[
                ("board", 9, -26, 66, None, False), ("board", 9, 0, 74, None, True),
                ("board", 9, 30, 70, None, False), ("board", 8, -38, 60, None, True),
                ("gold", 10, -12, 86, None, False), ("gold", 10, 16, 90, None, True),
                ("gold", 11, 2, 96, None, False), ("bottle", 6, 36, 46, "barrel", False),
                ("bottle", 7, -20, 48, "sandbag", False), ("bottle", 5, 10, 50, "crate", False)]),
    10: dict(theme="mountain", req=80, bullets=18, time=140, rings=4, ring_value=10, save=6,
             star=60, wind=True, h=3, yaw=0, targets=[
                 ("board", 9, -28, 72, None, False), ("board", 9, 20, 80, None, True),
                 ("board", 8, 38, 66, None, False), ("gold", 10, -12, 92, None, True),
                 ("gold", 10, 30, 96, None, False), ("gold", 11, -2, 104, None, False),
                 ("gold", 11, 14, 110, None, True), ("bottle", 7, -36, 50, "rock", False),
                 ("bottle", 6, 26, 56, "rock", False), ("bottle", 8, -8, 60, "crate", False)]),
}

YAW_HALF_RANGE = curve.YAW_HALF_RANGE  # how far the view may turn either side of the start yaw
PITCH_LIMIT = 20  # the rig's pitch limits (the scene's touch look), either way
# Where the level's layout sits inside its environment: the player never stands at the origin,
# which enemy fire reads as "no target".
LAYOUT_OFFSET = [24, 0, -16]

# Soldiers per level: `placed` lists the soldier-template index of each soldier the level
# definition places (0 soldier, 1 paratrooper); waves come from the level's spawner, each of
# 3 up to `wave_max` - 1 soldiers once at most `min_alive` are left. Levels 3, 5 and 7 also
# serve battles, where nobody is placed, so they have no waves.
SOLDIERS = {
    1: dict(placed=[0], waves=0, wave_max=4, min_alive=0),
    2: dict(placed=[0, 0], waves=0, wave_max=4, min_alive=0),
    3: dict(placed=[0, 0], waves=0, wave_max=4, min_alive=0),
    4: dict(placed=[0, 0], waves=1, wave_max=4, min_alive=0),
    5: dict(placed=[0, 1], waves=0, wave_max=4, min_alive=0),
    6: dict(placed=[0, 1, 0], waves=1, wave_max=4, min_alive=0),
    7: dict(placed=[0, 0, 1], waves=0, wave_max=4, min_alive=0),
    8: dict(placed=[0, 0, 0], waves=1, wave_max=5, min_alive=1),
    9: dict(placed=[1, 0, 1], waves=1, wave_max=5, min_alive=1),
    10: dict(placed=[0, 1, 0, 1], waves=2, wave_max=4, min_alive=1),
}
SOLDIER_TEMPLATES = ["soldier", "soldier_paratrooper"]  # the level start's enemy_templates

# Levels 11 to 150 follow the difficulty curve.
for _level in range(11, curve.LAST_LEVEL + 1):
    LEVELS[_level] = curve.layout(_level)
    SOLDIERS[_level] = curve.soldiers(_level)

THEMES = {
    # ground texture, ground tint, far-hill tint; clear: the level is never foggy
    "range": dict(ground="ground_grass", tint=[1, 1, 1, 1], hills=[0.36, 0.5, 0.32, 1],
                  clear=True),
    "farm": dict(ground="ground_grass", tint=[1.0, 0.97, 0.85, 1], hills=[0.4, 0.52, 0.3, 1]),
    "forest": dict(ground="ground_grass", tint=[0.8, 0.9, 0.75, 1], hills=[0.25, 0.4, 0.25, 1]),
    "desert": dict(ground="concrete", tint=[0.95, 0.8, 0.56, 1], hills=[0.85, 0.68, 0.45, 1],
                   clear=True),
    "quarry": dict(ground="concrete", tint=[0.78, 0.72, 0.62, 1], hills=[0.6, 0.55, 0.48, 1]),
    "ruins": dict(ground="concrete", tint=[0.68, 0.66, 0.62, 1], hills=[0.45, 0.46, 0.44, 1]),
    "docks": dict(ground="concrete", tint=[0.62, 0.62, 0.64, 1], hills=[0.42, 0.48, 0.5, 1]),
    "snow": dict(ground="concrete", tint=[0.95, 0.97, 1.0, 1], hills=[0.86, 0.9, 0.95, 1]),
    "base": dict(ground="ground_grass", tint=[0.85, 0.82, 0.62, 1], hills=[0.4, 0.45, 0.3, 1]),
    "mountain": dict(ground="concrete", tint=[0.6, 0.6, 0.55, 1], hills=[0.5, 0.52, 0.5, 1]),
    "city": dict(ground="concrete", tint=[0.42, 0.42, 0.45, 1], hills=[0.38, 0.36, 0.42, 1]),
    "canyon": dict(ground="concrete", tint=[0.86, 0.55, 0.38, 1], hills=[0.72, 0.42, 0.3, 1],
                   clear=True),
    "glacier": dict(ground="concrete", tint=[0.86, 0.92, 0.98, 1], hills=[0.7, 0.8, 0.9, 1]),
}

# The skies of the level scene's look (sky tint, and the ambient light that also colours the
# fog), by mission: clear to hazy day, dusk, cold early morning. Levels 1 to 20 keep the order
# they were first given.
SKIES = [
    ([0.45, 0.62, 0.86, 1], [0.56, 0.6, 0.66, 1]), ([0.62, 0.7, 0.82, 1], [0.66, 0.66, 0.64, 1]),
    ([0.55, 0.6, 0.75, 1], [0.66, 0.58, 0.5, 1]), ([0.58, 0.62, 0.66, 1], [0.58, 0.6, 0.62, 1]),
    ([0.5, 0.45, 0.62, 1], [0.56, 0.48, 0.52, 1]),
    # dusk
    ([0.86, 0.56, 0.4, 1], [0.62, 0.48, 0.4, 1]), ([0.72, 0.46, 0.5, 1], [0.55, 0.42, 0.46, 1]),
    ([0.9, 0.66, 0.42, 1], [0.66, 0.54, 0.42, 1]), ([0.52, 0.4, 0.56, 1], [0.46, 0.4, 0.5, 1]),
    # early morning in the cold
    ([0.2, 0.26, 0.42, 1], [0.36, 0.4, 0.52, 1]), ([0.7, 0.64, 0.74, 1], [0.6, 0.6, 0.7, 1]),
    ([0.76, 0.82, 0.9, 1], [0.7, 0.74, 0.8, 1]), ([0.32, 0.4, 0.56, 1], [0.44, 0.48, 0.6, 1]),
]
FIRST_SKIES = [0, 0, 1, 2, 3, 4, 0, 2, 1, 3, 4, 1, 0, 2, 4, 3, 2, 1, 0, 3, 4]
MISSION_SKIES = [[0, 1, 2, 3], [5, 6, 7, 8, 4], [9, 10, 11, 12]]


def sky_of(level):
    if level < len(FIRST_SKIES):
        return FIRST_SKIES[level]
    skies = MISSION_SKIES[curve.mission_of(level)]
    return skies[(level * 7 // 3) % len(skies)]


def level_look():
    """The level scene's look: every level's sky by number; fog within the same bounds."""
    seq = [sky_of(level) for level in range(curve.LAST_LEVEL + 1)]
    nodes = [node("look", "Environment look", comps=[
        {"type": "env_start_meta", "fields": {
            "skyboxes": [sky for sky, _ in SKIES], "ambient_color": [amb for _, amb in SKIES],
            "public_seq_array": seq, "random_after_no": curve.LAST_LEVEL,
            "start_effects_type": 1, "fog_intial_value": 0.003, "fog_final_value": 0.007,
            "fog_value": 0}},
        {"type": "sky_box_rotation"}])]
    return ("level_look", "The sky, ambient light and fog colour of every level, by number.",
            nodes)


WOOD = [0.75, 0.6, 0.42, 1]
DARK_WOOD = [0.45, 0.32, 0.2, 1]
CONCRETE = [0.72, 0.72, 0.7, 1]
SAND_BAG = [0.72, 0.64, 0.46, 1]
ROCK = [0.55, 0.53, 0.5, 1]
LEAF = [0.26, 0.48, 0.22, 1]
PINE = [0.16, 0.34, 0.2, 1]
BARK = [0.4, 0.28, 0.18, 1]
STEEL = [0.35, 0.37, 0.4, 1]
BOTTLE_COLOURS = [[0.2, 0.62, 0.32, 0.75], [0.5, 0.28, 0.1, 0.8], [0.55, 0.78, 0.92, 0.6]]


# ---- Node helpers -------------------------------------------------------------------------

def r3(v):
    return [round(float(x), 3) for x in v]


def node(nid, name, parent=None, tag=None, pos=None, euler=None, scale=None, comps=None,
         active=None, layer=None):
    n = {"id": nid}
    if parent:
        n["parent"] = parent
    n["name"] = name
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = r3(pos)
    if euler is not None and any(abs(e) > 1e-6 for e in euler):
        n["euler"] = r3(euler)
    if scale is not None:
        n["scale"] = r3(scale)
    if comps:
        n["components"] = comps
    return n


def mesh(kind, color=None, texture=None, tiling=None, transparent=False, unlit=False):
    f = {"mesh": kind}
    if color is not None:
        f["color"] = r3(color)
    if texture:
        f["texture"] = texture
    if tiling:
        f["tiling"] = tiling
    if transparent:
        f["transparent"] = True
    if unlit:
        f["unlit"] = True
    return {"type": "MeshRenderer", "fields": f}


def box_collider(size=None, center=None):
    f = {}
    if size is not None:
        f["size"] = r3(size)
    if center is not None:
        f["center"] = r3(center)
    return {"type": "BoxCollider", "fields": f} if f else {"type": "BoxCollider"}


def cyl_collider(radius=None, height=None, center=None):
    f = {}
    if radius is not None:
        f["radius"] = radius
    if height is not None:
        f["height"] = height
    if center is not None:
        f["center"] = r3(center)
    return {"type": "CylinderCollider", "fields": f} if f else {"type": "CylinderCollider"}


def sphere_collider(radius=None):
    return {"type": "SphereCollider", "fields": {"radius": radius}} if radius else {
        "type": "SphereCollider"}


def polar(yaw_deg, dist):
    a = math.radians(yaw_deg)
    return dist * math.sin(a), dist * math.cos(a)


def write(name, comment, nodes):
    path = os.path.join(OUT, name + ".json")
    lines = ['{"format": 1, "comment": ' + json.dumps(comment) + ",", ' "nodes": [']
    for i, n in enumerate(nodes):
        sep = "," if i + 1 < len(nodes) else ""
        lines.append("  " + json.dumps(n, separators=(", ", ": ")) + sep)
    lines.append(" ]}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


# ---- Targets ------------------------------------------------------------------------------

FACE_Y = 1.6  # height of a board's centre above its foot
FACE_D = 1.2  # board diameter


def board_template(gold):
    name = "target_board_gold" if gold else "target_board"
    fx = "fx_gold_board_hit" if gold else "fx_board_hit"
    rings = ["ring%d" % k for k in range(1, 10)]
    nodes = [node("board", "RingBoard", tag="shooting_target", comps=[
        {"type": "target_controller", "fields": {"score_made": 10 if gold else 9,
                                                 "explosion": fx}},
        {"type": "cal_board_score", "fields": {"center_trans": "centre",
                                               "distance_trans": rings}},
        # The collider sits on the tagged root: the rifle scores the node it hits.
        box_collider([FACE_D, FACE_D, 0.12], [0, FACE_Y, 0])])]
    nodes.append(node("face", "Face", "board", pos=[0, FACE_Y, 0], euler=[90, 0, 0],
                      scale=[FACE_D, 0.04, FACE_D], comps=[mesh("cylinder", texture="ring_board")]))
    if gold:
        nodes.append(node("rim", "GoldRim", "board", pos=[0, FACE_Y, 0.03], euler=[90, 0, 0],
                          scale=[FACE_D + 0.2, 0.03, FACE_D + 0.2],
                          comps=[mesh("cylinder", color=[1.0, 0.78, 0.2, 1])]))
        for side in (-1, 1):
            nodes.append(node("pennant%d" % (side + 1), "Pennant", "board",
                              pos=[side * 0.62, FACE_Y + 0.95, 0.06], scale=[0.3, 0.18, 0.02],
                              comps=[mesh("cube", color=[1.0, 0.8, 0.15, 1])]))
            nodes.append(node("pole%d" % (side + 1), "PennantPole", "board",
                              pos=[side * 0.5, FACE_Y + 0.75, 0.06], scale=[0.03, 0.4, 0.03],
                              comps=[mesh("cylinder", color=[0.3, 0.3, 0.3, 1])]))
    nodes.append(node("centre", "Centre", "board", pos=[0, FACE_Y, -0.05]))
    for k, rid in enumerate(rings, start=1):
        nodes.append(node(rid, "Ring %d" % (10 - k), "board",
                          pos=[round(FACE_D / 2 * k / 10, 3), FACE_Y, -0.05]))
    post_h = FACE_Y - FACE_D / 2
    nodes.append(node("post", "Post", "board", pos=[0, post_h / 2, 0.07],
                      scale=[0.08, post_h, 0.08], comps=[mesh("cube", WOOD, "wood")]))
    nodes.append(node("brace", "Brace", "board", pos=[0, post_h * 0.35, 0.32], euler=[-40, 0, 0],
                      scale=[0.06, post_h * 0.8, 0.06], comps=[mesh("cube", WOOD, "wood")]))
    nodes.append(node("foot", "Foot", "board", pos=[0, 0.05, 0.07], scale=[0.6, 0.1, 0.6],
                      comps=[mesh("cube", DARK_WOOD, "wood")]))
    comment = ("A %sring board on a post. The centre node is the aim point (tagged \"head\" by "
               "cal_board_score); score_made is set per placement." % ("golden " if gold else ""))
    return name, comment, nodes


def bottle_template():
    nodes = [node("bottle", "Bottle", tag="shooting_target", comps=[
        {"type": "target_controller", "fields": {"score_made": 6, "explosion": "fx_bottle_smash"}},
        cyl_collider(0.1, 0.44, [0, 0.22, 0])])]
    nodes.append(node("glass", "Glass", "bottle", pos=[0, 0.15, 0], scale=[0.18, 0.15, 0.18],
                      comps=[mesh("cylinder", BOTTLE_COLOURS[0], transparent=True)]))
    nodes.append(node("shoulder", "Shoulder", "bottle", pos=[0, 0.3, 0], scale=[0.18, 0.08, 0.18],
                      comps=[mesh("sphere", BOTTLE_COLOURS[0], transparent=True)]))
    nodes.append(node("neck", "Neck", "bottle", pos=[0, 0.37, 0], scale=[0.06, 0.05, 0.06],
                      comps=[mesh("cylinder", BOTTLE_COLOURS[0], transparent=True)]))
    nodes.append(node("cap", "Cap", "bottle", pos=[0, 0.425, 0], scale=[0.065, 0.01, 0.065],
                      comps=[mesh("cylinder", [0.8, 0.75, 0.6, 1])]))
    nodes.append(node("label", "Label", "bottle", pos=[0, 0.15, 0], scale=[0.186, 0.05, 0.186],
                      comps=[mesh("cylinder", [0.92, 0.88, 0.75, 1])]))
    return ("target_bottle",
            "A bottle to shoot, its foot at the node. score_made (5 to 8) is set per placement.",
            nodes)


# ---- Hit effects --------------------------------------------------------------------------

def emitter(**fields):
    return {"type": "ParticleEmitter", "fields": fields}


def burst(name, comment, sound, centre, pieces, colour, size, spread, length, transparent=False,
          flash=None, particles=()):
    """Pieces fly out from `centre`, tumble, fall and shrink away; a flash grows and fades;
    each of `particles` (name, emitter) throws its particles from `centre`."""
    rnd = random.Random(name)
    nodes = [node("fx", name, comps=[
        {"type": "AudioSource", "fields": {"clip": sound, "playOnAwake": True, "volume": 0.9}},
        {"type": "Animation", "fields": {"clip": "burst", "clips": []}},
        {"type": "DestroyAfter", "fields": {"seconds": length + 0.5}}])]
    keys = []
    for i in range(pieces):
        pid = "piece%d" % i
        s = [size[0] * rnd.uniform(0.6, 1.3), size[1] * rnd.uniform(0.6, 1.3), size[2]]
        nodes.append(node(pid, "Piece", "fx", pos=centre, scale=s,
                          comps=[mesh("cube", colour, transparent=transparent)]))
        a = 2 * math.pi * i / pieces + rnd.uniform(-0.3, 0.3)
        out = [centre[0] + math.cos(a) * spread * rnd.uniform(0.6, 1.0),
               centre[1] + math.sin(a) * spread * rnd.uniform(0.4, 0.9),
               centre[2] + rnd.uniform(-0.4, 0.4) * spread]
        drop = [out[0] * 1.15, max(0.05, centre[1] - spread * 1.2), out[2] * 1.1]
        spin = [rnd.uniform(-360, 360), rnd.uniform(-360, 360), rnd.uniform(-360, 360)]
        keys += [{"time": 0, "path": pid, "position": r3(centre), "euler": [0, 0, 0],
                  "scale": r3(s)},
                 {"time": round(length * 0.35, 3), "path": pid, "position": r3(out),
                  "euler": r3([x * 0.4 for x in spin])},
                 {"time": round(length * 0.8, 3), "path": pid, "scale": r3(s)},
                 {"time": length, "path": pid, "position": r3(drop), "euler": r3(spin),
                  "scale": [0, 0, 0]}]
    if flash:
        nodes.append(node("flash", "Flash", "fx", pos=centre, scale=[0.1, 0.1, 0.1],
                          comps=[mesh("sphere", flash, transparent=True, unlit=True)]))
        keys += [{"time": 0, "path": "flash", "scale": [0.1, 0.1, 0.1]},
                 {"time": round(length * 0.15, 3), "path": "flash",
                  "scale": r3([spread * 1.4] * 3)},
                 {"time": round(length * 0.3, 3), "path": "flash", "scale": [0, 0, 0]}]
    for i, (pname, comp) in enumerate(particles):
        nodes.append(node("particles%d" % i, pname, "fx", pos=centre, comps=[comp]))
    nodes[0]["components"][1]["fields"]["clips"] = [
        {"name": "burst", "length": length, "wrap": "Once", "keys": keys}]
    return name, comment, nodes


# Particles of the hit effects. The player looks along +z, so a target's face looks along -z.
def splinters(colour, count, speed):
    return ("Splinters", emitter(
        burst=count, lifetime=0.8, lifetimeJitter=0.3, speed=speed, speedJitter=0.5,
        direction=[0, 0.4, -1], spread=75, gravity=1, drag=0.5, startSize=0.15, endSize=0.1,
        sizeJitter=0.5, startColor=colour + [1], endColor=colour + [0], stretch=0.015,
        maxParticles=count))


def puff(colour, count, size):
    return ("Puff", emitter(
        burst=count, lifetime=1.0, lifetimeJitter=0.25, speed=1.2, speedJitter=0.5, radius=0.2,
        gravity=-0.02, drag=2.5, startSize=size * 0.4, endSize=size, sizeJitter=0.3,
        startColor=colour + [0.6], endColor=colour + [0], fadeIn=0.1, maxParticles=count))


def effects():
    wood = [0.78, 0.62, 0.42]
    return [
        burst("fx_board_hit", "Splinters of a ring board flying apart, with the board hit sound.",
              "sfx/board_hit", [0, FACE_Y, 0], 8, WOOD, [0.22, 0.16, 0.04], 0.9, 0.9,
              flash=[1, 0.95, 0.8, 0.5],
              particles=[splinters(wood, 40, 4.5), puff([0.8, 0.72, 0.58], 10, 1.5)]),
        burst("fx_gold_board_hit", "A golden board bursting in gold and white shards.",
              "sfx/board_hit", [0, FACE_Y, 0], 12, [1.0, 0.8, 0.2, 1], [0.2, 0.15, 0.04], 1.4,
              1.2, flash=[1, 0.9, 0.5, 0.6],
              particles=[splinters([1.0, 0.85, 0.3], 40, 5.5),
                         ("Sparks", emitter(
                             burst=50, lifetime=0.7, lifetimeJitter=0.4, speed=7, speedJitter=0.5,
                             spread=180, gravity=0.6, drag=1, startSize=0.12, endSize=0.05,
                             startColor=[1, 0.9, 0.45, 1], endColor=[1, 0.5, 0.1, 0],
                             stretch=0.02, blend="additive", maxParticles=50))]),
        burst("fx_bottle_smash", "Glass shards of a smashed bottle, with the glass sound.",
              "sfx/bottle_smash", [0, 0.22, 0], 10, [0.55, 0.8, 0.6, 0.7], [0.06, 0.05, 0.01],
              0.5, 0.7, transparent=True, flash=[0.85, 1, 0.9, 0.45],
              particles=[("Shards", emitter(
                             burst=36, lifetime=0.6, lifetimeJitter=0.3, speed=3.5,
                             speedJitter=0.5, spread=180, gravity=1, startSize=0.12,
                             endSize=0.08, sizeJitter=0.5, startColor=[0.6, 0.9, 0.7, 0.95],
                             endColor=[0.6, 0.9, 0.7, 0], stretch=0.01, maxParticles=36)),
                         ("Splash", emitter(
                             burst=44, lifetime=0.65, lifetimeJitter=0.3, speed=2.6,
                             speedJitter=0.5, spread=65, gravity=1, startSize=0.14,
                             endSize=0.05, sizeJitter=0.4, startColor=[0.8, 0.9, 1, 0.85],
                             endColor=[0.8, 0.9, 1, 0], stretch=0.02, maxParticles=44)),
                         ("Mist", emitter(
                             burst=8, lifetime=0.8, lifetimeJitter=0.2, speed=0.8, spread=180,
                             drag=2.5, startSize=0.25, endSize=0.9, startColor=[0.9, 0.95, 1, 0.4],
                             endColor=[0.9, 0.95, 1, 0], fadeIn=0.1, maxParticles=8))]),
    ]


# ---- Scenery ------------------------------------------------------------------------------

class Env:
    def __init__(self, level, layout):
        self.level = level
        self.layout = layout
        self.nodes = []
        self.rnd = random.Random(1000 + level)
        self.count = 0
        self.lanes = []  # (yaw, distance, half-angle) of every line of sight to a target
        self.guard_lanes = False  # set once the targets, their stands and cover are placed

    def uid(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def add(self, n):
        self.nodes.append(n)
        return n["id"]

    def hides_a_target(self, pos, radius):
        """Scenery (once `guard_lanes` is on) may not stand in a line of sight; the player's
        own platform, close by, is never in one."""
        return (self.guard_lanes and math.hypot(pos[0], pos[2]) >= 8
                and not self.clear_of_lanes(pos[0], pos[2], radius))

    def group(self, name, parent="env", pos=(0, 0, 0), yaw=0.0, tag=None, radius=1.5):
        """A node for the parts of one prop; None when the prop would hide a target, and then
        its parts are left out too."""
        if parent is None or (parent == "env" and self.hides_a_target(pos, radius)):
            return None
        return self.add(node(self.uid("g"), name, parent, tag=tag, pos=pos, euler=[0, yaw, 0]))

    def part(self, parent, name, kind, pos, scale, colour, texture=None, euler=None,
             collider=None, blocker=False, tiling=None, transparent=False):
        if parent is None or (parent == "env" and self.hides_a_target(
                pos, math.hypot(scale[0], scale[2]) / 2)):
            return None
        comps = [mesh(kind, colour, texture, tiling, transparent)]
        if collider:
            comps.append(collider)
        return self.add(node(self.uid("p"), name, parent, tag="blocker" if blocker else None,
                             pos=pos, euler=euler, scale=scale, comps=comps))

    def clear_of_lanes(self, x, z, radius):
        """True when something of this radius at (x, z) hides no target from the player."""
        d = math.hypot(x, z)
        if d < 6:
            return False
        yaw = math.degrees(math.atan2(x, z))
        for lyaw, ldist, half in self.lanes:
            reach = math.degrees(math.asin(min(1.0, radius / d)))  # half the angle it spans
            if d < ldist + 6 and abs(yaw - lyaw) < half + reach + 2:
                return False
        return True

    def in_plain_sight(self, x, z, radius=0.6):
        """True when a soldier at (x, z) stands in no target's line of sight, in front of the
        target or behind it: the rifle's shot would meet the one and not the other."""
        d = math.hypot(x, z)
        yaw = math.degrees(math.atan2(x, z))
        return d >= 6 and all(abs(yaw - lyaw) > half + math.degrees(math.atan2(radius, d)) + 0.6
                              for lyaw, _, half in self.lanes)

    def scatter(self, count, dmin, dmax, radius, place, spread=None):
        spread = spread or (self.layout["yaw"] - 80, self.layout["yaw"] + 80)
        placed = tries = 0
        while placed < count and tries < count * 60:
            tries += 1
            yaw = self.rnd.uniform(*spread)
            d = self.rnd.uniform(dmin, dmax)
            x, z = polar(yaw, d)
            if not self.clear_of_lanes(x, z, radius):
                continue
            place(x, z, self.rnd.uniform(0, 360))
            placed += 1

    # Props. Scenery that a shot can strike is tagged "blocker" and has a collider.
    def tree(self, x, z, yaw, scale=1.0):
        g = self.group("Tree", pos=[x, 0, z], yaw=yaw)
        s = scale * self.rnd.uniform(0.8, 1.25)
        self.part(g, "Trunk", "cylinder", [0, 1.5 * s, 0], [0.35 * s, 1.5 * s, 0.35 * s], BARK,
                  collider=cyl_collider(), blocker=True)
        self.part(g, "Crown", "sphere", [0, 3.9 * s, 0], [3.2 * s, 2.8 * s, 3.2 * s], LEAF,
                  collider=sphere_collider(0.45), blocker=True)

    def pine(self, x, z, yaw, snow=False):
        g = self.group("Pine", pos=[x, 0, z], yaw=yaw)
        s = self.rnd.uniform(0.9, 1.4)
        self.part(g, "Trunk", "cylinder", [0, 1.2 * s, 0], [0.3 * s, 1.2 * s, 0.3 * s], BARK,
                  collider=cyl_collider(), blocker=True)
        for i, (w, y) in enumerate([(2.8, 2.2), (2.1, 3.3), (1.4, 4.3), (0.6, 5.1)]):
            colour = [0.85, 0.9, 0.95, 1] if snow and i % 2 else PINE
            self.part(g, "Boughs", "cylinder", [0, y * s, 0], [w * s, 0.45 * s, w * s], colour,
                      collider=cyl_collider() if i == 1 else None, blocker=i == 1)

    def rock(self, x, z, yaw, size=1.0, colour=ROCK):
        s = size * self.rnd.uniform(0.7, 1.4)
        self.part("env", "Rock", "sphere", [x, 0.3 * s, z],
                  [2.0 * s, 1.2 * s, 1.6 * s], colour, "concrete", euler=[0, yaw, 0],
                  collider=box_collider([0.75, 0.75, 0.75]), blocker=True)

    def crate(self, x, z, yaw, size=1.0, parent="env"):
        self.part(parent, "Crate", "cube", [x, size / 2, z], [size] * 3, WOOD, "wood",
                  euler=[0, yaw, 0], collider=box_collider(), blocker=True)

    def barrel(self, x, z, yaw, colour=None):
        colour = colour or self.rnd.choice([[0.55, 0.2, 0.15, 1], [0.25, 0.4, 0.3, 1],
                                            [0.2, 0.3, 0.5, 1]])
        self.part("env", "Barrel", "cylinder", [x, 0.45, z], [0.6, 0.45, 0.6], colour,
                  euler=[0, yaw, 0], collider=cyl_collider(), blocker=True)

    def hay(self, x, z, yaw):
        self.part("env", "Hay bale", "cylinder", [x, 0.6, z], [1.2, 0.6, 1.2],
                  [0.85, 0.72, 0.35, 1], euler=[90, yaw, 0], collider=cyl_collider(),
                  blocker=True)

    def sandbags(self, x, z, yaw, width=3.0, height=0.9):
        g = self.group("Sandbags", pos=[x, 0, z], yaw=yaw)
        self.part(g, "Bags", "cube", [0, height / 2, 0], [width, height, 0.7], SAND_BAG,
                  "concrete", tiling=[3, 1], collider=box_collider(), blocker=True)
        n = max(2, int(width / 0.6))
        for i in range(n):
            self.part(g, "Bag", "capsule", [-width / 2 + 0.3 + i * (width - 0.6) / (n - 1),
                                            height + 0.08, 0], [0.3, 0.28, 0.5],
                      [0.66, 0.58, 0.4, 1], euler=[0, 0, 90])

    def wall(self, x, z, yaw, width, height, colour=CONCRETE, depth=0.4):
        self.part("env", "Wall", "cube", [x, height / 2, z], [width, height, depth], colour,
                  "concrete", euler=[0, yaw, 0], tiling=[max(1, width / 2), max(1, height / 2)],
                  collider=box_collider(), blocker=True)

    def fence(self, x, z, yaw, length):
        g = self.group("Fence", pos=[x, 0, z], yaw=yaw, radius=length / 2)
        posts = max(2, int(length / 2.5) + 1)
        for i in range(posts):
            self.part(g, "Post", "cube", [-length / 2 + i * length / (posts - 1), 0.6, 0],
                      [0.12, 1.2, 0.12], DARK_WOOD, "wood")
        for y in (0.45, 0.95):
            self.part(g, "Rail", "cube", [0, y, 0], [length, 0.1, 0.05], WOOD, "wood",
                      tiling=[length / 2, 1], collider=box_collider(), blocker=True)

    def building(self, x, z, yaw, w, h, d, colour, roof=None):
        g = self.group("Building", pos=[x, 0, z], yaw=yaw, radius=math.hypot(w, d) / 2)
        self.part(g, "Walls", "cube", [0, h / 2, 0], [w, h, d], colour, "concrete",
                  tiling=[w / 3, h / 3], collider=box_collider(), blocker=True)
        if roof:
            self.part(g, "Roof", "cube", [0, h + 0.5, 0], [w + 0.6, 1.0, d + 0.6], roof,
                      euler=[0, 0, 0])
        for i in range(max(1, int(w / 3))):
            self.part(g, "Window", "quad", [-w / 2 + 1.5 + i * 3, h * 0.6, -d / 2 - 0.01],
                      [1.0, 1.1, 1], [0.15, 0.17, 0.2, 1])

    def container(self, x, z, yaw, level=0):
        colour = self.rnd.choice([[0.7, 0.2, 0.15, 1], [0.15, 0.35, 0.6, 1],
                                  [0.2, 0.5, 0.3, 1], [0.85, 0.6, 0.15, 1]])
        self.part("env", "Container", "cube", [x, 1.3 + level * 2.6, z], [2.4, 2.6, 6.0],
                  colour, "concrete", euler=[0, yaw, 0], tiling=[1, 3],
                  collider=box_collider(), blocker=True)

    def tower(self, x, z, yaw, height, roof=True):
        g = self.group("Watchtower", pos=[x, 0, z], yaw=yaw, radius=2)
        for sx in (-1, 1):
            for sz in (-1, 1):
                self.part(g, "Leg", "cube", [sx * 1.1, height / 2, sz * 1.1],
                          [0.2, height, 0.2], DARK_WOOD, "wood", collider=box_collider(),
                          blocker=True)
        self.part(g, "Deck", "cube", [0, height, 0], [2.8, 0.2, 2.8], WOOD, "wood",
                  collider=box_collider(), blocker=True)
        for sx in (-1, 1):
            self.part(g, "Rail", "cube", [sx * 1.35, height + 0.55, 0], [0.08, 0.08, 2.8], WOOD,
                      "wood")
        if roof:
            self.part(g, "Roof", "cube", [0, height + 2.4, 0], [3.2, 0.15, 3.2],
                      [0.3, 0.32, 0.25, 1])

    def car(self, x, z, yaw):
        colour = self.rnd.choice([[0.6, 0.12, 0.1, 1], [0.15, 0.25, 0.5, 1], [0.8, 0.8, 0.78, 1],
                                  [0.2, 0.2, 0.22, 1]])
        g = self.group("Car", pos=[x, 0, z], yaw=yaw)
        self.part(g, "Body", "cube", [0, 0.6, 0], [1.8, 0.8, 4.2], colour,
                  collider=box_collider(), blocker=True)
        self.part(g, "Cabin", "cube", [0, 1.25, -0.2], [1.6, 0.6, 2.2], [0.3, 0.36, 0.42, 1])

    def lamp(self, x, z, yaw):
        g = self.group("Street lamp", pos=[x, 0, z], yaw=yaw)
        self.part(g, "Pole", "cylinder", [0, 2.5, 0], [0.15, 2.5, 0.15], STEEL,
                  collider=cyl_collider(), blocker=True)
        self.part(g, "Lamp", "sphere", [0, 5.1, 0], [0.4, 0.3, 0.4], [1.0, 0.9, 0.6, 1])

    def cactus(self, x, z, yaw):
        g = self.group("Cactus", pos=[x, 0, z], yaw=yaw)
        s = self.rnd.uniform(0.8, 1.4)
        green = [0.3, 0.48, 0.28, 1]
        self.part(g, "Stem", "capsule", [0, 1.2 * s, 0], [0.4 * s, 1.2 * s, 0.4 * s], green,
                  collider=cyl_collider(), blocker=True)
        self.part(g, "Arm", "capsule", [0.45 * s, 1.5 * s, 0], [0.25 * s, 0.5 * s, 0.25 * s],
                  green)

    def ice_block(self, x, z, yaw):
        s = self.rnd.uniform(0.8, 1.6)
        self.part("env", "Ice block", "cube", [x, 0.6 * s, z], [1.8 * s, 1.2 * s, 1.4 * s],
                  [0.75, 0.86, 0.95, 0.9], euler=[0, yaw, 0], collider=box_collider(),
                  blocker=True)

    def hills(self, colour, dist=230, count=14):
        for i in range(count):
            yaw = self.layout["yaw"] - 110 + 220 * i / (count - 1) + self.rnd.uniform(-5, 5)
            d = dist + self.rnd.uniform(-30, 60)
            x, z = polar(yaw, d)
            w = self.rnd.uniform(60, 120)
            h = self.rnd.uniform(18, 45)
            self.part("env", "Hill", "sphere", [x, -h * 0.25, z], [w, h, w * 0.7], colour,
                      euler=[0, yaw, 0])


# ---- Level assembly -----------------------------------------------------------------------

def stand(env, kind, x, z, yaw):
    """Places a stand for a bottle and returns the height of its top."""
    if kind == "crate":
        env.crate(x, z, yaw, 0.8)
        return 0.8
    if kind == "barrel":
        env.barrel(x, z, yaw)
        return 0.9
    if kind == "table":
        g = env.group("Table", pos=[x, 0, z], yaw=yaw)
        env.part(g, "Top", "cube", [0, 0.9, 0], [1.2, 0.06, 0.7], WOOD, "wood",
                 collider=box_collider(), blocker=True)
        for sx in (-1, 1):
            for sz in (-1, 1):
                env.part(g, "Leg", "cube", [sx * 0.52, 0.44, sz * 0.28], [0.06, 0.88, 0.06],
                         DARK_WOOD, "wood")
        return 0.93
    if kind == "log":
        env.part("env", "Log", "cylinder", [x, 0.3, z], [0.6, 1.0, 0.6], BARK,
                 euler=[0, yaw + 90, 90], collider=cyl_collider(), blocker=True)
        return 0.6
    if kind == "stump":
        env.part("env", "Stump", "cylinder", [x, 0.4, z], [0.6, 0.4, 0.6], BARK,
                 collider=cyl_collider(), blocker=True)
        return 0.8
    if kind == "sandbag":
        env.sandbags(x, z, yaw, 1.6, 0.8)
        return 0.8
    if kind == "rock":
        env.part("env", "Rock", "cube", [x, 0.35, z], [1.0, 0.7, 0.9], ROCK, "concrete",
                 euler=[0, yaw, 0], collider=box_collider(), blocker=True)
        return 0.7
    if kind == "block":
        env.part("env", "Block", "cube", [x, 0.5, z], [1.0, 1.0, 1.0], CONCRETE, "concrete",
                 euler=[0, yaw, 0], collider=box_collider(), blocker=True)
        return 1.0
    if kind == "wall":
        env.wall(x, z, yaw, 1.8, 1.1)
        return 1.1
    raise ValueError(kind)


def theme_scenery(env, theme):
    yaw0 = env.layout["yaw"]
    h = env.layout["h"]
    if theme == "range":
        env.fence(-14, 8, 90, 24)
        env.fence(14, 8, 90, 24)
        env.building(-20, 34, 15, 8, 3.5, 5, [0.7, 0.62, 0.5, 1], [0.45, 0.22, 0.18, 1])
        env.scatter(5, 16, 35, 0.8, lambda x, z, y: env.hay(x, z, y))
        env.scatter(14, 45, 90, 2.5, lambda x, z, y: env.tree(x, z, y))
        env.part("env", "Firing line", "cube", [0, 0.02, 2], [6, 0.04, 0.3], [0.9, 0.9, 0.85, 1])
    elif theme == "farm":
        env.building(30, 48, -30, 12, 6, 9, [0.6, 0.18, 0.14, 1], [0.3, 0.3, 0.3, 1])
        env.building(-28, 40, 20, 6, 3, 5, [0.85, 0.82, 0.72, 1], [0.4, 0.25, 0.15, 1])
        env.fence(0, 10, 0, 30)
        env.scatter(6, 16, 40, 0.8, lambda x, z, y: env.hay(x, z, y))
        env.scatter(16, 45, 100, 2.5, lambda x, z, y: env.tree(x, z, y))
    elif theme == "forest":
        env.scatter(34, 12, 90, 2.2, lambda x, z, y: env.tree(x, z, y, 1.1))
        env.scatter(10, 10, 60, 1.0, lambda x, z, y: env.rock(x, z, y, 0.8))
    elif theme == "desert":
        env.scatter(10, 15, 80, 1.5, lambda x, z, y: env.rock(x, z, y, 1.2, [0.76, 0.6, 0.42, 1]))
        env.scatter(4, 14, 40, 1.6, lambda x, z, y: env.sandbags(x, z, y, 3.0))
        env.scatter(6, 20, 60, 0.6, lambda x, z, y: env.barrel(x, z, y))
        env.building(-40, 70, 25, 9, 4, 7, [0.85, 0.72, 0.52, 1])
        env.building(44, 62, -20, 7, 3.5, 6, [0.8, 0.68, 0.5, 1])
    elif theme == "quarry":
        for i in range(6):
            yaw = yaw0 - 60 + i * 24
            x, z = polar(yaw, 85 + (i % 2) * 12)
            env.part("env", "Quarry face", "cube", [x, 6, z], [28, 12, 8], [0.7, 0.64, 0.55, 1],
                     "concrete", euler=[0, yaw, 0], tiling=[6, 3], collider=box_collider(),
                     blocker=True)
        env.scatter(14, 12, 70, 1.2, lambda x, z, y: env.rock(x, z, y, 1.0))
        env.scatter(6, 15, 60, 0.8, lambda x, z, y: env.part(
            "env", "Block", "cube", [x, 0.6, z], [1.2, 1.2, 1.2], CONCRETE, "concrete",
            euler=[0, y, 0], collider=box_collider(), blocker=True))
    elif theme == "ruins":
        env.part("env", "Rooftop", "cube", [0, h / 2, 0], [6, h, 6], [0.6, 0.58, 0.55, 1],
                 "concrete", tiling=[2, 2])
        env.part("env", "Parapet", "cube", [0, h + 0.45, 2.6], [6, 0.9, 0.25],
                 [0.66, 0.64, 0.6, 1], "concrete")
        env.scatter(9, 20, 90, 4.0, lambda x, z, y: env.building(
            x, z, y, env.rnd.uniform(6, 12), env.rnd.uniform(4, 9), env.rnd.uniform(5, 9),
            [0.62, 0.6, 0.56, 1]))
        env.scatter(10, 12, 60, 1.5, lambda x, z, y: env.wall(
            x, z, y, env.rnd.uniform(2, 5), env.rnd.uniform(0.8, 2.4)))
        env.scatter(8, 12, 60, 0.8, lambda x, z, y: env.rock(x, z, y, 0.6, CONCRETE))
    elif theme == "docks":
        env.container(0, 0, 0)  # the player stands on it
        env.part("env", "Water", "plane", [-90, 0.03, 60], [10, 1, 20], [0.18, 0.36, 0.5, 1],
                 tiling=[10, 20])
        env.part("env", "Quay edge", "cube", [-40, 0.3, 60], [0.8, 0.6, 200], CONCRETE,
                 "concrete", tiling=[1, 60])
        env.scatter(14, 14, 95, 3.0, lambda x, z, y: env.container(x, z, y))
        # Stacks along the quay and behind the targets.
        for i in range(8):
            for side in (-1, 1):
                x, z = polar(yaw0 + side * (58 + i * 3), 30 + i * 10)
                env.container(x, z, yaw0, 0)
                if i % 2:
                    env.container(x, z, yaw0, 1)
        for i in range(7):
            x, z = polar(yaw0 - 30 + i * 10, 100)
            env.container(x, z, yaw0 + 90, 0)
            env.container(x, z, yaw0 + 90, 1)
        for x, z in [polar(yaw0 - 45, 110), polar(yaw0 + 40, 115)]:
            g = env.group("Crane", pos=[x, 0, z], yaw=yaw0, radius=13)
            for sx in (-1, 1):
                env.part(g, "Leg", "cube", [sx * 4, 9, 0], [0.8, 18, 0.8], [0.85, 0.6, 0.15, 1])
            env.part(g, "Beam", "cube", [0, 18, -6], [9, 1.2, 26], [0.85, 0.6, 0.15, 1])
        env.scatter(8, 12, 50, 0.8, lambda x, z, y: env.crate(x, z, y, 1.0))
        env.scatter(6, 10, 40, 0.4, lambda x, z, y: env.part(
            "env", "Bollard", "cylinder", [x, 0.4, z], [0.4, 0.4, 0.4], STEEL,
            collider=cyl_collider(), blocker=True), spread=(yaw0 - 80, yaw0 - 40))
    elif theme == "snow":
        env.scatter(30, 14, 100, 2.2, lambda x, z, y: env.pine(x, z, y, True))
        env.scatter(10, 12, 70, 1.2, lambda x, z, y: env.rock(x, z, y, 1.0,
                                                              [0.78, 0.8, 0.84, 1]))
        env.building(-36, 58, 30, 6, 3.2, 5, [0.45, 0.3, 0.2, 1], [0.9, 0.92, 0.96, 1])
    elif theme == "base":
        env.tower(0, 0, 0, h, roof=False)  # the player stands on it
        env.scatter(6, 40, 110, 5.0, lambda x, z, y: env.building(
            x, z, y, 10, 3, 6, [0.42, 0.45, 0.35, 1], [0.3, 0.32, 0.28, 1]))
        env.scatter(3, 30, 100, 1.6, lambda x, z, y: env.tower(x, z, y, 5))
        env.scatter(10, 14, 80, 1.6, lambda x, z, y: env.sandbags(x, z, y, 3.0))
        env.scatter(12, 14, 80, 0.6, lambda x, z, y: env.barrel(x, z, y))
        env.scatter(4, 20, 80, 2.0, lambda x, z, y: env.part(
            "env", "Camo net", "cube", [x, 2.2, z], [5, 0.1, 5], [0.6, 0.62, 0.5, 1], "camo",
            euler=[0, y, 0]))
        env.fence(-25, 40, 80, 30)
    elif theme == "mountain":
        env.part("env", "Ridge", "cube", [0, h / 2, 0], [8, h, 6], [0.5, 0.48, 0.44, 1],
                 "concrete", tiling=[2, 1])
        for i in range(7):
            yaw = yaw0 - 75 + i * 25 + env.rnd.uniform(-6, 6)
            x, z = polar(yaw, env.rnd.uniform(190, 240))
            w, ph = env.rnd.uniform(100, 160), env.rnd.uniform(80, 120)
            env.part("env", "Peak", "sphere", [x, 0, z], [w, ph, w * 0.8],
                     [0.52, 0.5, 0.48, 1], "concrete", euler=[0, yaw, 0])
            env.part("env", "Snow cap", "sphere", [x, ph * 0.36, z], [w * 0.6, ph * 0.3, w * 0.5],
                     [0.92, 0.94, 0.97, 1], euler=[0, yaw, 0])
        env.scatter(18, 14, 95, 2.0, lambda x, z, y: env.pine(x, z, y, False))
        env.scatter(16, 12, 90, 1.4, lambda x, z, y: env.rock(x, z, y, 1.4))
    elif theme == "city":
        env.part("env", "Rooftop", "cube", [0, h / 2, 0], [8, h, 8], [0.5, 0.5, 0.52, 1],
                 "concrete", tiling=[2, 2])
        env.part("env", "Parapet", "cube", [0, h + 0.45, 3.6], [8, 0.9, 0.3], [0.58, 0.57, 0.55, 1],
                 "concrete")
        # Two rows of tall blocks frame the street the targets stand in.
        for side in (-1, 1):
            for i in range(7):
                x, z = polar(yaw0 + side * env.rnd.uniform(58, 75), 30 + i * 22)
                if not env.clear_of_lanes(x, z, 9):
                    continue
                env.building(x, z, yaw0 + side * 90, env.rnd.uniform(10, 16),
                             env.rnd.uniform(10, 26), env.rnd.uniform(8, 12),
                             env.rnd.choice([[0.55, 0.52, 0.5, 1], [0.45, 0.47, 0.52, 1],
                                             [0.62, 0.55, 0.46, 1]]), [0.25, 0.25, 0.27, 1])
        for i in range(6):
            x, z = polar(yaw0 - 40 + i * 16, 175 + env.rnd.uniform(0, 20))
            env.building(x, z, yaw0 + 180, 18, env.rnd.uniform(25, 45), 14,
                         [0.4, 0.42, 0.48, 1])
        env.scatter(10, 14, 110, 2.2, lambda x, z, y: env.car(x, z, y))
        env.scatter(12, 12, 120, 0.4, lambda x, z, y: env.lamp(x, z, y))
        env.scatter(6, 14, 80, 1.0, lambda x, z, y: env.barrel(x, z, y))
    elif theme == "canyon":
        env.part("env", "Ledge", "cube", [0, h / 2, 0], [7, h, 6], [0.7, 0.42, 0.3, 1],
                 "concrete", tiling=[2, 1])
        for side in (-1, 1):
            for i in range(6):
                x, z = polar(yaw0 + side * env.rnd.uniform(60, 78), 25 + i * 28)
                ch = env.rnd.uniform(14, 30)
                env.part("env", "Canyon wall", "cube", [x, ch / 2, z],
                         [env.rnd.uniform(14, 22), ch, env.rnd.uniform(20, 30)],
                         [0.72, 0.4, 0.28, 1], "concrete",
                         euler=[0, yaw0 + env.rnd.uniform(-10, 10), 0],
                         tiling=[4, 3], collider=box_collider(), blocker=True)
        for i in range(5):
            x, z = polar(yaw0 - 45 + i * 22, 200 + env.rnd.uniform(0, 30))
            mh = env.rnd.uniform(30, 55)
            env.part("env", "Mesa", "cube", [x, mh / 2, z], [env.rnd.uniform(40, 70), mh, 40],
                     [0.76, 0.46, 0.32, 1], "concrete", euler=[0, yaw0, 0], tiling=[6, 3])
        env.scatter(14, 12, 100, 0.8, lambda x, z, y: env.cactus(x, z, y))
        env.scatter(12, 12, 90, 1.4, lambda x, z, y: env.rock(x, z, y, 1.3, [0.7, 0.45, 0.32, 1]))
    elif theme == "glacier":
        env.part("env", "Ice shelf", "cube", [0, h / 2, 0], [7, h, 6], [0.82, 0.9, 0.97, 1],
                 "concrete", tiling=[2, 1])
        for i in range(8):
            yaw = yaw0 - 80 + i * 23 + env.rnd.uniform(-5, 5)
            x, z = polar(yaw, env.rnd.uniform(180, 230))
            w, ph = env.rnd.uniform(80, 140), env.rnd.uniform(60, 100)
            env.part("env", "Ice peak", "sphere", [x, 0, z], [w, ph, w * 0.8],
                     [0.8, 0.87, 0.95, 1], "concrete", euler=[0, yaw, 0])
        env.scatter(16, 14, 100, 1.6, lambda x, z, y: env.ice_block(x, z, y))
        env.scatter(8, 20, 90, 1.0, lambda x, z, y: env.rock(x, z, y, 1.1, [0.4, 0.42, 0.46, 1]))
        env.building(-44, 70, 20, 6, 3, 5, [0.55, 0.2, 0.15, 1], [0.85, 0.9, 0.95, 1])


def soldier_spots(env, level, layout, count):
    """Ground points ahead of the player, clear of the lines of sight to the targets and
    apart from one another."""
    rnd = random.Random(2000 + level)
    near = min(t[3] for t in layout["targets"])
    spots = []
    tries = 0
    while len(spots) < count:
        # Where the targets crowd the view, the search reaches farther out.
        tries += 1
        assert tries < 20000, (level, "no room for the soldiers")
        reach = 22 + tries // 100
        yaw = layout["yaw"] + rnd.uniform(-38, 38)
        x, z = polar(yaw, rnd.uniform(near + 6, near + reach))
        if env.in_plain_sight(x, z) and all(math.hypot(x - a, z - b) > 5 for a, b in spots):
            spots.append((x, z))
    return spots


# ---- Enemy fire and launcher weapons -------------------------------------------------------
# Levels with armed jeeps (yaw offset from the start yaw, distance), whose mounted weapons open
# fire once the player is within 160 m, and levels where the player carries the launcher
# weapons (the rig rides with the view; its controls join the HUD).
MOUNTED_WEAPONS = {3: [(-35, 62)]}
MOUNTED_WEAPONS.update({level: curve.mounted_weapons(level)
                        for level in range(11, curve.LAST_LEVEL + 1)
                        if curve.mounted_weapons(level)})
LAUNCHER_LEVELS = {6}


def jeep_fire_rate():
    """Seconds between bullets of a burst, as the hand-written jeep template sets them."""
    with open(os.path.join(OUT, "enemy_vehicle.json")) as f:
        for n in json.load(f)["nodes"]:
            for c in n.get("components", []):
                if c["type"] == "enemy_weapon_controller":
                    return c["fields"]["fire_rate"]
    raise AssertionError("enemy_vehicle.json has no mounted weapon")


ROCKET_INTERVAL = 3.0
# Shots land on player_pos + (0..3, 0..3, 0): the player's body (0.6 m wide, 2.2 m tall)
# takes i = 0 and j = 0..2, three draws in sixteen.
BODY_HIT_SHARE = 3 / 16


def mounted_damage(level, seconds, jeeps):
    """Damage the level's mounted weapons are expected to deal in `seconds` of play: bursts
    and rockets in equal shares, at most one hit per invulnerable window."""
    bullet = min(5, max(2, level // 2))
    window = min(1.2, max(0.3, 1.2 - 0.05 * level))
    burst_hits = jeeps * BODY_HIT_SHARE / jeep_fire_rate()
    rocket_hits = jeeps * BODY_HIT_SHARE / ROCKET_INTERVAL
    blast = jeeps * 0.25 * 7 / ROCKET_INTERVAL  # one impact in four hurts, wherever it lands
    per_second = 0.5 * min(burst_hits, 1 / window) * bullet + 0.5 * (min(rocket_hits, 1 / window) * 10 + blast)
    return per_second * seconds


def combat_block(env, level):
    for k, (yaw, dist) in enumerate(MOUNTED_WEAPONS.get(level, [])):
        world_yaw = env.layout["yaw"] + yaw
        x, z = polar(world_yaw, dist)
        env.add({"id": "jeep%d" % (k + 1), "parent": "env", "template": "enemy_vehicle",
                 "name": "Armed jeep %d" % (k + 1), "position": r3([x, 0, z]),
                 "euler": r3([0, world_yaw + 180, 0])})
    if level in LAUNCHER_LEVELS:
        env.add({"id": "launchers", "parent": "env", "template": "launcher_weapons",
                 "name": "Launcher weapons"})
        env.add({"id": "launcher_ui", "parent": "env", "template": "launcher_controls",
                 "name": "Launcher controls"})


def check_combat(level, layout):
    jeeps = len(MOUNTED_WEAPONS.get(level, []))
    if jeeps:
        expected = mounted_damage(level, layout["time"], jeeps)
        assert expected < 100, (level, "mounted weapons kill the player within the level's time")


def build_level(level, layout):
    env = Env(level, layout)
    theme = THEMES[layout["theme"]]
    yaw0 = layout["yaw"]
    h = layout["h"]

    # Lines of sight, so scatter keeps them open.
    for kind, _, yaw, dist, _, _ in layout["targets"]:
        half = math.degrees(math.atan2(0.9 if kind != "bottle" else 0.6, dist))
        env.lanes.append((yaw0 + yaw, dist, half))

    troops = SOLDIERS[level]
    spots = soldier_spots(env, level, layout, max(3, len(troops["placed"])))
    soldier_ids = ["spot%d" % i for i in range(len(spots))]
    env.add(node("env", "Level %d" % level, tag="env", comps=[
        {"type": "array_start_pos", "fields": {
            "require_score": layout["req"], "total_bullets": layout["bullets"],
            "total_time": layout["time"], "more_than_rings": layout["rings"],
            "more_than_value": layout["ring_value"], "save_bullets": layout["save"],
            "star_time": layout["star"], "number_of_rounds": 3, "is_wind": layout["wind"],
            "player_start_pos": "start",
            "rot_x_limits": [yaw0 + YAW_HALF_RANGE, yaw0 - YAW_HALF_RANGE, yaw0],
            "AI_rot_values_x": [yaw0 + YAW_HALF_RANGE, yaw0 - YAW_HALF_RANGE, yaw0],
            "AI_rot_values_y": [12, -12, 0],
            "array_enemy_pos": soldier_ids, "level_elements": troops["placed"],
            "should_not_fog": theme.get("clear", False)}}]))
    env.add(node("start", "Player start", "env", pos=[0, h, 0]))
    env.add(node("ground", "Ground", "env", scale=[60, 1, 60], comps=[
        mesh("plane", theme["tint"], theme["ground"], [90, 90]),
        box_collider([10, 0.02, 10], [0, -0.01, 0])]))
    # Where soldiers stand and waves come in, in spawn order; kept in sight of the player.
    for i, (sid, (x, z)) in enumerate(zip(soldier_ids, spots)):
        env.add(node(sid, "Soldier spot %d" % (i + 1), "env", pos=[x, 0, z]))
        env.lanes.append((math.degrees(math.atan2(x, z)), math.hypot(x, z), 2.5))
    env.add(node("spawner", "Enemy spawner", "env", comps=[{"type": "enemy_spawner", "fields": {
        "soldier": SOLDIER_TEMPLATES[0], "min_enemies": troops["min_alive"],
        "max_waves": troops["waves"], "max_of_wave": troops["wave_max"]}}]))

    boards = bottles = 0
    for kind, points, yaw, dist, stand_kind, covered in layout["targets"]:
        world_yaw = yaw0 + yaw
        x, z = polar(world_yaw, dist)
        if kind == "bottle":
            bottles += 1
            top = stand(env, stand_kind, x, z, world_yaw)
            env.add({"id": "bottle%d" % bottles, "parent": "env", "template": "target_bottle",
                     "name": "Bottle %d (%d)" % (bottles, points), "position": r3([x, top, z]),
                     "euler": r3([0, world_yaw, 0]),
                     "fields": {"target_controller": {"score_made": points}}})
        else:
            boards += 1
            tmpl = "target_board_gold" if kind == "gold" else "target_board"
            env.add({"id": "board%d" % boards, "parent": "env", "template": tmpl,
                     "name": "Board %d (%d)" % (boards, points), "position": r3([x, 0, z]),
                     "euler": r3([0, world_yaw, 0]),
                     "fields": {"target_controller": {"score_made": points}}})
            if covered:
                cx, cz = polar(world_yaw, dist - 2.5)
                if layout["theme"] in ("desert", "base", "quarry"):
                    env.sandbags(cx, cz, world_yaw, 2.4, 1.25)
                else:
                    env.wall(cx, cz, world_yaw, 2.4, 1.35)

    env.guard_lanes = True
    theme_scenery(env, layout["theme"])
    env.hills(theme["hills"])
    combat_block(env, level)
    return offset_layout(env.nodes)


# Nodes that stay on the environment's root: the launcher rig rides with the view wherever the
# layout sits.
ROOT_CHILDREN = {"launchers", "launcher_ui"}


def offset_layout(nodes):
    """Hangs everything of the level but the root under one node at LAYOUT_OFFSET, so the
    level is laid out around the player while the player stands away from the origin."""
    root, rest = nodes[0], nodes[1:]
    moved = [dict(n, parent="layout") if n.get("parent") == "env" and n["id"] not in ROOT_CHILDREN
             else n for n in rest]
    return [root, node("layout", "Layout", "env", pos=LAYOUT_OFFSET)] + moved


def most_soldiers(troops):
    """Every soldier the level can bring: those placed and the largest possible waves."""
    return len(troops["placed"]) + troops["waves"] * (troops["wave_max"] - 1)


def check(level, layout):
    """Each level must be winnable on paper with the bullets it gives and its four ticks
    reachable by best play, with a bullet spent on every soldier it can bring; every target
    must lie inside the aiming limits."""
    points = [t[1] for t in layout["targets"]]
    assert sum(points) >= layout["req"] + 5, (level, "targets fall short of the required score")
    troops = SOLDIERS[level]
    assert all(0 <= t < len(SOLDIER_TEMPLATES) for t in troops["placed"]), (level, "soldier kind")
    assert troops["wave_max"] > 3 or troops["waves"] == 0, (level, "a wave needs wave_max above 3")
    won, shots = curve.play_on_paper(points, layout["req"], layout["bullets"],
                                     most_soldiers(troops))
    assert won, (level, "not winnable with its bullets")
    high = sum(1 for p in shots if p >= layout["ring_value"])
    assert high >= layout["rings"], (level, "not enough high-ring shots for the star")
    bonus = sum(curve.bonus_of(p) for p in shots)
    assert bonus >= layout["save"], (level, "not enough bonus for the star")
    assert 0 < layout["star"] < layout["time"], level
    for kind, _, yaw, dist, _, _ in layout["targets"]:
        assert abs(yaw) < YAW_HALF_RANGE - 4, (level, "target outside the yaw limits")
        height = 0.9 if kind == "bottle" else FACE_Y
        assert abs(curve.pitch_to(layout["h"], dist, height)) < PITCH_LIMIT - 2, (
            level, "target outside the pitch limits")
    start = [LAYOUT_OFFSET[0], LAYOUT_OFFSET[1] + layout["h"], LAYOUT_OFFSET[2]]
    assert any(abs(c) > 1 for c in start), (level, "the player would stand at the origin")


def main():
    os.makedirs(OUT, exist_ok=True)
    written = []
    for gold in (False, True):
        written.append(write(*board_template(gold)))
    written.append(write(*bottle_template()))
    for fx in effects():
        written.append(write(*fx))
    for tmpl in soldiers.templates():
        written.append(write(*tmpl))
    written.append(write(*level_look()))
    for level, layout in sorted(LEVELS.items()):
        check(level, layout)
        check_combat(level, layout)
        comment = ("Level %d (%s): %d points with %d bullets in %d s; boards and bottles from "
                   "%d to %d m%s; up to %d soldiers." % (level, layout["theme"], layout["req"], layout["bullets"],
                                       layout["time"], min(t[3] for t in layout["targets"]),
                                       max(t[3] for t in layout["targets"]),
                                       ", windy" if layout["wind"] else "",
                                       most_soldiers(SOLDIERS[level])))
        written.append(write("env_level_%d" % level, comment, build_level(level, layout)))
    for p in written:
        print(os.path.relpath(p))
    return 0


if __name__ == "__main__":
    sys.exit(main())
