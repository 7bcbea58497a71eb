#!/usr/bin/env python3
"""Plays levels headless the way a person does and reports how each one went.

The bot drives the game binary's automation driver. It looks (reads the positions of the
targets and soldiers, the view's direction, the rifle's readiness, the HUD's counters) and acts
only as a player can: one finger dragged over the screen to aim, within the level's limits and
against the rifle's drift, and the Zoom, Shoot and support-item buttons. It writes no field
and calls no method.

    python3 tools/levels/autoplay.py                 # every level
    python3 tools/levels/autoplay.py --sample        # the first five of each mission, every tenth
    python3 tools/levels/autoplay.py 12 57 140 -j 4  # some levels, four games at once

It prints one line per level (won or lost, score, bullets and time left, the goals ticked),
writes the results as JSON with --json FILE, and exits 1 when a level is lost or logs an
error.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS = 150
PER_MISSION = 50

START = "Canvas/Briefing/Panel/Start"
SHOOT = "Canvas/HUD/Shoot"
ZOOM = "Canvas/HUD/Zoom"
MEDIC = "Canvas/HUD/Medic kit"
SCOPE = "Canvas/Scope"
WON_PANEL = "Canvas/Level won panel"
TICKS = ["score", "bullets", "rings", "time"]

# Where the finger works: the middle of the screen, clear of the buttons in the lower corners
# and of the zoom slider at the bottom. A drag that reaches the edge of this box lifts the
# finger and starts again from the middle, as a thumb does.
SCREEN = (1280, 720)
DRAG_BOX = (380, 160, 900, 540)
MAX_STEP_PX = 70  # how far the finger moves in one frame
PIXELS_PER_FOV_DEGREE = 600  # the touch look's degrees per pixel are the field of view over this
SETTLE_GAIN = 0.5  # share of the error not yet asked for that the finger asks for each frame
HOLD_GAIN = 0.025  # how hard the finger leans against an error that lasts
# The view eases after the finger: about this share of what it still owes stays owed a frame on.
VIEW_CATCH_UP = 0.8
LOOK_LIMIT_MARGIN = 1.5  # degrees kept inside the level's yaw limits and the rig's pitch limits
PITCH_LIMIT = 20  # the rig's pitch limits either way
BULLET_SPEED = 200  # metres a second, the rifle's bullet
CHEST_ABOVE_BODY_CENTRE = 0.3  # the soldier's body volume is centred at its hips
PLAY_CHECK_FRAMES = 10  # how often the aim looks whether the level is still on
MAX_FRAMES = 60 * 60 * 6  # a level that runs longer than this (in frames) counts as lost


class Game:
    """One headless game on the driver, in a data folder of its own."""

    def __init__(self, level, seed, binary):
        self.dir = tempfile.mkdtemp(prefix="quelmoria-autoplay-")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--drive", "--seed", str(seed), "--scene", "1", "--level",
             str(level), "--data-dir", self.dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            bufsize=1)
        self.frame = 0
        self.time_scale = 1.0

    def ask(self, **request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game stopped answering at %s" % request)
        answer = json.loads(line)
        if not answer.get("ok"):
            raise RuntimeError("%s -> %s" % (request, answer.get("error")))
        return answer

    def batch(self, requests):
        """Sends several requests at once and returns their answers in order (an answer that
        is not ok is returned as it is)."""
        self.proc.stdin.write("".join(json.dumps(r) + "\n" for r in requests))
        self.proc.stdin.flush()
        answers = []
        for r in requests:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game stopped answering at %s" % r)
            answers.append(json.loads(line))
        return answers

    def frames(self, n=1):
        answer = self.ask(cmd="frames", n=n)
        self.frame = answer["frame"]
        self.time_scale = answer["timeScale"]
        return answer

    def press(self, path):
        self.ask(cmd="press", path=path)

    def touch(self, phase, x, y):
        self.ask(cmd="touch", phase=phase, x=round(x, 2), y=round(y, 2))

    def node(self, **selector):
        return self.ask(cmd="node", **selector)

    def shown(self, path):
        return self.node(path=path)["activeInHierarchy"]

    def get(self, script, field, **selector):
        return self.ask(cmd="get", script=script, field=field, **selector)["value"]

    def gui(self, field):
        return self.get("InGameGUI", field, tag="ingamegui")

    def find(self, tag):
        return self.ask(cmd="find", tag=tag)["paths"]

    def prefs(self, key):
        return self.ask(cmd="prefs", key=key)["value"]

    def close(self):
        try:
            self.ask(cmd="quit")
        except (RuntimeError, BrokenPipeError, OSError):
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


def wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


def direction_to(eye, at):
    """Yaw and pitch (degrees, pitch up positive) from eye to at."""
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    return math.degrees(math.atan2(dx, dz)), math.degrees(math.atan2(dy, math.hypot(dx, dz)))


def bullet_offset(yaw, pitch, fov, near):
    """Where the rifle's bullet flies beside the line of sight: it leaves from the lower left
    corner of the view, parallel to it. Returns the world offset to aim away by."""
    h = math.tan(math.radians(fov) / 2) * near
    w = h * SCREEN[0] / SCREEN[1]
    y, p = math.radians(yaw), math.radians(pitch)
    right = (math.cos(y), 0.0, -math.sin(y))
    up = (-math.sin(p) * math.sin(y), math.cos(p), -math.sin(p) * math.cos(y))
    return [right[i] * w + up[i] * h for i in range(3)]


class Finger:
    """One finger on the glass: drags move it, and it lifts and lands again when it runs out
    of room."""

    def __init__(self, game):
        self.game = game
        self.down = False
        self.x = self.y = 0.0

    def plan(self, dx, dy):
        """The touch that moves the finger by (dx, dy), or lands it first."""
        if not self.down:
            x, y = (DRAG_BOX[0] + DRAG_BOX[2]) / 2, (DRAG_BOX[1] + DRAG_BOX[3]) / 2
            return {"cmd": "touch", "phase": "began", "x": x, "y": y}
        nx = min(max(self.x + dx, DRAG_BOX[0]), DRAG_BOX[2])
        ny = min(max(self.y + dy, DRAG_BOX[1]), DRAG_BOX[3])
        if (nx, ny) == (self.x, self.y):
            return {"cmd": "touch", "phase": "ended", "x": self.x, "y": self.y}
        return {"cmd": "touch", "phase": "moved", "x": round(nx, 2), "y": round(ny, 2)}

    def done(self, touch):
        self.x, self.y = touch["x"], touch["y"]
        self.down = touch["phase"] != "ended"
        if self.down and (self.x in (DRAG_BOX[0], DRAG_BOX[2]) or
                          self.y in (DRAG_BOX[1], DRAG_BOX[3])):
            self.lift()  # at the edge of its room: the next move starts again from the middle

    def lift(self):
        if self.down:
            self.game.touch("ended", self.x, self.y)
            self.down = False


class Bot:
    def __init__(self, game, level):
        self.game = game
        self.level = level
        self.finger = Finger(game)
        self.shots = 0
        self.eye = [0, 0, 0]
        self.misses = {}  # target path -> shots that did not score
        self.verbose = bool(os.environ.get("AUTOPLAY_VERBOSE"))

    # ---- What the player sees ----------------------------------------------------------
    def view(self):
        """The view's yaw and pitch (pitch up positive) and the eye's position."""
        euler = self.game.get("Transform", "euler", tag="MainCamera")
        eye = self.game.node(tag="MainCamera")["position"]
        return wrap(euler[1]), -wrap(euler[0]), eye

    def field_of_view(self):
        return self.game.get("Camera", "fieldOfView", tag="MainCamera")

    def rifle_ready(self):
        return (self.game.get("Gun", "gunState", tag="gun") == 0
                and self.game.get("Gun", "AmmoIn", tag="gun") > 0)

    def playing(self):
        return self.game.gui("Mode") == 0 and not self.game.gui("is_game_ended")

    def soldiers(self):
        """Live soldiers that can be aimed at: on the ground or low enough in their fall."""
        out = []
        # A fallen soldier keeps its hit volumes until it is taken away, and a bullet stops in
        # the first one: one who stands where another fell waits until the body has gone.
        fallen = []
        for path in self.game.find("dead_soldier"):
            try:
                fallen.append(self.game.node(path=path)["position"])
            except RuntimeError:
                pass
        for path in self.game.find("enemy_soldier"):
            try:
                root = self.game.node(path=path)["position"]
                if any(math.hypot(root[0] - f[0], root[2] - f[2]) < 1.5 for f in fallen):
                    continue
                at = self.soldier_mark(path)
            except RuntimeError:
                continue
            # A paratrooper still in the air drifts down: wait until it lands.
            landed = at[1] - self.eye[1] < 2
            if landed and abs(direction_to(self.eye, at)[1]) < PITCH_LIMIT - LOOK_LIMIT_MARGIN:
                out.append((path, at))
        return out

    def down(self, path):
        try:
            return self.game.node(path=path)["tag"] != "enemy_soldier"
        except RuntimeError:
            return True

    def soldier_mark(self, path):
        body = self.game.node(path=path + "/Body volume")["position"]
        return [body[0], body[1] + CHEST_ABOVE_BODY_CENTRE, body[2]]

    def targets(self):
        out = []
        heads = set(self.game.find("head"))
        for path in self.game.find("shooting_target"):
            points = self.game.get("target_controller", "score_made", path=path)
            board = path + "/Centre" in heads
            at = self.game.node(path=path + "/Centre" if board else path)["position"]
            # A board is aimed a little above its centre, over any low cover; a bottle at
            # its middle.
            out.append((points, path, [at[0], at[1] + (0.15 if board else 0.22), at[2]], board))
        return out

    # ---- What the player does ----------------------------------------------------------
    def limits(self):
        limits = self.game.get("array_start_pos", "rot_x_limits", tag="env")
        return limits[1] + LOOK_LIMIT_MARGIN, limits[0] - LOOK_LIMIT_MARGIN

    def aim_and_fire(self, path, at, radius, soldier=False):
        """Drags the view onto `at` and fires when the crosshair is on it; gives up after a
        while when the mark keeps escaping (it may have moved or gone)."""
        g = self.game
        yaw_lo, yaw_hi = self.limits()
        start = g.frame
        fov = self.field_of_view()
        near = g.get("Camera", "nearClipPlane", tag="MainCamera")
        scale = PIXELS_PER_FOV_DEGREE / fov
        last = None
        # What the finger has asked of the view that the view has not done yet (the view eases
        # after the finger, so the next drag asks only for the rest); how fast the view wanders
        # by itself (the rifle's drift and sway); and the error the finger has not yet made up.
        pending, wander, held = [0.0, 0.0], [0.0, 0.0], [0.0, 0.0]
        yaw, pitch, eye = self.view()
        mark = at
        touch = None
        err = moved = (0.0, 0.0)
        want_yaw = want_pitch = 0.0
        while g.frame - start < 60 * 8:
            if (g.frame - start) % PLAY_CHECK_FRAMES == 0 and not self.playing():
                return False
            if g.time_scale < 0.99:  # a golden bullet is flying: hands off
                self.finger.lift()
                g.frames(1)
                yaw, pitch, eye = self.view()
                last = None
                pending, wander, held = [0.0, 0.0], [0.0, 0.0], [0.0, 0.0]
                continue
            if soldier:
                body = path + "/Body volume"
                offset = bullet_offset(yaw, pitch, fov, near)
                at = [mark[i] + offset[i] for i in range(3)]
            want_yaw, want_pitch = direction_to(eye, at)
            want_yaw = min(max(want_yaw, yaw_lo), yaw_hi)
            want_pitch = min(max(want_pitch, LOOK_LIMIT_MARGIN - PITCH_LIMIT),
                             PITCH_LIMIT - LOOK_LIMIT_MARGIN)
            err = (wrap(want_yaw - yaw), want_pitch - pitch)
            moved = (0.0, 0.0) if last is None else (wrap(yaw - last[0]), pitch - last[1])
            if last is not None:
                wander = [wander[i] * 0.7 + 0.3 * (moved[i] - (1 - VIEW_CATCH_UP) * pending[i])
                          for i in range(2)]
            last = (yaw, pitch)
            pending = [pending[i] * VIEW_CATCH_UP for i in range(2)]
            close = math.hypot(*err) < 1
            held = [held[i] + err[i] if close else 0.0 for i in range(2)]
            tolerance = math.degrees(math.atan2(radius, math.dist(eye, at)))
            # Fire when the crosshair is on the mark now and will still be next frame.
            if (math.hypot(*err) < tolerance
                    and math.hypot(err[0] - moved[0], err[1] - moved[1]) < tolerance
                    and self.rifle_ready()):
                self.finger.lift()
                g.press(SHOOT)
                self.shots += 1
                g.frames(1)
                if self.verbose:
                    self.log("(missed so far %d) shot at %s (%.2f m, off by %.3f of %.3f deg)" % (
                        g.get("Gun", "bullet_missed", tag="gun"), path, math.dist(eye, at),
                        math.hypot(*err), tolerance))
                return True
            ask = [(err[i] - pending[i]) * SETTLE_GAIN - wander[i] + HOLD_GAIN * held[i]
                   for i in range(2)]
            # Screen y grows upward on the glass: the finger moves up to look up.
            dx, dy = ask[0] * scale, ask[1] * scale
            step = math.hypot(dx, dy)
            if step > MAX_STEP_PX:
                dx, dy = dx * MAX_STEP_PX / step, dy * MAX_STEP_PX / step
            touch = self.finger.plan(dx, dy) if step > 0.02 else None
            if touch and touch["phase"] == "moved":
                pending = [pending[0] + dx / scale, pending[1] + dy / scale]
            # One exchange a frame: the finger's move, the frame, and what it shows.
            asks = ([touch] if touch else []) + [
                {"cmd": "frames", "n": 1},
                {"cmd": "get", "tag": "MainCamera", "script": "Transform", "field": "euler"},
                {"cmd": "get", "tag": "MainCamera", "script": "Transform", "field": "position"}]
            if soldier:
                asks.append({"cmd": "get", "path": body, "script": "Transform",
                             "field": "position"})
            answers = g.batch(asks)
            if touch:
                self.finger.done(touch)
            frame = answers[-4 if soldier else -3]
            g.frame, g.time_scale = frame["frame"], frame["timeScale"]
            euler = answers[-3 if soldier else -2]["value"]
            yaw, pitch = wrap(euler[1]), -wrap(euler[0])
            eye = answers[-2 if soldier else -1]["value"]
            if soldier:
                if not answers[-1].get("ok"):
                    return False  # gone
                b = answers[-1]["value"]
                mark = [b[0], b[1] + CHEST_ABOVE_BODY_CENTRE, b[2]]
        self.finger.lift()
        self.log("gave up on %s (off by %.3f, moving %.3f deg a frame; view %.2f %.2f, want "
                 "%.2f %.2f)" % (path, math.hypot(*err), math.hypot(*moved), yaw, pitch,
                                 want_yaw, want_pitch))
        return False

    def log(self, text):
        if self.verbose:
            print("level %d frame %d: %s; score %s, bullets %s" % (
                self.level, self.game.frame, text, self.game.gui("current_score"),
                self.game.gui("bullet_remaining")), file=sys.stderr)

    def wait_ready(self):
        for _ in range(60 * 2):
            if not self.playing() or (self.game.time_scale > 0.99 and self.rifle_ready()):
                return
            self.game.frames(3)

    def want_scope(self, up):
        if self.game.shown(SCOPE) != up:
            self.game.press(ZOOM)
            self.game.frames(1)

    def play(self):
        g = self.game
        g.frames(3)
        g.press(START)
        # The view swings to the level's start yaw before it answers the finger.
        while not g.get("MouseLook", "is_flag_ignore_limit", tag="Player"):
            g.frames(2)
            if g.frame > 600:
                break
        while self.playing() and g.frame < MAX_FRAMES:
            self.wait_ready()
            if not self.playing():
                break
            _, _, eye = self.view()
            self.eye = eye
            soldiers = self.soldiers()
            # Soldiers first (they shoot back), nearest first; then the most valuable target,
            # nearest first among equals.
            if soldiers:
                path, at = min(soldiers, key=lambda s: math.dist(eye, s[1]))
                self.want_scope(math.dist(eye, at) > 25)
                if self.aim_and_fire(path, at, 0.12, soldier=True):
                    # The bullet is on its way: watch it land before choosing again.
                    g.frames(int(math.dist(eye, at) / BULLET_SPEED * 60) + 3)
                    self.log("%s is %s" % (path, "down" if self.down(path) else "still up"))
                continue
            targets = self.targets()
            if not targets:
                g.frames(10)
                continue
            # A target missed twice is left for last: something may stand in the way.
            points, path, at, board = max(targets, key=lambda t: (
                self.misses.get(t[1], 0) < 2, t[0], -math.dist(eye, t[2])))
            before = g.gui("current_score")
            self.want_scope(math.dist(eye, at) > (20 if board else 12))
            if self.aim_and_fire(path, at, 0.3 if board else 0.06):
                # A golden hit scores on arrival: give it its flight before counting a miss.
                for _ in range(60):
                    if g.gui("current_score") != before or not self.playing():
                        break
                    if g.time_scale > 0.99 and path not in self.game.find("shooting_target"):
                        break
                    g.frames(6)
                if g.gui("current_score") == before:
                    self.misses[path] = self.misses.get(path, 0) + 1
        # The end notice comes 1.5 s after the decision; the result panel follows.
        for _ in range(200):
            if g.gui("is_game_ended"):
                break
            g.frames(5)
        return self.result()

    def result(self):
        g = self.game
        won = bool(g.gui("is_game_ended") and g.gui("game_status"))
        score, req = g.gui("current_score"), g.gui("total_score_req")
        bullets = g.gui("bullet_remaining")
        time_left = g.gui("time_remain")
        definition = dict(rings=g.get("array_start_pos", "more_than_rings", tag="env"),
                          save=g.get("array_start_pos", "save_bullets", tag="env"),
                          star=g.get("array_start_pos", "star_time", tag="env"))
        ticks = [won and score >= req,
                 won and g.gui("add_bullets") >= definition["save"],
                 won and g.gui("current_more_than") >= definition["rings"],
                 won and time_left >= definition["star"]]
        key = "stars_value%d" % ((self.level - 1) // PER_MISSION + 1)
        stars = g.prefs(key)
        position = self.level % PER_MISSION or PER_MISSION
        stored = int(stars[position]) if won and len(stars) > position else 0
        damage = g.get("player_damage_controller", "overall_damage", tag="Player")
        errors = [line["text"] for line in g.ask(cmd="log", since=0)["lines"]
                  if line["level"] == "error"]
        return dict(level=self.level, won=won, score=score, required=req, bullets=bullets,
                    overall_damage=round(damage, 1), log_errors=errors[:5],
                    time=round(time_left, 1), ticks=[t for t, on in zip(TICKS, ticks) if on],
                    stars=stored, shots=self.shots, frames=g.frame)


def play_level(level, seed, binary):
    game = Game(level, seed, binary)
    try:
        return Bot(game, level).play()
    except RuntimeError as e:
        return dict(level=level, won=False, error=str(e), ticks=[], score=0, required=0,
                    bullets=0, time=0, stars=0, shots=0, frames=game.frame)
    finally:
        game.close()


def sample():
    """The levels CI plays: the first five of each mission and every tenth."""
    levels = set(range(10, LEVELS + 1, 10))
    for m in range(LEVELS // PER_MISSION):
        levels.update(range(m * PER_MISSION + 1, m * PER_MISSION + 6))
    return sorted(levels)


def line(r):
    if r.get("error"):
        return "level %3d  LOST   error: %s" % (r["level"], r["error"])
    if r.get("log_errors"):
        return "level %3d  %s but logged errors: %s" % (
            r["level"], "won" if r["won"] else "LOST", "; ".join(r["log_errors"]))
    return "level %3d  %-5s  score %3d/%-3d  bullets left %2d  time left %5.1f s  goals: %s" % (
        r["level"], "won" if r["won"] else "LOST", r["score"], r["required"], r["bullets"],
        r["time"], ", ".join(r["ticks"]) or "none")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="*", type=int, help="levels to play (default: all)")
    parser.add_argument("--sample", action="store_true", help="the CI sample of levels")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "quelmoria"))
    parser.add_argument("--json", help="write the results to this file")
    args = parser.parse_args(argv)
    levels = args.levels or (sample() if args.sample else list(range(1, LEVELS + 1)))
    if any(not 1 <= level <= LEVELS for level in levels):
        parser.error("levels run from 1 to %d" % LEVELS)
    started = time.monotonic()
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(play_level, levels, [args.seed] * len(levels),
                                [args.binary] * len(levels)))
    for r in results:
        print(line(r))
    lost = [r["level"] for r in results if not r["won"] or r.get("log_errors")]
    wall = time.monotonic() - started
    print("%d of %d levels won in %.1f s%s" % (len(results) - len(lost), len(results), wall,
                                              "; lost: %s" % lost if lost else ""))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(dict(seed=args.seed, wall_seconds=round(wall, 1), results=results), f,
                      indent=1)
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
