#!/usr/bin/env python3
"""Checks that every engine, game, platform and app source compiles with clang 14 and libc++
(-fsyntax-only), using the flags of a configured build. Debian ships libc++ 14, so the names
libc++ 13 lacks but 14 has are also refused by a plain search.

Usage: tools/ci/check_libcxx.py BUILD_DIR
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FOLDERS = ("engine", "game", "platform", "app")
# Flags that name outputs or belong to GCC only.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}


def clang_command(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out = ["clang++-14", "-stdlib=libc++", "-fsyntax-only"]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in DROP_WITH_VALUE:
            skip = True
            continue
        if arg in DROP or arg == entry["file"]:
            continue
        out.append(arg)
    out.append(entry["file"])
    return out


# Library parts libc++ 13 does not have (or has only in part).
FORBIDDEN = ("<format>", "std::ranges::", "std::views::", "std::jthread", "std::bit_cast",
             "<source_location>")


def forbidden_uses(files):
    found = []
    for file in files:
        with open(file, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                line = line.split("//", 1)[0]  # a comment may name what the code avoids
                for name in FORBIDDEN:
                    if name in line:
                        found.append("%s:%d: uses %s" % (os.path.relpath(file, ROOT), number, name))
    return found


def check(entry):
    result = subprocess.run(clang_command(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    wanted = [e for e in entries
              if os.path.relpath(e["file"], ROOT).split(os.sep)[0] in FOLDERS]
    if not wanted:
        print("libc++: no engine, game, platform or app sources in " + build)
        return 1
    sources = {e["file"] for e in wanted}
    for folder in FOLDERS:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            sources.update(os.path.join(base, n) for n in names if n.endswith((".h", ".hpp")))
    problems = forbidden_uses(sorted(sources))
    for problem in problems:
        print(problem)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for file, code, err in pool.map(check, wanted):
            if code != 0:
                failed += 1
                print(err, end="")
    print("libc++: %d of %d sources failed" % (failed, len(wanted)))
    return 1 if failed or problems else 0


if __name__ == "__main__":
    sys.exit(main())
