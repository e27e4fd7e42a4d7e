#!/usr/bin/env python3
"""Prints the description (the text levelgen.py reads) of a level file, in either of its forms,
so a change made in the level editor can be carried back into tools/levels/descriptions/. The
file is read by the game (`plumvale sim --dump level`), so the description says what the game
makes of it.

The light/dark chequer of the tile layer is written as "." where it matches the default
pattern. Comments and "fill"/"guide" lines of the old description are not in the level file:
copy them over by hand (levelgen.py then keeps the filled colours as written, since a printed
description has no "_" cells).
Usage: tools/levels/describe_level.py FILE > tools/levels/descriptions/NAME.txt
"""
import sys

import game
import levelgen
import tiles

TILE_CODE = {0: "x", 1: "^"}
LETTER = {word: letter for letter, word in levelgen.COLOUR_LETTERS.items()}
SUFFIX = {name: code for code, name in levelgen.SUFFIXES.items() if code}


def item_code(t):
    if t == 0:
        return "."
    name = tiles.NAME_OF_ITEM[t]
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


def flags_and_weights(colours, weights):
    """The "cookies" and "cookies_weight" texts of colours 1 to 6 used with these weights."""
    flags = ["1" if c in colours else "0" for c in range(1, 7)]
    weight = ["0"] * 6
    for c, w in zip(colours, weights):
        weight[c - 1] = str(w)
    return ",".join(flags), ",".join(weight)


def numbers(values):
    return ",".join(str(v) for v in values)


def properties(level):
    """The description's property lines of a level as the game read it."""
    out = []
    cookies, weights = flags_and_weights(level["usingColors"], level["cookieWeight"])
    out += ["cookies " + cookies, "cookies_weight " + weights, "moves %d" % level["moves"]]
    for k in range(1, 5):
        kind, amount, colour = (level["target%d%s" % (k, f)] for f in ("Type", "Amount", "Color"))
        text = "" if kind == 0 and amount == 0 else "%d,%d" % (kind, amount)
        if colour and kind in (2, 5):
            text += ",%d" % colour
        out.append(("target_%d %s" % (k, text)).rstrip())
    for k in (1, 2, 3):
        out.append("score_%d_star %d" % (k, level["score%dStar" % k]))
    out += ["cake %d" % level["cake"], "target_text " + level["targetText"]]
    if level["usingGingerbreads"]:
        flags, weights = flags_and_weights([t - 28 for t in level["usingGingerbreads"]], level["gingerbreadWeight"])
        out += ["gingerbread " + flags, "gingerbread_weight " + weights]
    if level["maxGingerbread"] or level["usingGingerbreads"]:
        out.append("gingerbread_max_on_board %d" % level["maxGingerbread"])
    for key, field in (("gingerbread_generate_marker", "gingerbreadMarkers"),
                       ("collectible_collect_marker", "collectibleCollectColumnMarkers"),
                       ("collectible_collect_node_marker", "collectibleCollectNodeMarkers"),
                       ("collectible_generate_marker", "collectibleGenerateMarkers")):
        if level[field]:
            out.append("%s %s" % (key, numbers(level[field])))
    for key, field in (("collectible_max_on_board", "collectibleMaxOnBoard"),
                       ("marshmallow_more_than_target", "marshmallowMoreThanTarget")):
        if level[field]:
            out.append("%s %d" % (key, level[field]))
    return out


def describe(level):
    w, h = level["column"], level["row"]
    out = ["size %d %d" % (w, h)] + properties(level)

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

    grid("tiles", tile, level["tileLayerData"])
    grid("waffles", lambda o, t: str(t) if t else ".", level["waffleLayerData"])
    grid("items", lambda o, t: item_code(t), level["itemLayerData"])
    grid("cages", lambda o, t: "c" if t else ".", level["cageLayerData"])
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    for path in sys.argv[1:]:
        sys.stdout.write(describe(game.level_of_file(path)))
