#!/usr/bin/env python3
"""Writes plain 64 x 64 stand-in pictures assets/Levels/tiles/<name>.png for every tile of
tileset.json, so the level editor can open the maps before the real tile pictures exist.

Each picture is a flat square in a hue picked from the name, with a darker frame; colour words
get their colour. Existing files are left alone unless --force is given, so the drawn pictures
(tools/art/render_tiles.sh) are never overwritten by accident.
Usage: tools/levels/make_placeholder_tiles.py [--force]
"""
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

HUES = {
    "blue": (90, 170, 240), "green": (110, 210, 150), "orange": (250, 175, 90),
    "purple": (170, 110, 190), "red": (225, 70, 90), "yellow": (245, 220, 90),
}


def png_bytes(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def colour_of(name):
    for word, rgb in HUES.items():
        if name.startswith(word):
            return rgb
    h = zlib.crc32(name.encode())
    return (80 + h % 150, 80 + (h >> 8) % 150, 80 + (h >> 16) % 150)


def picture(name, size):
    fill = colour_of(name)
    frame = tuple(c // 2 for c in fill)

    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if name == "none_tile":  # a hole: hatched, so it reads as "nothing here"
            return (60, 60, 60, 255) if (x + y) % 8 < 2 else (0, 0, 0, 0)
        if name == "pass_through_tile":  # dashed outline only
            return (200, 200, 200, 255) if edge < 3 and (x + y) % 10 < 5 else (0, 0, 0, 0)
        return (*frame, 255) if edge < 4 else (*fill, 255)

    return png_bytes(size, size, pixel)


def main():
    force = "--force" in sys.argv[1:]
    with open(os.path.join(HERE, "tileset.json")) as f:
        tileset = json.load(f)
    folder = os.path.join(ROOT, tileset["image_folder"])
    os.makedirs(folder, exist_ok=True)
    written = 0
    for name in tileset["tiles"]:
        path = os.path.join(folder, name + ".png")
        if os.path.exists(path) and not force:
            continue
        with open(path, "wb") as f:
            f.write(picture(name, tileset["tilewidth"]))
        written += 1
    print(f"{written} placeholder pictures written to {os.path.relpath(folder, ROOT)}")


if __name__ == "__main__":
    main()
