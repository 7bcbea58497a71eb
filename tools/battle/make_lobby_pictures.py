#!/usr/bin/env python3
"""Writes the battle lobby's pictures into content/pictures: one flag per continent
(flags/flag.<Continent>.png; the lobby shows the text after the first ".") and the avatars
the invented opponents are drawn from (avatars/avatar_<n>.png). Plain Python, no libraries.
Run after editing:
    python3 tools/battle/make_lobby_pictures.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "pictures")


def write_png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# Continent: three stripes (top to bottom) and an emblem colour.
FLAGS = {
    "Africa": ((0, 122, 61), (252, 209, 22), (206, 17, 38), (0, 0, 0)),
    "Asia": ((200, 16, 46), (255, 255, 255), (200, 16, 46), (255, 205, 0)),
    "Europe": ((0, 51, 153), (0, 51, 153), (0, 51, 153), (255, 204, 0)),
    "North America": ((178, 34, 52), (255, 255, 255), (60, 59, 110), (255, 255, 255)),
    "Oceania": ((0, 36, 125), (0, 155, 72), (0, 36, 125), (255, 255, 255)),
    "South America": ((0, 156, 59), (255, 223, 0), (0, 39, 118), (255, 255, 255)),
}


def flag(stripes):
    w, h = 96, 64
    def pixel(x, y):
        band = stripes[min(2, y * 3 // h)]
        dx, dy = x - w * 0.3, y - h / 2
        if dx * dx + dy * dy < 12 * 12:
            return (*stripes[3], 255)
        edge = 1 if x in (0, w - 1) or y in (0, h - 1) else 0
        return (*(c // 2 for c in band), 255) if edge else (*band, 255)
    return w, h, pixel


# Avatar: skin, helmet and background colours.
AVATARS = [((224, 172, 105), (85, 107, 47), (52, 73, 94)), ((141, 85, 36), (110, 90, 60), (44, 62, 80)),
           ((255, 219, 172), (60, 60, 70), (120, 40, 40)), ((198, 134, 66), (90, 110, 80), (30, 90, 90)),
           ((241, 194, 125), (40, 50, 40), (80, 60, 110)), ((92, 56, 30), (120, 120, 110), (90, 80, 30))]


def avatar(colours):
    skin, helmet, back = colours
    n = 64
    def pixel(x, y):
        cx, cy = x - n / 2, y - n / 2
        r = math.hypot(cx, cy)
        if r > n / 2 - 1:
            return (0, 0, 0, 0)
        head = math.hypot(cx, (y - 30) * 1.1)
        if y < 30 and head < 17:
            return (*helmet, 255)  # helmet dome
        if head < 15:
            if 26 <= y <= 30 and abs(abs(cx) - 6) < 2.5:
                return (20, 20, 20, 255)  # eyes
            return (*skin, 255)
        if y > 44 and abs(cx) < 20:
            return (*helmet, 255)  # shoulders
        return (*back, 255)
    return n, n, pixel


def main():
    for name, stripes in FLAGS.items():
        write_png(os.path.join(OUT, "flags", "flag." + name + ".png"), *flag(stripes))
    for k, colours in enumerate(AVATARS, 1):
        write_png(os.path.join(OUT, "avatars", "avatar_%d.png" % k), *avatar(colours))
    print("wrote", len(FLAGS), "flags and", len(AVATARS), "avatars under", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
