#!/usr/bin/env python3
"""Writes content/templates/env_battle_<n>.json, the battle's environments, from the table below.

A battle turn is one shot: the environment gives one bullet, a score of 1 to reach (any hit ends
the turn) and a short clock that is also the bot's countdown. Targets stand in a fan in front
of the player within the bot's yaw limits, so the bot always has a board centre to aim at.
Run after editing:
    python3 tools/battle/make_battle_envs.py
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "templates")

# name, ground colour and texture, scenery colour, hill colour, boards (yaw, distance, score),
# bottles (yaw, distance, score)
BATTLES = [
    ("Shooting range", [0.62, 0.74, 0.5, 1.0], "ground_grass", [0.42, 0.3, 0.2, 1.0],
     [0.42, 0.55, 0.36, 1.0],
     [(-16, 28, 9), (0, 34, 10), (15, 30, 8), (-6, 44, 11)], [(-9, 22, 6), (8, 21, 7)]),
    ("Desert yard", [0.84, 0.74, 0.56, 1.0], "concrete", [0.72, 0.64, 0.46, 1.0],
     [0.78, 0.66, 0.48, 1.0],
     [(-12, 32, 9), (5, 38, 10), (18, 28, 8), (-20, 42, 11)], [(0, 24, 7), (-14, 20, 5)]),
    ("Snow field", [0.92, 0.94, 0.97, 1.0], "concrete", [0.55, 0.57, 0.6, 1.0],
     [0.86, 0.9, 0.95, 1.0],
     [(-18, 30, 8), (-4, 36, 10), (10, 31, 9), (20, 46, 11)], [(4, 23, 6), (-10, 25, 7)]),
]

YAW_LIMIT = 28     # degrees either side, for the player and the bot
PITCH_LIMIT = 12
TURN_SECONDS = 14  # the bot fires with 5 to 7 s left


def at(yaw, distance):
    r = math.radians(yaw)
    return [round(math.sin(r) * distance, 3), 0.0, round(math.cos(r) * distance, 3)]


def mesh(node_id, name, position, scale, shape, colour, tag=None, euler=None, collider=True,
         texture=None):
    fields = {"mesh": shape, "color": colour}
    if texture:
        fields["texture"] = texture
    components = [{"type": "MeshRenderer", "fields": fields}]
    if collider:
        components.append({"type": {"cube": "BoxCollider", "sphere": "SphereCollider",
                                    "cylinder": "CylinderCollider"}[shape]})
    node = {"id": node_id, "parent": "env", "name": name}
    if tag:
        node["tag"] = tag
    node["position"] = position
    if euler:
        node["euler"] = euler
    node["scale"] = scale
    node["components"] = components
    return node


def environment(index, look):
    name, ground, ground_tex, scenery, hill, boards, bottles = look
    rng = random.Random(index)
    nodes = [{"id": "env", "name": "Battle " + str(index) + " (" + name.lower() + ")", "tag": "env",
              "components": [{"type": "array_start_pos", "fields": {
                  "require_score": 1, "total_bullets": 1, "total_time": TURN_SECONDS,
                  "more_than_rings": 1, "more_than_value": 9, "save_bullets": 0, "star_time": 0,
                  "number_of_rounds": 3, "is_wind": False, "player_start_pos": "start",
                  "rot_x_limits": [YAW_LIMIT, -YAW_LIMIT, 0],
                  "AI_rot_values_x": [YAW_LIMIT, -YAW_LIMIT, 0],
                  "AI_rot_values_y": [PITCH_LIMIT, -PITCH_LIMIT, 0],
                  "array_enemy_pos": [], "level_elements": [0, 0], "should_not_fog": False}}]},
             {"id": "start", "parent": "env", "name": "Player start", "position": [0.0, 0.0, 0.0]},
             {"id": "ground", "parent": "env", "name": "Ground", "scale": [60.0, 1.0, 60.0],
              "components": [{"type": "MeshRenderer", "fields": {
                  "mesh": "plane", "color": ground, "texture": ground_tex, "tiling": [90, 90]}},
                  {"type": "BoxCollider", "fields": {"size": [10.0, 0.02, 10.0],
                                                     "center": [0.0, -0.01, 0.0]}}]}]
    for k, (yaw, distance, score) in enumerate(boards, 1):
        nodes.append({"id": "board%d" % k, "parent": "env",
                      "template": "target_board_gold" if score >= 10 else "target_board",
                      "name": "Board %d (%d)" % (k, score), "position": at(yaw, distance),
                      "euler": [0.0, float(yaw), 0.0],
                      "fields": {"target_controller": {"score_made": score}}})
    for k, (yaw, distance, score) in enumerate(bottles, 1):
        p = at(yaw, distance)
        nodes.append(mesh("stand%d" % k, "Crate", [p[0], 0.5, p[2]], [1.0, 1.0, 1.0], "cube",
                          scenery, tag="blocker", euler=[0.0, float(yaw), 0.0], texture="wood"))
        nodes.append({"id": "bottle%d" % k, "parent": "env", "template": "target_bottle",
                      "name": "Bottle %d (%d)" % (k, score), "position": [p[0], 1.0, p[2]],
                      "euler": [0.0, float(yaw), 0.0],
                      "fields": {"target_controller": {"score_made": score}}})
    # A low wall behind the targets, and cover scattered in front of it.
    for k in range(7):
        yaw = -36 + k * 12
        nodes.append(mesh("wall%d" % k, "Wall", [at(yaw, 58)[0], 1.5, at(yaw, 58)[2]],
                          [12.0, 3.0, 1.0], "cube", scenery, tag="blocker",
                          euler=[0.0, float(yaw), 0.0], texture="concrete"))
    for k in range(8):
        yaw = rng.uniform(-40, 40)
        distance = rng.uniform(12, 50)
        size = round(rng.uniform(0.8, 1.6), 3)
        p = at(yaw, distance)
        if any(abs(yaw - b[0]) < 5 for b in boards + bottles):
            continue  # keep every target in sight
        nodes.append(mesh("rock%d" % k, "Rock", [p[0], round(size * 0.3, 3), p[2]],
                          [size, round(size * 0.6, 3), round(size * 0.8, 3)], "sphere", scenery,
                          tag="blocker", euler=[0.0, round(rng.uniform(0, 360), 3), 0.0]))
    for k in range(12):
        yaw = -110 + k * 20
        distance = rng.uniform(180, 260)
        p = at(yaw, distance)
        height = round(rng.uniform(25, 45), 3)
        nodes.append(mesh("hill%d" % k, "Hill", [p[0], round(-height * 0.25, 3), p[2]],
                          [round(rng.uniform(60, 110), 3), height, round(rng.uniform(45, 75), 3)],
                          "sphere", hill, euler=[0.0, float(yaw), 0.0], collider=False))
    return {"format": 1,
            "comment": "Battle %d (%s), written by tools/battle/make_battle_envs.py: one shot a "
                       "turn, %d s on the clock, four boards and two bottles." %
                       (index, name.lower(), TURN_SECONDS),
            "nodes": nodes}


def main():
    for index, look in enumerate(BATTLES, 1):
        path = os.path.join(OUT, "env_battle_%d.json" % index)
        doc = environment(index, look)
        with open(path, "w", encoding="utf-8") as f:
            f.write('{"format": 1, "comment": ' + json.dumps(doc["comment"]) + ',\n "nodes": [\n')
            f.write(",\n".join("  " + json.dumps(n, ensure_ascii=False) for n in doc["nodes"]))
            f.write("\n]}\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
