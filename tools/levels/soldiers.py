"""Soldier templates for make_levels.py: an articulated figure of primitives (helmet, head,
torso, arms, legs, rifle) with its clips, hit volumes, trigger volume, rigid body, health bar,
muzzle and blood points; a paratrooper variant under a parachute; the blood effect.

The figure faces +z. Clip roles by index of `animations`: 0 idle, 4 death, 5 firing cycle,
6 blown-away death, 7 starting animation (run, or the parachute fall).
"""

OLIVE = [0.33, 0.38, 0.22, 1]
DARK_OLIVE = [0.24, 0.28, 0.16, 1]
SKIN = [0.86, 0.68, 0.52, 1]
BOOT = [0.16, 0.13, 0.1, 1]
GUN_METAL = [0.12, 0.12, 0.13, 1]
CANOPY = [0.72, 0.7, 0.55, 1]

SHOULDER_Y = 1.42
HIP_Y = 0.9
# The enemy bullet the soldiers fire, moved by enemy fire's `enemy_bullet_mover`. Until that
# template exists the level loads with a warning and soldiers fire nothing.
BULLET_TEMPLATE = "enemy_bullet"
ANIMATIONS = ["idle", "", "", "", "death", "fire", "blown_away", "run"]
PARA_ANIMATIONS = ["idle", "", "", "", "death", "fire", "blown_away", "para_fall"]


def _node(nid, name, parent=None, tag=None, pos=None, euler=None, scale=None, comps=None,
          active=None):
    n = {"id": nid}
    if parent:
        n["parent"] = parent
    n["name"] = name
    if tag:
        n["tag"] = tag
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = pos
    if euler is not None:
        n["euler"] = euler
    if scale is not None:
        n["scale"] = scale
    if comps:
        n["components"] = comps
    return n


def _mesh(kind, colour, unlit=False, shadows=True):
    f = {"mesh": kind, "color": colour}
    if unlit:
        f["unlit"] = True
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def _key(t, path, euler=None, position=None):
    k = {"time": t, "path": path}
    if position is not None:
        k["position"] = position
    if euler is not None:
        k["euler"] = euler
    return k


REST = {"Model": ([0, 0, 0], [0, 0, 0]), "Model/Arm L": ([-0.29, SHOULDER_Y, 0], [0, 0, 4]),
        "Model/Arm R": ([0.29, SHOULDER_Y, 0], [-20, 0, -4]),
        "Model/Leg L": ([-0.12, HIP_Y, 0], [0, 0, 0]), "Model/Leg R": ([0.12, HIP_Y, 0], [0, 0, 0]),
        "Model/Torso": ([0, HIP_Y, 0], [0, 0, 0])}


def _pose(t, **eulers):
    """Keys for every limb at time t: the rest pose with the given Euler angles."""
    keys = []
    for path, (pos, rest) in REST.items():
        name = path.split("/")[-1].replace(" ", "_").lower()
        keys.append(_key(t, path, eulers.get(name, rest), pos))
    return keys


def _clips():
    idle = _pose(0) + _pose(1.0, torso=[3, 0, 0]) + _pose(2.0)
    run = (_pose(0, leg_l=[-35, 0, 0], leg_r=[35, 0, 0], arm_l=[35, 0, 4], arm_r=[-50, 0, -4],
                 torso=[10, 0, 0]) +
           _pose(0.3, leg_l=[35, 0, 0], leg_r=[-35, 0, 0], arm_l=[-35, 0, 4], arm_r=[-10, 0, -4],
                 torso=[10, 0, 0]) +
           _pose(0.6, leg_l=[-35, 0, 0], leg_r=[35, 0, 0], arm_l=[35, 0, 4], arm_r=[-50, 0, -4],
                 torso=[10, 0, 0]))
    aim = dict(arm_l=[-80, 25, 0], arm_r=[-88, 0, 0], leg_l=[-8, 0, 0], leg_r=[10, 0, 0])
    recoil = dict(aim, arm_r=[-98, 0, 0], arm_l=[-90, 25, 0], torso=[-5, 0, 0])
    fire = _pose(0, **aim) + _pose(0.08, **recoil) + _pose(0.3, **aim) + _pose(1.4, **aim)
    death = (_pose(0) +
             [_key(0.25, "Model", [-10, 0, 0], [0, -0.05, 0]),
              _key(0.9, "Model", [-88, 0, 0], [0, 0.15, -0.1])] +
             _pose(0.9, arm_l=[-140, 0, 40], arm_r=[-120, 0, -30], leg_l=[-20, 0, 0])[1:])
    blown = ([_key(0, "Model", [0, 0, 0], [0, 0, 0]),
              _key(0.35, "Model", [-120, 0, 15], [0.3, 1.6, -2.0]),
              _key(0.8, "Model", [-250, 0, 30], [0.5, 0.9, -3.6]),
              _key(1.2, "Model", [-270, 0, 30], [0.6, 0.15, -4.2])] +
             _pose(0.35, arm_l=[-170, 0, 60], arm_r=[-170, 0, -60], leg_l=[-40, 0, 0],
                   leg_r=[30, 0, 0])[1:])
    para = (_pose(0, arm_l=[-170, 0, 15], arm_r=[-170, 0, -15], leg_l=[6, 0, 0],
                  leg_r=[-6, 0, 0]) +
            _pose(0.5, arm_l=[-165, 0, 10], arm_r=[-175, 0, -10], leg_l=[-6, 0, 0],
                  leg_r=[6, 0, 0]) +
            _pose(1.0, arm_l=[-170, 0, 15], arm_r=[-170, 0, -15], leg_l=[6, 0, 0],
                  leg_r=[-6, 0, 0]))
    return [
        {"name": "idle", "length": 2.0, "wrap": "Loop", "keys": idle},
        {"name": "run", "length": 0.6, "wrap": "Once", "keys": run},
        {"name": "fire", "length": 1.4, "wrap": "Once", "keys": fire},
        {"name": "death", "length": 0.9, "wrap": "Once", "keys": death},
        {"name": "blown_away", "length": 1.2, "wrap": "Once", "keys": blown},
        {"name": "para_fall", "length": 1.0, "wrap": "Once", "keys": para},
    ]


def _limb(nodes, nid, name, pos, euler, length, width, colour, foot=None):
    nodes.append(_node(nid, name, "model", pos=pos, euler=euler))
    nodes.append(_node(nid + "_mesh", name + " mesh", nid, pos=[0, -length / 2, 0],
                       scale=[width, length / 2, width], comps=[_mesh("capsule", colour)]))
    if foot:
        nodes.append(_node(nid + "_foot", "Boot", nid, pos=[0, -length + 0.03, 0.05],
                           scale=[width * 1.05, 0.1, width * 1.6], comps=[_mesh("cube", foot)]))


def soldier(paratrooper):
    name = "soldier_paratrooper" if paratrooper else "soldier"
    fields = {
        "animations": PARA_ANIMATIONS if paratrooper else ANIMATIONS,
        "anim": "soldier", "bullet": BULLET_TEMPLATE, "bullet_fire_pos": "muzzle",
        "blood": "fx_blood", "blood_ins_pos": "blood_point", "arrow_ptr": "arrow",
        "health_dis_contrl": "health_bar", "is_paratrooper": paratrooper}
    if paratrooper:
        fields["parachute_obj"] = "parachute"
    nodes = [_node("soldier", "Paratrooper" if paratrooper else "Soldier", tag="enemy_soldier",
                   comps=[
                       {"type": "enemy_controller", "fields": fields},
                       {"type": "Animation", "fields": {"clip": "idle", "clips": _clips()}},
                       {"type": "Rigidbody", "fields": {"mass": 70, "isKinematic": True,
                                                        "useGravity": not paratrooper}}])]
    nodes.append(_node("model", "Model", "soldier"))
    nodes.append(_node("torso", "Torso", "model", pos=[0, HIP_Y, 0]))
    nodes.append(_node("chest", "Chest", "torso", pos=[0, 0.3, 0], scale=[0.44, 0.6, 0.24],
                       comps=[_mesh("cube", OLIVE)]))
    nodes.append(_node("belt", "Belt", "torso", pos=[0, 0.03, 0], scale=[0.46, 0.08, 0.26],
                       comps=[_mesh("cube", BOOT)]))
    nodes.append(_node("vest", "Vest", "torso", pos=[0, 0.36, 0.02], scale=[0.46, 0.4, 0.26],
                       comps=[_mesh("cube", DARK_OLIVE)]))
    nodes.append(_node("head", "Head", "torso", pos=[0, 0.76, 0], scale=[0.22, 0.25, 0.22],
                       comps=[_mesh("sphere", SKIN)]))
    nodes.append(_node("helmet", "Helmet", "torso", pos=[0, 0.83, -0.01],
                       scale=[0.27, 0.17, 0.29], comps=[_mesh("sphere", DARK_OLIVE)]))
    _limb(nodes, "arm_l", "Arm L", [-0.29, SHOULDER_Y, 0], [0, 0, 4], 0.62, 0.13, OLIVE)
    _limb(nodes, "arm_r", "Arm R", [0.29, SHOULDER_Y, 0], [-20, 0, -4], 0.62, 0.13, OLIVE)
    nodes.append(_node("rifle", "Rifle", "arm_r", pos=[-0.04, -0.6, 0.12], euler=[90, 0, 0]))
    nodes.append(_node("stock", "Stock", "rifle", pos=[0, 0, -0.12], scale=[0.06, 0.1, 0.3],
                       comps=[_mesh("cube", GUN_METAL)]))
    nodes.append(_node("barrel", "Barrel", "rifle", pos=[0, 0.02, 0.25], scale=[0.04, 0.04, 0.55],
                       comps=[_mesh("cube", GUN_METAL)]))
    nodes.append(_node("magazine", "Magazine", "rifle", pos=[0, -0.08, 0.08],
                       scale=[0.04, 0.14, 0.06], comps=[_mesh("cube", GUN_METAL)]))
    nodes.append(_node("muzzle", "Muzzle", "rifle", pos=[0, 0.02, 0.55]))
    _limb(nodes, "leg_l", "Leg L", [-0.12, HIP_Y, 0], [0, 0, 0], 0.88, 0.17, DARK_OLIVE, BOOT)
    _limb(nodes, "leg_r", "Leg R", [0.12, HIP_Y, 0], [0, 0, 0], 0.88, 0.17, DARK_OLIVE, BOOT)
    nodes.append(_node("blood_point", "Blood point", "soldier", pos=[0, 1.3, 0.15]))
    # Hit volumes: solid shapes of the soldier's one kinematic body, tagged for bullets. They
    # are also its trigger volume: a bullet touching one reaches the soldier's script, and a
    # separate trigger around them would be tested against them on every physics step.
    nodes.append(_node("head_volume", "Head volume", "soldier", tag="Enemy", pos=[0, 1.68, 0],
                       comps=[{"type": "SphereCollider", "fields": {"radius": 0.17}},
                              {"type": "enemy_hit_volume"}]))
    nodes.append(_node("body_volume", "Body volume", "soldier", tag="Enemy", pos=[0, 0.78, 0],
                       comps=[{"type": "BoxCollider", "fields": {"size": [0.55, 1.52, 0.4]}},
                              {"type": "enemy_hit_volume"}]))
    nodes.append(_node("health_bar", "Health bar", "soldier", pos=[0, 2.12, 0],
                       scale=[0.15, 0.15, 0.15],
                       comps=[{"type": "health_bar_controller", "fields": {"fg_object": "bar_fg"}}]))
    nodes.append(_node("bar_back", "Back", "health_bar", scale=[3.2, 0.5, 0.1],
                       comps=[_mesh("cube", [0.1, 0.1, 0.1, 1], unlit=True, shadows=False)]))
    nodes.append(_node("bar_fg", "Bar", "health_bar"))
    nodes.append(_node("bar_fill", "Fill", "bar_fg", scale=[3.0, 0.35, 0.16],
                       comps=[_mesh("cube", [0.85, 0.12, 0.1, 1], unlit=True, shadows=False)]))
    nodes.append(_node("arrow", "Marker", "soldier", pos=[0, 2.55, 0], euler=[180, 0, 0],
                       scale=[0.1, 0.12, 0.1], active=False,
                       comps=[_mesh("capsule", [1, 0.25, 0.15, 1], unlit=True, shadows=False)]))
    if paratrooper:
        nodes.append(_node("parachute", "Parachute", "soldier"))
        nodes.append(_node("canopy", "Canopy", "parachute", pos=[0, 4.6, 0],
                           scale=[4.2, 1.3, 4.2], comps=[_mesh("sphere", CANOPY)]))
        for i, (x, z) in enumerate([(-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5)]):
            nodes.append(_node("line%d" % i, "Line", "parachute", pos=[x * 0.5, 3.0, z * 0.5],
                               euler=[z * 14, 0, -x * 14], scale=[0.02, 1.55, 0.02],
                               comps=[_mesh("cylinder", [0.9, 0.9, 0.85, 1], shadows=False)]))
    comment = ("An enemy soldier%s: figure of primitives facing +z, clips idle, run, fire, "
               "death, blown_away, para_fall; head and body hit volumes tagged \"Enemy\"." %
               (" under a parachute, starting 50 m above its spawn point" if paratrooper else ""))
    return name, comment, nodes


def blood():
    nodes = [_node("fx", "fx_blood", comps=[
        {"type": "DestroyAfter", "fields": {"seconds": 1.2}},
        {"type": "ParticleEmitter", "fields": {
            "burst": 26, "lifetime": 0.5, "lifetimeJitter": 0.3, "speed": 2.2, "speedJitter": 0.5,
            "spread": 70, "direction": [0, 0.3, -1], "gravity": 1, "startSize": 0.09,
            "endSize": 0.05, "sizeJitter": 0.4, "startColor": [0.65, 0.02, 0.02, 1],
            "endColor": [0.4, 0.0, 0.0, 0], "maxParticles": 26}}])]
    return "fx_blood", "A spray of blood where a soldier is hit.", nodes


def templates():
    return [soldier(False), soldier(True), blood()]
