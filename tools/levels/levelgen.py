#!/usr/bin/env python3
"""Writes the level files assets/Levels/<name>.json from the level descriptions in
tools/levels/descriptions/<name>.txt (the classic levels C1..C5 go to assets/Levels/Classic/).

A description is a short text: "key value" lines for the level's properties and text grids for
its four layers (the format is explained in tools/levels/README.md). The output is a map the
level editor opens as it is, with the shared tileset of tileset.json embedded.

Cells written "_" in a tutorial level's item grid are filled here with fixed colours: the first
seed whose board has no line at the start and plays every guided swap as its "guide" lines say
(the game itself plays them, tutorial.py) is kept, so regenerating always gives the same files.
Usage: tools/levels/levelgen.py [name ...]   (all descriptions when no name is given)
"""
import json
import os
import random
import sys
import tempfile

import tiles
import tutorial

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DESCRIPTIONS = os.path.join(HERE, "descriptions")

COLOUR_LETTERS = {"b": "blue", "g": "green", "o": "orange", "p": "purple", "r": "red", "y": "yellow"}
SUFFIXES = {"": "", "|": "_column_breaker", "-": "_row_breaker", "@": "_bomb_breaker", "x": "_x_breaker"}
TILE_CODES = {"L": "light_tile", "D": "dark_tile", "x": "none_tile", "^": "pass_through_tile"}
WAFFLE_CODES = {".": None, "1": "waffle_1", "2": "waffle_2", "3": "waffle_3"}
CAGE_CODES = {".": None, "c": "cage_1"}
FILLER = "_"

# Properties a description may set, with the form they are written in.
NUMBER_KEYS = ["moves", "score_1_star", "score_2_star", "score_3_star", "cake", "gingerbread_max_on_board",
               "collectible_max_on_board", "marshmallow_more_than_target"]
TEXT_KEYS = ["cookies", "cookies_weight", "target_1", "target_2", "target_3", "target_4", "target_text",
             "gingerbread", "gingerbread_weight", "gingerbread_generate_marker", "collectible_collect_marker",
             "collectible_collect_node_marker", "collectible_generate_marker"]
REQUIRED = ["cookies", "cookies_weight", "moves", "target_1", "target_2", "target_3", "target_4",
            "score_1_star", "score_2_star", "score_3_star", "cake", "target_text"]


def load_tileset():
    with open(os.path.join(HERE, "tileset.json")) as f:
        return json.load(f)


def item_name(code):
    """Tile name of an item-grid code, or None for an empty cell."""
    if code == ".":
        return None
    if code == "?":
        return "random_item"
    if code == "*":
        return "rainbow"
    if code == "M":
        return "marshmallow"
    if code[0] in COLOUR_LETTERS and code[1:] in SUFFIXES:
        return COLOUR_LETTERS[code[0]] + SUFFIXES[code[1:]]
    kind, rest = code[0], code[1:]
    if kind in "GR" and rest in ("?",) + tuple(COLOUR_LETTERS):
        generic = "generic_gingerbread" if kind == "G" else "generic_rock_candy"
        if rest == "?":
            return generic
        return COLOUR_LETTERS[rest] + ("_gingerbread" if kind == "G" else "_rock_candy")
    if kind == "C" and rest.isdigit() and 1 <= int(rest) <= 6:
        return "chocolate_" + rest
    if kind == "K" and rest.isdigit() and 1 <= int(rest) <= 20:
        return "collectible_" + rest
    raise ValueError("unknown item code %r" % code)


class Description:
    def __init__(self, path):
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.properties = {}
        self.grids = {}
        self.guides = []  # (step, order, direction, expected)
        self.fill = []
        grid = None
        with open(path) as f:
            for number, raw in enumerate(f, start=1):
                line = raw.rstrip("\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                word, _, rest = line.strip().partition(" ")
                try:
                    if word in ("tiles", "waffles", "items", "cages") and not rest:
                        grid = self.grids.setdefault(word, [])
                    elif word in NUMBER_KEYS or word in TEXT_KEYS:
                        grid = None
                        self.properties[word] = rest.strip()
                    elif word == "size":
                        grid = None
                        self.width, self.height = (int(v) for v in rest.split())
                    elif word == "fill":
                        grid = None
                        self.fill = [int(v) for v in rest.split(",")]
                    elif word == "guide":
                        grid = None
                        step, order, direction, *expected = rest.split()
                        self.guides.append((int(step), int(order), direction, " ".join(expected)))
                    elif grid is not None:
                        grid.append(line.split())
                    else:
                        raise ValueError("unknown line")
                except ValueError as error:
                    raise SystemExit("%s:%d: %s" % (path, number, error))
        missing = [k for k in REQUIRED if k not in self.properties]
        if missing:
            raise SystemExit("%s: missing %s" % (path, ", ".join(missing)))
        for layer, rows in self.grids.items():
            if len(rows) != self.height or any(len(r) != self.width for r in rows):
                raise SystemExit("%s: the %s grid is not %d x %d" % (path, layer, self.width, self.height))
        if "tiles" not in self.grids or "items" not in self.grids:
            raise SystemExit("%s: tiles and items grids are required" % path)

    @property
    def output(self):
        folder = os.path.join(ROOT, "assets", "Levels")
        if self.name.startswith("C"):
            folder = os.path.join(folder, "Classic")
        return os.path.join(folder, self.name + ".json")

    def weights(self):
        flags = self.properties["cookies"].split(",")
        weights = self.properties["cookies_weight"].split(",")
        return [(p + 1, int(weights[p])) for p in range(min(6, len(flags))) if flags[p].strip() == "1"
                and int(weights[p]) > 0]

    def cells(self, layer):
        return [code for row in self.grids.get(layer, [["."] * self.width] * self.height) for code in row]

    def tile_names(self):
        names = []
        for o, code in enumerate(self.cells("tiles")):
            i, j = divmod(o, self.width)
            names.append(TILE_CODES[code] if code in TILE_CODES else ("light_tile" if (i + j) % 2 == 0 else "dark_tile"))
        return names


def fill_tutorial(desc, tileset):
    """Chooses the colours of the filler cells; returns the item tile names."""
    codes = desc.cells("items")
    if FILLER not in codes:
        return [item_name(c) for c in codes]
    if not desc.fill:
        raise SystemExit("%s: filler cells need a 'fill' line" % desc.name)
    if not desc.name.isdigit() or int(desc.name) not in tutorial.GATE:
        raise SystemExit("%s: filler cells are for the tutorial levels %s" % (desc.name, sorted(tutorial.GATE)))
    w, h = desc.width, desc.height
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        candidate = os.path.join(folder, desc.name + ".json")
        for seed in range(1, 401):
            rng = random.Random(seed * 7919 + sum(map(ord, desc.name)))
            names = [None if c == FILLER else item_name(c) for c in codes]
            for o, c in enumerate(codes):
                if c != FILLER:
                    continue
                i, j = divmod(o, w)
                choices = desc.fill[:]
                rng.shuffle(choices)
                names[o] = next((tiles.COLOURS[colour - 1] for colour in choices
                                 if not _completes_line(names, w, h, i, j, tiles.COLOURS[colour - 1])),
                                tiles.COLOURS[choices[0] - 1])
            write_map(candidate, build_map(desc, tileset, names), w)
            level = int(desc.name)
            problems = tutorial.check(candidate, level, desc.guides, runs=20) or \
                tutorial.check(candidate, level, desc.guides)
            if not problems:
                return names
    raise SystemExit("%s: no filler colours satisfy the guided swaps; last problems: %s" % (desc.name, problems))


def _completes_line(names, w, h, i, j, colour):
    """Whether a piece of the colour (a colour word) at (i, j) would stand in a line of three of
    plain pieces: the generator keeps the fixed pieces from lining up by themselves."""
    def same(r, c):
        return 0 <= r < h and 0 <= c < w and names[r * w + c] == colour
    for di, dj in ((0, 1), (1, 0)):
        run = 1
        r, c = i - di, j - dj
        while same(r, c):
            run, r, c = run + 1, r - di, c - dj
        r, c = i + di, j + dj
        while same(r, c):
            run, r, c = run + 1, r + di, c + dj
        if run >= 3:
            return True
    return False


def build_map(desc, tileset, items=None):
    """The level map; items: the item tile names per cell, or those of the description (its
    filler cells chosen by fill_tutorial)."""
    names = tileset["tiles"]
    gid = {name: k + 1 for k, name in enumerate(names)}  # firstgid is 1
    prefix = "../tiles/" if desc.name.startswith("C") else "tiles/"
    w, h = desc.width, desc.height
    layers_data = {
        "tile_layer": [gid[n] for n in desc.tile_names()],
        "waffle_layer": [gid[WAFFLE_CODES[c]] if WAFFLE_CODES[c] else 0 for c in desc.cells("waffles")],
        "item_layer": [gid[n] if n else 0 for n in (items if items is not None else fill_tutorial(desc, tileset))],
        "cage_layer": [gid[CAGE_CODES[c]] if CAGE_CODES[c] else 0 for c in desc.cells("cages")],
    }
    layers = [{"data": data, "height": h, "id": k + 1, "name": name, "opacity": 1, "type": "tilelayer",
               "visible": True, "width": w, "x": 0, "y": 0} for k, (name, data) in enumerate(layers_data.items())]
    properties, types = {}, {}
    for key in REQUIRED + [k for k in TEXT_KEYS + NUMBER_KEYS if k not in REQUIRED]:
        if key in desc.properties:
            value = desc.properties[key]
            if key in NUMBER_KEYS:
                properties[key], types[key] = int(value), "int"
            else:
                properties[key], types[key] = value, "string"
    tiles = {str(k): {"image": prefix + name + ".png", "imageheight": tileset["tileheight"],
                      "imagewidth": tileset["tilewidth"]} for k, name in enumerate(names)}
    return {
        "compressionlevel": -1,
        "height": h,
        "infinite": False,
        "layers": layers,
        "nextlayerid": len(layers) + 1,
        "nextobjectid": 1,
        "orientation": "orthogonal",
        "properties": properties,
        "propertytypes": types,
        "renderorder": "right-down",
        "tiledversion": "1.8.2",
        "tileheight": tileset["tileheight"],
        "tilesets": [{
            "columns": 0, "firstgid": 1,
            "grid": {"height": tileset["tileheight"], "orientation": "orthogonal", "width": tileset["tilewidth"]},
            "margin": 0, "name": tileset["name"], "spacing": 0, "tilecount": len(names),
            "tileheight": tileset["tileheight"], "tiles": tiles, "tilewidth": tileset["tilewidth"],
        }],
        "tilewidth": tileset["tilewidth"],
        "type": "map",
        "version": "1.8",
        "width": w,
    }


def write_map(path, doc, width):
    """JSON with one board row per line in each layer, so a diff of a level reads like its grid."""
    doc = json.loads(json.dumps(doc))
    grids = []
    for k, layer in enumerate(doc["layers"]):
        data = layer["data"]
        rows = [", ".join("%2d" % v for v in data[r:r + width]) for r in range(0, len(data), width)]
        grids.append("[\n" + ",\n".join("    " + row for row in rows) + "\n   ]")
        layer["data"] = "@grid%d@" % k
    tiles = doc["tilesets"][0]["tiles"]
    lines = ['    "%s": %s' % (key, json.dumps(value)) for key, value in tiles.items()]
    doc["tilesets"][0]["tiles"] = "@tiles@"
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    for k, grid in enumerate(grids):
        text = text.replace('"@grid%d@"' % k, grid)
    text = text.replace('"@tiles@"', "{\n" + ",\n".join(lines) + "\n   }")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text + "\n")


def main(names):
    tileset = load_tileset()
    paths = sorted(os.listdir(DESCRIPTIONS)) if not names else [n + ".txt" for n in names]
    for file_name in paths:
        if not file_name.endswith(".txt"):
            continue
        desc = Description(os.path.join(DESCRIPTIONS, file_name))
        doc = build_map(desc, tileset)
        write_map(desc.output, doc, desc.width)
        print("wrote", os.path.relpath(desc.output, ROOT))


if __name__ == "__main__":
    main(sys.argv[1:])
