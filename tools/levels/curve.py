"""The difficulty curve of levels 11 to 150 for make_levels.py: from a level's number it
derives the goals (required score, bullets, time, the four ticks), the targets (count, values,
distances, cover), the soldiers (placed, paratroopers, waves), the mounted weapons, the theme
and the height the player stands on. Levels 1 to 10 are written by hand in make_levels.py and
the curve carries on from level 10.

Every value is a function of the level number and a random source seeded by it, so the
output is the same on every run.
"""

import math
import random

LEVELS_PER_MISSION = 50
LAST_LEVEL = 150

# Themes by mission, in the order they take turns. Mission 1 is the countryside by day,
# mission 2 the built-up places at dusk, mission 3 the cold heights in the early morning.
MISSION_THEMES = [
    ["farm", "forest", "range", "desert", "quarry"],
    ["ruins", "docks", "city", "base"],
    ["snow", "canyon", "mountain", "glacier"],
]

# Height the player stands on, per theme (on a rooftop, a container, a tower, a ridge...).
THEME_HEIGHT = {"range": 0, "farm": 0, "forest": 0, "desert": 0, "quarry": 0, "ruins": 4,
                "docks": 2.6, "city": 5, "base": 5, "snow": 0, "canyon": 3, "mountain": 3,
                "glacier": 1.5}

# The view may turn this far either side of the start yaw; targets keep a margin inside it.
YAW_HALF_RANGE = 45
TARGET_YAW = 39


def mission_of(level):
    return (level - 1) // LEVELS_PER_MISSION


def progress(level):
    """0 at level 10, 1 at level 150: how far along the curve a generated level is."""
    return (level - 10) / (LAST_LEVEL - 10)


def theme_of(level):
    themes = MISSION_THEMES[mission_of(level)]
    return themes[(level - 1) % len(themes)]


def required_score(level):
    return int(round(80 + 50 * progress(level)))


def distance_band(level):
    """Nearest and farthest target distance in metres."""
    s = progress(level)
    return int(round(50 + 15 * s)), int(round(110 + 40 * s))


def soldiers(level):
    """Soldier-template index of each placed soldier (0 soldier, 1 paratrooper), and the
    spawner's waves."""
    s = progress(level)
    count = 2 + int(s * 2.99)
    paras = 1 + int(s * 1.99) if level % 3 != 1 else int(s * 1.99)
    placed = [1 if i % 2 and paras > i // 2 else 0 for i in range(count)]
    # A level with an armed jeep has no waves: the jeep is its standing threat.
    waves = 0 if mounted_weapons(level) else 1 + int(s * 1.99)
    return dict(placed=placed, waves=waves, wave_max=4, min_alive=1 if s > 0.35 else 0)


def most_soldiers(troops):
    """Every soldier a level can bring: those placed and the largest possible waves."""
    return len(troops["placed"]) + troops["waves"] * (troops["wave_max"] - 1)


JEEP_LEVEL_TIME = 90


def mounted_weapons(level):
    """Armed jeeps (yaw offset from the start yaw, distance): one every seventh level from
    mission 2 on, out on the flank."""
    if mission_of(level) == 0 or level % 7:
        return []
    side = -1 if level % 2 else 1
    return [(side * 34, 70 + (level % 5) * 8)]


def target_values(level, rnd):
    """Points of the targets: golden boards (10, 11), boards (8, 9) and bottles (5 to 8),
    adding up to the required score with room to spare."""
    s = progress(level)
    req = required_score(level)
    golds = 3 + int(s * 3.99)
    values = [rnd.choice([10, 11]) for _ in range(golds)]
    bottles = 2 + int(s * 1.99)
    values += [rnd.randint(5, 8) for _ in range(bottles)]
    while sum(values) < req * 1.2 + 6:
        values.append(rnd.choice([8, 9, 9]))
    return values


def best_shots(values, req):
    """The shots of best play, most valuable first, until the score is reached."""
    shots, score = [], 0
    for p in sorted(values, reverse=True):
        if score >= req:
            break
        shots.append(p)
        score += p
    return shots


def lost_early(req, score, bullets):
    """The level's early loss: what is missing cannot be made with tens from the bullets left."""
    missing = req - score
    return int(missing / 10) >= bullets and math.fmod(missing, 10) >= 1


def play_on_paper(values, req, bullets, soldiers):
    """Best play: the most valuable targets first, with the level's rules after every shot,
    and a bullet for every soldier whenever they come (waves come when they will, so every
    moment is tried). Returns whether it wins and the points of the targets it shot."""
    score, shots = 0, []

    def soldiers_now_lose(score, bullets):
        return any(lost_early(req, score, bullets - k) or bullets - k <= 0
                   for k in range(1, soldiers + 1))

    for p in sorted(values, reverse=True):
        if soldiers_now_lose(score, bullets):
            return False, shots
        bullets -= 1
        score += p
        shots.append(p)
        bullets += bullets_back(p)
        if lost_early(req, score, bullets):
            return False, shots
        if score >= req:
            return True, shots
        if bullets <= 0:
            return False, shots
    return False, shots


def bonus_of(points):
    return 3 if points >= 11 else 2 if points == 10 else 1 if points == 9 else 0


def bullets_back(points):
    return 2 if points >= 11 else 1 if points == 10 else 0


def layout(level):
    """The level's table entry, in the form of make_levels.LEVELS."""
    rnd = random.Random(5000 + level)
    s = progress(level)
    theme = theme_of(level)
    req = required_score(level)
    values = target_values(level, rnd)
    shots = best_shots(values, req)
    troops = soldiers(level)

    # Bullets: the fewest with which best play wins, and a margin for misses that narrows
    # along the curve.
    bullets = 1
    while not play_on_paper(values, req, bullets, most_soldiers(troops))[0]:
        bullets += 1
    bullets += 4 - int(s * 2.99)
    ring_value = 10 if s > 0.5 else 9
    high = sum(1 for p in shots if p >= ring_value)
    rings = max(2, min(high - 1, 3 + int(s * 3)))
    save = max(2, min(sum(bonus_of(p) for p in shots) - 2, 5 + int(s * 6)))
    total_time = int(round(140 + 40 * s))
    if mounted_weapons(level):
        # The jeep's fire wears the player's health down in a little over 90 s.
        total_time = JEEP_LEVEL_TIME
    # Time for a good player: some seconds a shot, a soldier, and the opening swing.
    good_play = 6 * len(shots) + 4 * most_soldiers(troops) + 10
    star = max(15, int(5 * round((total_time - good_play) / 5.0)))

    near, far = distance_band(level)
    count = len(values)
    yaws = [-TARGET_YAW + 2 * TARGET_YAW * (i + 0.5) / count for i in range(count)]
    rnd.shuffle(yaws)
    cover = 0.25 + 0.3 * s
    h = THEME_HEIGHT[theme]
    targets = []
    stands = STANDS[theme]
    for points, yaw in zip(sorted(values, reverse=True), yaws):
        yaw = round(yaw + rnd.uniform(-0.8, 0.8), 1)
        if points >= 10:
            kind, dist = "gold", rnd.uniform(near + 0.5 * (far - near), far)
        elif points >= 8:
            kind, dist = "board", rnd.uniform(near + 0.15 * (far - near),
                                              near + 0.75 * (far - near))
        else:
            kind, dist = "bottle", rnd.uniform(near * 0.5, near * 0.5 + 20)
        dist = int(round(dist))
        if kind == "bottle":
            targets.append((kind, points, yaw, dist, rnd.choice(stands), False))
        else:
            targets.append((kind, points, yaw, dist, None, rnd.random() < cover))
    start_yaw = rnd.choice([-25, -15, -10, 0, 10, 15, 20, 25])
    return dict(theme=theme, req=req, bullets=bullets, time=total_time, rings=rings,
                ring_value=ring_value, save=save, star=star, wind=True, h=h, yaw=start_yaw,
                targets=targets)


STANDS = {
    "range": ["crate", "barrel", "table"], "farm": ["crate", "barrel", "table"],
    "forest": ["log", "stump", "crate"], "desert": ["sandbag", "barrel", "rock"],
    "quarry": ["block", "rock"], "ruins": ["wall", "block"], "docks": ["crate", "barrel"],
    "city": ["barrel", "block", "crate"], "base": ["barrel", "sandbag", "crate"],
    "snow": ["log", "rock", "crate"], "canyon": ["rock", "barrel"], "mountain": ["rock", "crate"],
    "glacier": ["rock", "block"],
}


def pitch_to(h, dist, height):
    """Degrees the view must tilt from a player standing at `h` to something at `height`."""
    return math.degrees(math.atan2(height - (h + 1.6), dist))
