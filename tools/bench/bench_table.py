#!/usr/bin/env python3
"""Prints the speed cases that have a goal, as a table "case | now | goal", from the JSON that
Google Benchmark writes (--benchmark_out=FILE --benchmark_out_format=json).

    build/quelmoria_bench --benchmark_out=build/bench.json --benchmark_out_format=json
    python3 tools/bench/bench_table.py build/bench.json

A case whose benchmarks did not run (filtered out, or skipped with an error) says so in the
"now" column. Under the table, the busy level's frame split when BM_BusyLevel10Split ran.
Standard library only.
"""

import json
import re
import sys

# The busy level's parts, in the order the table and the plot give them: (counter, label).
SPLIT_PARTS = [
    ("physics_us", "physics"),
    ("animation_us", "animation"),
    ("scripts_us", "scripts' updates"),
    ("ui_us", "UI"),
    ("rest_us", "the rest"),
]


def load(path):
    """The runs of the file by name without its "/iterations:N" and "/repeats:N" parts; with repetitions, their
    median."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs, medians = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b
        else:
            runs.setdefault(b.get("run_name", b["name"]), b)
        # Complexity fits ("_BigO") are aggregates without a median: keep them by name.
        if b.get("aggregate_name") == "BigO" or b["name"].endswith("_BigO"):
            runs[b["name"]] = b
    runs.update(medians)
    return {re.sub(r"/(iterations|repeats):\d+", "", name): b for name, b in runs.items()}


def ms(b, key):
    """A time field of a run in milliseconds."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * scale


def ok(b):
    return b is not None and not b.get("error_occurred")


def not_run(*runs):
    for b in runs:
        if b is not None and b.get("error_occurred"):
            return "not run: " + b.get("error_message", "error")
    return "not run"


def mark(met):
    return "met" if met else "short"


def split_of(b):
    """The busy level's frame by part, in µs, with 'rest_us' for all that is not named."""
    parts = {key: b.get(key, 0.0) for key, _ in SPLIT_PARTS if key != "rest_us"}
    parts["rest_us"] = b.get("frame_us", 0.0) - sum(parts.values())
    return parts


def busy_level(runs):
    empty, busy = runs.get("BM_EmptyLevel1"), runs.get("BM_BusyLevel10")
    case = "busy level 10, headless (~20 firing soldiers)"
    goal = "0.35 of level 1"
    if not ok(busy) or "of_level_1" not in busy:
        return [(case, not_run(empty, busy), goal)]
    share = busy["of_level_1"]
    now = "%.0fx real time (%.0f us a frame), %.2f of level 1 (level 1: %.0fx) (%s)" % (
        busy["speed"], 1e6 / 60 / busy["speed"], share, empty["speed"], mark(share >= 0.35))
    if busy.get("playing") == 0:
        now += ", not valid: the level ended during the run"
    return [(case, now, goal)]


def level_frames(runs):
    rows = []
    for level in (1, 4):
        for scope in (0, 1):
            b = runs.get("BM_LevelFrame/level:%d/scope:%d/process_time" % (level, scope))
            case = "level %d frame drawn, 1280x720 software GL%s" % (
                level, ", scope up" if scope else "")
            goal = "< 16.7 ms wall (60 fps), < 33 ms CPU"
            if not ok(b):
                rows.append((case, not_run(b), goal))
                continue
            wall, cpu = ms(b, "real_time"), ms(b, "cpu_time")
            now = "%.1f ms wall, %.1f ms CPU (%s)" % (wall, cpu, mark(wall < 16.7 and cpu < 33))
            rows.append((case, now, goal))
    return rows


def linear_growth(runs):
    """Four times the nodes should take about four times the time."""
    rows = []
    cases = [
        ("create and destroy root nodes, 400k / 100k",
         ["BM_CreateAndDestroyRootNodes/nodes:%d/tagged:%d" % (n, t)
          for t in (0, 1) for n in (100000, 400000)]),
        ("load and unload a scene of root nodes, 400k / 100k",
         ["BM_LoadAndUnloadSceneOfRootNodes/%d" % n for n in (100000, 400000)]),
    ]
    for case, names in cases:
        goal = "about 4x (linear)"
        found = [runs.get(n) for n in names]
        if not all(ok(b) for b in found):
            rows.append((case, not_run(*found), goal))
            continue
        ratios = [ms(found[i + 1], "real_time") / ms(found[i], "real_time")
                  for i in range(0, len(found), 2)]
        now = " / ".join("%.1fx" % r for r in ratios)
        if len(ratios) == 2:
            now += " (untagged / tagged)"
        rows.append((case, now + " (%s)" % mark(all(r < 5 for r in ratios)), goal))
    for name, case in (("BM_ParseSceneText", "read a scene file, 64x the nodes (1k to 64k)"),
                       ("BM_InstantiateScene", "build a scene's nodes, 64x the nodes (1k to 64k)")):
        small, large, fit = (runs.get(name + k) for k in ("/1024", "/65536", "_BigO"))
        goal = "about 64x (in step with the file)"
        if not ok(small) or not ok(large):
            rows.append((case, not_run(small, large), goal))
            continue
        ratio = ms(large, "real_time") / ms(small, "real_time")
        now = "%.0fx" % ratio
        if ok(fit):
            now += ", fits O(%s)" % fit["big_o"]
        rows.append((case, now + " (%s)" % mark(ratio < 80), goal))
    return rows


def pacing(runs):
    rows = []
    for arg, cap in ((-1, 60), (30, 30)):
        b = runs.get("BM_PacedWindowFrames/fps:%d/real_time" % arg)
        case = "paced window, --fps %d%s" % (arg, " (no vsync: 60)" if arg < 0 else "")
        goal = "%d frames/s" % cap
        if not ok(b) or "frames_per_s" not in b:
            rows.append((case, not_run(b), goal))
            continue
        fps = b["frames_per_s"]
        rows.append((case, "%.1f frames/s, %.3f CPU s/s (%s)" % (
            fps, b.get("cpu_s_per_s", 0), mark(abs(fps - cap) <= 0.05 * cap)), goal))
    return rows


def print_table(rows):
    header = ("case", "now", "goal")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(3)]
    line = lambda r: " | ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(header))
    print("-+-".join("-" * w for w in widths))
    for r in rows:
        print(line(r))


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    runs = load(argv[1])
    print()
    print_table(busy_level(runs) + level_frames(runs) + linear_growth(runs) + pacing(runs))
    split = runs.get("BM_BusyLevel10Split")
    if ok(split) and "frame_us" in split:
        parts = split_of(split)
        total = split["frame_us"]
        print("\nbusy level 10 frame (profiled): %.1f us: " % total + ", ".join(
            "%s %.1f us (%.0f%%)" % (label, parts[key], 100 * parts[key] / total)
            for key, label in SPLIT_PARTS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
