#!/usr/bin/env python3
"""Draws the difficulty curve of the 150 levels and how the autoplay bot did on each.

    python3 tools/levels/autoplay.py --json /tmp/levels.json
    python3 tools/levels/plot_curve.py /tmp/levels.json tools/levels/curve.png

The curve comes from the generator's own tables (required score, bullets, time, target
distances, soldiers); the results from a run of the bot (score reached, bullets and time left,
goals ticked). Needs python3-matplotlib.
"""

import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1]) as f:
        run = json.load(f)
    results = {r["level"]: r for r in run["results"]}
    levels = sorted(make_levels.LEVELS)
    table = make_levels.LEVELS

    fig, axes = plt.subplots(3, 1, figsize=(13, 11), sharex=True)
    ax = axes[0]
    ax.set_title("Difficulty curve: goals of each level")
    ax.plot(levels, [table[lv]["req"] for lv in levels], label="required score")
    ax.plot(levels, [table[lv]["time"] for lv in levels], label="time limit (s)")
    ax.plot(levels, [table[lv]["star"] for lv in levels], label="time to keep for the star (s)")
    ax.plot(levels, [max(t[3] for t in table[lv]["targets"]) for lv in levels],
            label="farthest target (m)")
    ax.legend(loc="upper left", fontsize=8)

    ax = axes[1]
    ax.set_title("Bullets, targets and soldiers")
    ax.plot(levels, [table[lv]["bullets"] for lv in levels], label="bullets given")
    ax.plot(levels, [len(table[lv]["targets"]) for lv in levels], label="targets")
    ax.plot(levels, [make_levels.most_soldiers(make_levels.SOLDIERS[lv]) for lv in levels],
            label="most soldiers (placed and waves)")
    jeeps = [lv for lv in levels if make_levels.MOUNTED_WEAPONS.get(lv)]
    ax.plot(jeeps, [5] * len(jeeps), "v", label="armed jeep")
    ax.legend(loc="upper left", fontsize=8)

    ax = axes[2]
    ax.set_title("Autoplay bot, seed %s: %d of %d won in %.1f s" % (
        run.get("seed"), sum(1 for r in results.values() if r["won"]), len(results),
        run.get("wall_seconds", 0)))
    played = [lv for lv in levels if lv in results]
    ax.bar(played, [len(results[lv]["ticks"]) if results[lv]["won"] else 0 for lv in played],
           color=["tab:green" if results[lv]["won"] else "tab:red" for lv in played],
           label="goals ticked (0 when lost)")
    ax2 = ax.twinx()
    ax2.plot(played, [results[lv]["time"] for lv in played], color="tab:blue",
             label="time left (s)")
    ax2.plot(played, [results[lv]["bullets"] for lv in played], color="tab:orange",
             label="bullets left")
    ax.set_ylim(0, 5)
    ax.set_xlabel("level")
    for m in (50.5, 100.5):
        for a in axes:
            a.axvline(m, color="grey", linestyle=":")
    ax.legend(loc="upper left", fontsize=8)
    ax2.legend(loc="upper right", fontsize=8)
    fig.tight_layout()
    fig.savefig(argv[2], dpi=80)
    print(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
