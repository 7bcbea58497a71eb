#!/usr/bin/env python3
"""Reads every #include "..." of engine/, platform/, game/ and app/ against the layer table
(tools/ci/layers.txt) and fails on an include the table has no arrow for.

Usage: tools/ci/check_layers.py [ROOT]   (default: the repository holding this script)
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKED = ("engine", "platform", "game", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_table(path):
    folders, arrows, source_arrows = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "layer" and len(words) >= 3:
                for folder in words[2:]:
                    folders[folder.rstrip("/")] = words[1]
            elif len(words) >= 3 and words[1] == "->":
                targets = words[2:]
                table = arrows
                if targets[-1] == "(sources)":
                    targets, table = targets[:-1], source_arrows
                table.setdefault(words[0], set()).update(targets)
            else:
                sys.exit(f"{path}:{number}: cannot read '{raw.rstrip()}'")
    return folders, arrows, source_arrows


def layer_of(path, folders):
    best = None
    for folder, layer in folders.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def main():
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(HERE))
    folders, arrows, source_arrows = read_table(os.path.join(HERE, "layers.txt"))
    layers = set(folders.values())
    for table in (arrows, source_arrows):
        for name, targets in table.items():
            for unknown in ({name} | targets) - layers:
                sys.exit(f"layers.txt: no layer named '{unknown}'")
    faults = []
    files = 0
    for top in CHECKED:
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                source_layer = layer_of(path, folders)
                if source_layer is None:
                    faults.append(f"{path}: in no layer of layers.txt")
                    continue
                files += 1
                allowed = {source_layer} | arrows.get(source_layer, set())
                if name.endswith(".cpp"):
                    allowed |= source_arrows.get(source_layer, set())
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = match.group(1)
                    if not target.startswith(CHECKED):
                        continue
                    target_layer = layer_of(target, folders)
                    line = text.count("\n", 0, match.start()) + 1
                    if target_layer is None:
                        faults.append(f"{path}:{line}: includes {target}, in no layer")
                    elif target_layer not in allowed:
                        faults.append(f"{path}:{line}: {source_layer} may not include "
                                      f"{target_layer} ({target})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} include(s) against tools/ci/layers.txt")
        return 1
    print(f"layers: {files} files keep to tools/ci/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
