#!/usr/bin/env python3
"""Prints the description (the text levelgen.py reads) of a level file, in either of its forms,
so a change made in the level editor can be carried back into tools/levels/descriptions/.

The light/dark chequer of the tile layer is written as "." where it matches the default
pattern. Comments and "fill"/"guide" lines of the old description are not in the level file:
copy them over by hand (levelgen.py then keeps the filled colours as written, since a printed
description has no "_" cells).
Usage: tools/levels/describe_level.py FILE > tools/levels/descriptions/NAME.txt
"""
import sys

import board_sim
import check_levels
import levelgen

TILE_CODE = {0: "x", 1: "^"}
LETTER = {word: letter for letter, word in levelgen.COLOUR_LETTERS.items()}
SUFFIX = {name: code for code, name in levelgen.SUFFIXES.items() if code}


def item_code(t):
    if t == 0:
        return "."
    name = board_sim.NAME_OF_ITEM[t]
    if name in ("random_item", "rainbow", "marshmallow"):
        return {"random_item": "?", "rainbow": "*", "marshmallow": "M"}[name]
    if name.startswith("generic_"):
        return ("G" if "gingerbread" in name else "R") + "?"
    for word, letter in LETTER.items():
        if name == word:
            return letter
        if name.startswith(word + "_"):
            rest = name[len(word):]
            if rest in SUFFIX:
                return letter + SUFFIX[rest]
            return ("G" if rest == "_gingerbread" else "R") + letter
    kind, number = name.rsplit("_", 1)
    return ("C" if kind == "chocolate" else "K") + number


def describe(level):
    w, h = level["width"], level["height"]
    out = ["size %d %d" % (w, h)]
    for key in levelgen.REQUIRED + [k for k in levelgen.TEXT_KEYS + levelgen.NUMBER_KEYS if k not in levelgen.REQUIRED]:
        if key in level["properties"]:
            out.append(("%s %s" % (key, level["properties"][key])).rstrip())

    def grid(title, code_of, layer):
        rows = [[code_of(o, layer[o]) for o in range(i * w, (i + 1) * w)] for i in range(h)]
        if title in ("waffles", "cages") and all(c == "." for row in rows for c in row):
            return
        out.append(title)
        out.extend("  ".join("%-2s" % c for c in row).rstrip() for row in rows)

    def tile(o, t):
        i, j = divmod(o, w)
        if t in TILE_CODE:
            return TILE_CODE[t]
        return "." if t == (2 if (i + j) % 2 == 0 else 3) else ("L" if t == 2 else "D")

    grid("tiles", tile, level["tile_layer"])
    grid("waffles", lambda o, t: str(t) if t else ".", level["waffle_layer"])
    grid("items", lambda o, t: item_code(t), level["item_layer"])
    grid("cages", lambda o, t: "c" if t else ".", level["cage_layer"])
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    for path in sys.argv[1:]:
        sys.stdout.write(describe(check_levels.read_level(path)))
