#!/usr/bin/env python3
"""Checks level files: first as the game holds them (`plumvale check-levels`: the loader's
verdict, the map editor's keys, tile ids known to their layers, no line at the start, reachable
targets, and, with --runs K, the bot winning its share), then by the conventions of these tools:
the shared tile numbering of tileset.json, pictures that exist, and for levels 1 to 6 the guided
swaps of the tutorial, which the game plays (tutorial.py).

Both forms of a file are read: as written by levelgen.py ("tiles" and "properties" objects) and
as saved by the level editor (lists of {"id", "image"} and {"name", "type", "value"}).

Usage:
  tools/levels/check_levels.py                 every level under assets/Levels
  tools/levels/check_levels.py FILE...         the given files
  tools/levels/check_levels.py --same DIR      also: DIR/<name>.json reads, in the game, to the same
                                               level as the asset of that name (a copy the editor saved)
  tools/levels/check_levels.py --runs K        the bot plays each level K times too (default 0)
Exit status 1 when a problem was found.
"""
import glob
import json
import os
import sys

import game
import levelgen
import tutorial

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "Levels")


def tile_images(doc):
    """Local tile id -> picture path, in the file's own form."""
    tiles = doc["tilesets"][0]["tiles"]
    entries = tiles.items() if isinstance(tiles, dict) else [(t.get("id"), t) for t in tiles]
    return {int(key): tile["image"] for key, tile in entries}


def base_name(path):
    return path.rsplit("/", 1)[-1].split(".", 1)[0]


def convention_problems(path, tileset):
    """What the tools' conventions say of a file the game reads."""
    found = []
    with open(path, encoding="utf-8") as f:
        images = tile_images(json.load(f))
    if {k: base_name(image) for k, image in images.items()} != dict(enumerate(tileset["tiles"])):
        found.append("the tileset does not have the shared numbering of tools/levels/tileset.json")
    folder = os.path.dirname(os.path.abspath(path))
    if os.path.commonpath([folder, LEVELS]) == LEVELS:
        for k, image in sorted(images.items()):
            if not os.path.exists(os.path.join(folder, image)):
                found.append("tile %d's picture %s does not exist" % (k, image))
                break
    name = os.path.splitext(os.path.basename(path))[0]
    if name.isdigit() and int(name) in tutorial.GATE:
        level = game.level_of_file(path)
        guided = [o for _, a, b in tutorial.GATE[int(name)] for o in (a[0], b[0])]
        if any(level["itemLayerData"][o] == 1 for o in guided):
            found.append("tutorial: a guided cell holds a random piece")
        description = os.path.join(HERE, "descriptions", name + ".txt")
        guides = levelgen.Description(description).guides if os.path.exists(description) else []
        found += ["tutorial: " + p for p in tutorial.check(path, int(name), guides)]
    return found


def same_level(asset, copy):
    """Differences between the levels two files hold, as the game reads them."""
    a, b = game.level_of_file(asset), game.level_of_file(copy)
    return ["%s: %s against %s" % (key, json.dumps(a.get(key)), json.dumps(b.get(key)))
            for key in sorted(set(a) | set(b)) if a.get(key) != b.get(key) and key != "level"]


def asset_path(name):
    folder = os.path.join(LEVELS, "Classic") if name.startswith("C") else LEVELS
    return os.path.join(folder, name + ".json")


def game_problems(paths, runs):
    """`plumvale check-levels`: problems by file."""
    _, out, _ = game.run(["check-levels"] + paths + ["--runs", runs], check=False)
    found = {}
    for line in out.splitlines():
        for path in paths:
            if line.startswith(path + ": "):
                found.setdefault(path, []).append(line[len(path) + 2:])
    return found


def main(args):
    with open(os.path.join(HERE, "tileset.json")) as f:
        tileset = json.load(f)
    same, runs = None, 0
    if "--same" in args:
        k = args.index("--same")
        same = args[k + 1]
        args = args[:k] + args[k + 2:]
    if "--runs" in args:
        k = args.index("--runs")
        runs = int(args[k + 1])
        args = args[:k] + args[k + 2:]
    paths = [os.path.abspath(p) for p in args] or sorted(
        glob.glob(os.path.join(LEVELS, "*.json")) + glob.glob(os.path.join(LEVELS, "Classic", "*.json")))
    copies = sorted(os.path.abspath(p) for p in glob.glob(os.path.join(same, "*.json"))) if same else []
    by_game = game_problems(paths + copies, runs)
    failed = 0
    for path in paths + copies:
        shown = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
        found = by_game.get(path, [])
        if not found:
            found = convention_problems(path, tileset)
            if path in copies:
                name = os.path.splitext(os.path.basename(path))[0]
                found += ["not the same as the asset: " + d for d in same_level(asset_path(name), path)]
        for problem in found:
            print("%s: %s" % (shown, problem))
        failed += bool(found)
    print("%d level files checked, %d with problems" % (len(paths + copies), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except game.GameError as error:
        sys.exit("check_levels.py: %s" % error)
