#!/usr/bin/env python3
"""Draws where a frame of the busy level goes (physics, animation, scripts' updates, UI and
the rest) as a stacked bar, with the frame time and the game speed, from the bench's JSON.

    build/quelmoria_bench --benchmark_filter='Level1$|Level10' \\
        --benchmark_out=build/bench.json --benchmark_out_format=json
    /usr/bin/python3 tools/bench/plot_frame_split.py build/bench.json tools/bench/frame_split.png \
        ["taskset -c 0,1"]

The split comes from BM_BusyLevel10Split (frames timed by phase), the speed from
BM_BusyLevel10 and BM_EmptyLevel1 of the same run; the optional last argument says how the
bench ran, under the title. Needs python3-matplotlib.
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_table import SPLIT_PARTS, load, ok, split_of  # noqa: E402

COLOURS = ["#4e79a7", "#f28e2b", "#59a14f", "#b07aa1", "#bab0ac"]


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    runs = load(argv[1])
    split, busy = runs.get("BM_BusyLevel10Split"), runs.get("BM_BusyLevel10")
    if not ok(split) or "frame_us" not in split:
        print("no BM_BusyLevel10Split in %s" % argv[1], file=sys.stderr)
        return 1
    parts = split_of(split)
    total = split["frame_us"]

    fig, ax = plt.subplots(figsize=(9, 3.2), dpi=100)
    left = 0.0
    for (key, label), colour in zip(SPLIT_PARTS, COLOURS):
        width = max(parts[key], 0.0)
        ax.barh(0, width, left=left, color=colour, edgecolor="white",
                label="%s: %.1f µs (%.0f%%)" % (label, parts[key], 100 * parts[key] / total))
        if width > 0.06 * total:
            ax.text(left + width / 2, 0, "%.0f%%" % (100 * width / total), ha="center",
                    va="center", color="white", fontsize=11, weight="bold")
        left += width
    ax.set_xlim(0, total)
    ax.set_yticks([])
    ax.set_xlabel("µs of wall time per frame (profiled)")
    title = "Busy level 10, headless, one frame: %.1f µs profiled" % total
    if ok(busy) and busy.get("speed"):
        title += "; unprofiled %.1f µs, %.0fx real time" % (1e6 / (60 * busy["speed"]),
                                                            busy["speed"])
        if "of_level_1" in busy:
            title += ", %.2f of empty level 1 (goal 0.35)" % busy["of_level_1"]
    if len(argv) == 4:
        title += "\n(%s)" % argv[3]
    ax.set_title(title, fontsize=10)
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.32), ncol=3, fontsize=9, frameon=False)
    fig.text(0.01, 0.01, "physics: physics-step hooks and steps with their contact events; "
             "UI: touch routing and widget scripts; rest: step tasks, delayed calls, late and "
             "end steps, removals", fontsize=7, color="#666666")
    fig.tight_layout()
    fig.savefig(argv[2])
    print("wrote %s" % argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
