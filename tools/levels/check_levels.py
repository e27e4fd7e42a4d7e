#!/usr/bin/env python3
"""Checks level files the way the game reads them, plus the rules a designer must keep.

For every file: the reading rules of the game's level loader (top object, "width", "height",
the first tileset's tiles, the four layers of width x height, known tile ids, the required
properties, numbers that are integers, at least as many weights as colour flags, targets of
two or three integers); the shared tile numbering of tileset.json; that each layer only holds
pictures it knows; that the targets can be reached (a cookie colour the level uses, enough
waffle layers, cages, chocolate layers and rock candy, markers for gingerbread and
collectibles). For levels 1 to 6, the guided swaps of the tutorial (tutorial.py).

Both forms of a file are read: as written by levelgen.py ("tiles" and "properties" objects) and
as saved by the level editor (lists of {"id", "image"} and {"name", "type", "value"}).

Usage:
  tools/levels/check_levels.py                 every level under assets/Levels
  tools/levels/check_levels.py FILE...         the given files
  tools/levels/check_levels.py --same DIR      also: DIR/<name>.json reads to the same level
                                               as the asset of that name (a copy saved by the editor)
Exit status 1 when a problem was found.
"""
import glob
import json
import os
import sys

import board_sim
import tutorial

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "Levels")
LAYERS = ["tile_layer", "waffle_layer", "item_layer", "cage_layer"]
LAYER_NAMES = {
    "tile_layer": {"none_tile": 0, "pass_through_tile": 1, "light_tile": 2, "dark_tile": 3},
    "waffle_layer": {"waffle_1": 1, "waffle_2": 2, "waffle_3": 3},
    "item_layer": board_sim.ITEM_OF_NAME,
    "cage_layer": {"cage_1": 1},
}
REQUIRED = ["cookies", "cookies_weight", "moves", "target_1", "target_2", "target_3", "target_4",
            "score_1_star", "score_2_star", "score_3_star", "cake", "target_text"]
NUMBERS = ["moves", "score_1_star", "score_2_star", "score_3_star", "cake", "gingerbread_max_on_board",
           "collectible_max_on_board", "marshmallow_more_than_target"]
LISTS = ["cookies", "cookies_weight", "gingerbread", "gingerbread_weight", "gingerbread_generate_marker",
         "collectible_collect_marker", "collectible_collect_node_marker", "collectible_generate_marker"]
TEXTS = LISTS + ["target_1", "target_2", "target_3", "target_4", "target_text"]
COOKIE, MARSHMALLOW, WAFFLE, COLLECTIBLE, CAGE, GINGERBREAD, CHOCOLATE, ROCK_CANDY = 2, 3, 4, 5, 9, 11, 12, 13


class LevelError(Exception):
    pass


def integer(value, what):
    """A number as the loader reads it: a JSON integer or a text holding a decimal integer."""
    if isinstance(value, bool):
        raise LevelError("%s is not an integer" % what)
    if isinstance(value, int):
        return value
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, str):
        try:
            return int(value.strip())
        except ValueError:
            pass
    raise LevelError("%s is not an integer: %r" % (what, value))


def int_list(text, what):
    return [integer(v, what) for v in text.split(",") if v.strip() != ""]


def base_name(path):
    return path.rsplit("/", 1)[-1].split(".", 1)[0]


def read_level(path):
    """The level as the game reads it: a dict with width, height, names (id -> base name),
    images (id -> path), the four layers (codes per cell) and the properties (value texts)."""
    with open(path, encoding="utf-8") as f:
        try:
            doc = json.load(f)
        except json.JSONDecodeError as error:
            raise LevelError("not valid JSON: %s" % error)
    if not isinstance(doc, dict):
        raise LevelError("the document is not an object")
    for key in ("width", "height", "tilesets", "layers", "properties"):
        if key not in doc:
            raise LevelError("no %r" % key)
    level = {"width": integer(doc["width"], "width"), "height": integer(doc["height"], "height")}
    w, h = level["width"], level["height"]
    if not doc["tilesets"] or "tiles" not in doc["tilesets"][0]:
        raise LevelError("the first tileset has no tiles")
    tiles = doc["tilesets"][0]["tiles"]
    entries = tiles.items() if isinstance(tiles, dict) else [(t.get("id"), t) for t in tiles]
    names, images = {}, {}
    for key, tile in entries:
        local = integer(key, "tile id")
        if not isinstance(tile.get("image"), str):
            raise LevelError("tile %d has no image text" % local)
        names.setdefault(local, base_name(tile["image"]))
        images.setdefault(local, tile["image"])
    level["names"], level["images"] = names, images
    found = {}
    for layer in doc["layers"]:
        name = layer.get("name")
        if name not in LAYERS:
            continue
        data = layer.get("data")
        if not isinstance(data, list) or len(data) != w * h:
            raise LevelError("%s does not hold %d x %d values" % (name, w, h))
        codes = []
        for k, value in enumerate(data):
            g = integer(value, "%s value" % name)
            if g == 0:
                codes.append(0)
                continue
            if g - 1 not in names:
                raise LevelError("%s cell %d uses tile id %d, which the tileset does not hold" % (name, k, g - 1))
            codes.append(LAYER_NAMES[name].get(names[g - 1], "?" + names[g - 1]))
        found[name] = codes
    for name in LAYERS:
        if name not in found:
            raise LevelError("no layer %r" % name)
    level.update(found)
    props = doc["properties"]
    if isinstance(props, list):
        props = {p["name"]: p.get("value") for p in props}
    if not isinstance(props, dict):
        raise LevelError("properties are neither an object nor a list")
    normal = {}
    for key, value in props.items():
        if key in NUMBERS and not (isinstance(value, str) and value.strip() == "" and key not in REQUIRED):
            normal[key] = str(integer(value, key))
        elif key in TEXTS:
            if not isinstance(value, str):
                raise LevelError("%s is not a text" % key)
            normal[key] = value
        else:
            normal[key] = value if isinstance(value, str) else json.dumps(value)
    for key in REQUIRED:
        if key not in normal:
            raise LevelError("no property %r" % key)
    level["properties"] = normal
    return level


def targets(props):
    out = []
    for k in range(1, 5):
        parts = [p for p in props["target_%d" % k].split(",")]
        if len(parts) < 2:
            out.append((0, 0, 0))
            continue
        values = [integer(p, "target_%d" % k) for p in parts]
        kind = values[0] if 1 <= values[0] <= 13 else 0
        out.append((kind, values[1], values[2] if len(values) == 3 else 0))
    return out


def problems_of(path, level, tileset):
    """Design problems of a level read without error."""
    found = []
    w, h = level["width"], level["height"]
    props = level["properties"]
    expected = {k: name for k, name in enumerate(tileset["tiles"])}
    if level["names"] != expected:
        found.append("the tileset does not have the shared numbering of tools/levels/tileset.json")
    for layer in LAYERS:
        bad = sorted({c for c in level[layer] if isinstance(c, str)})
        if bad:
            found.append("%s holds pictures it does not know: %s" % (layer, ", ".join(b[1:] for b in bad)))
    flags = int_list(props["cookies"], "cookies")
    weights = int_list(props["cookies_weight"], "cookies_weight")
    if len(weights) < len(flags):
        found.append("fewer weights than colour flags")
    colours = [p + 1 for p in range(min(6, len(flags))) if flags[p] == 1 and p < len(weights) and weights[p] > 0]
    if not colours:
        found.append("no colour has flag 1 and a positive weight")
    elif len(colours) < 3:
        found.append("pieces are drawn from %d colours; the game refuses a level of fewer than 3" % len(colours))
    if any(flags[p] == 1 and p < len(weights) and not 0 <= weights[p] <= 1000 for p in range(min(6, len(flags)))):
        found.append("a colour weight outside 0 to 1000, which the game refuses")
    if not (1 <= w <= 32 and 1 <= h <= 32):
        found.append("the board is %d x %d; the game plays boards of at most 32 x 32" % (w, h))
    if props.get("gingerbread", "").strip() and not props.get("gingerbread_weight", "").strip():
        found.append("gingerbread without gingerbread_weight")
    if int_list(props.get("gingerbread", ""), "gingerbread") and \
            len(int_list(props.get("gingerbread_weight", ""), "gingerbread_weight")) < \
            len(int_list(props.get("gingerbread", ""), "gingerbread")):
        found.append("fewer gingerbread weights than flags")
    for key in NUMBERS + LISTS:
        if key in props and key in LISTS:
            int_list(props[key], key)
    stars = [int(props["score_%d_star" % k]) for k in (1, 2, 3)]
    if not 0 < stars[0] < stars[1] < stars[2]:
        found.append("star scores do not rise: %s" % stars)
    if int(props["moves"]) < 1:
        found.append("no moves")
    if not props["target_text"].strip():
        found.append("empty target_text")

    tiles, items = level["tile_layer"], level["item_layer"]
    playable = [t in (2, 3) for t in tiles]
    stored = [items[o] if playable[o] else 0 for o in range(w * h)]
    for o in range(w * h):
        if items[o] and not playable[o]:
            found.append("a piece on cell %d, which cannot hold one" % o)
    slots = targets(props)
    if not any(kind for kind, _, _ in slots):
        found.append("no target")
    for kind, amount, colour in slots:
        if kind == 1 and amount > 0:
            found.append("a score target can never be met")
        if kind and amount < 1:
            found.append("a target of type %d with amount %d" % (kind, amount))
        if kind == COOKIE and colour not in colours:
            found.append("a cookie target of colour %d, which the level does not drop" % colour)
        have = None
        if kind == WAFFLE:
            have = sum(level["waffle_layer"][o] for o in range(w * h) if playable[o])
        elif kind == CAGE:
            have = sum(1 for o in range(w * h) if playable[o] and level["cage_layer"][o] and stored[o])
        elif kind == CHOCOLATE:
            have = sum(t - 34 for t in stored if 35 <= t <= 40)
        elif kind == ROCK_CANDY:
            have = sum(1 for t in stored if 41 <= t <= 47)
        if have is not None and amount > have:
            found.append("target of type %d wants %d, the board holds %d" % (kind, amount, have))
        if kind == GINGERBREAD:
            markers = int_list(props.get("gingerbread_generate_marker", ""), "gingerbread_generate_marker")
            if not markers or any(not (0 <= c < w) or not playable[(h - 1) * w + c] for c in markers):
                found.append("gingerbread needs markers on columns with a playable bottom cell")
            if not int_list(props.get("gingerbread", ""), "gingerbread"):
                found.append("a gingerbread target without gingerbread colours")
            if int(props.get("gingerbread_max_on_board", "0") or 0) < 1:
                found.append("a gingerbread target with gingerbread_max_on_board below 1")
        if kind == COLLECTIBLE:
            columns = int_list(props.get("collectible_collect_marker", ""), "collectible_collect_marker")
            nodes = int_list(props.get("collectible_collect_node_marker", ""), "collectible_collect_node_marker")
            exits = [c for c in columns if 0 <= c < w and playable[(h - 1) * w + c]] + \
                    [n for n in nodes if 0 <= n < w * h and playable[n]]
            if not exits:
                found.append("a collectible target without an exit on a playable cell")
            if not 1 <= colour <= 20:
                found.append("a collectible target needs its number 1 to 20")
            if int(props.get("collectible_max_on_board", "0") or 0) < 1:
                found.append("a collectible target with collectible_max_on_board below 1")

    folder = os.path.dirname(os.path.abspath(path))
    if os.path.commonpath([folder, LEVELS]) == LEVELS:
        for k, image in level["images"].items():
            if not os.path.exists(os.path.join(folder, image)):
                found.append("tile %d's picture %s does not exist" % (k, image))
                break

    name = os.path.splitext(os.path.basename(path))[0]
    if name.isdigit() and int(name) in tutorial.GATE:
        guides = []
        description = os.path.join(HERE, "descriptions", name + ".txt")
        if os.path.exists(description):
            import levelgen
            guides = levelgen.Description(description).guides
        weights_of = [(c, weights[c - 1]) for c in colours]
        for problem in tutorial.check(name, w, h, stored, playable, weights_of, guides):
            found.append("tutorial: " + problem)
        if board_sim.COOKIE_RAMDOM in [stored[o] for step, a, b in tutorial.GATE[int(name)] for o in (a[0], b[0])]:
            found.append("tutorial: a guided cell holds a random piece")
    return found


def same_level(a, b):
    """Differences between two levels as read (layers and properties)."""
    out = []
    for key in ("width", "height") + tuple(LAYERS):
        if a[key] != b[key]:
            out.append("%s differs" % key)
    if {k: n for k, n in a["names"].items()} != b["names"]:
        out.append("the tile names differ")
    pa, pb = a["properties"], b["properties"]
    for key in sorted(set(pa) | set(pb)):
        if pa.get(key) != pb.get(key):
            out.append("property %s: %r against %r" % (key, pa.get(key), pb.get(key)))
    return out


def asset_path(name):
    folder = os.path.join(LEVELS, "Classic") if name.startswith("C") else LEVELS
    return os.path.join(folder, name + ".json")


def main(args):
    with open(os.path.join(HERE, "tileset.json")) as f:
        tileset = json.load(f)
    same = None
    if "--same" in args:
        k = args.index("--same")
        same = args[k + 1]
        args = args[:k] + args[k + 2:]
    paths = args or sorted(glob.glob(os.path.join(LEVELS, "*.json")) + glob.glob(os.path.join(LEVELS, "Classic", "*.json")))
    if same:
        paths = paths + sorted(glob.glob(os.path.join(same, "*.json")))
    failed = 0
    for path in paths:
        shown = os.path.relpath(path, ROOT) if os.path.abspath(path).startswith(ROOT) else path
        try:
            level = read_level(path)
            found = problems_of(path, level, tileset)
            if same and os.path.dirname(os.path.abspath(path)) == os.path.abspath(same):
                name = os.path.splitext(os.path.basename(path))[0]
                found += ["not the same as the asset: " + d for d in same_level(read_level(asset_path(name)), level)]
        except (LevelError, KeyError, TypeError, AttributeError) as error:
            found = ["cannot be read: %s" % error]
        for problem in found:
            print("%s: %s" % (shown, problem))
        failed += bool(found)
    print("%d level files checked, %d with problems" % (len(paths), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
