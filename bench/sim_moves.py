#!/usr/bin/env python3
# Complete moves through the command line: writes the plain 9 x 9 board of six colours (the 9 x 9
# test level with its layers cleared as bench/BenchBoard.h does it) to DIR/plain.json, finds 400
# moves by playing it (each a swap the board takes: a line, or two special pieces together; the
# board is read back through `sim --dump board` after each) and writes them to DIR/moves.txt, one
# `--move` option's value a line. The figure is a run with the moves less the same run without.
#
#   bench/sim_moves.py DIR [GAME]        GAME defaults to build/plumvale
#   perf stat -r 10 -e task-clock GAME sim --level-file DIR/plain.json \
#       $(sed 's/^/--move /' DIR/moves.txt) --dump state
#   perf stat -r 10 -e task-clock GAME sim --level-file DIR/plain.json --dump state
import json
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MOVES = 400


def plain_level(path):
    doc = json.load(open(os.path.join(ROOT, "tests/level/fixtures/nine.json")))
    light = dark = placeholder = 0
    for key, tile in doc["tilesets"][0]["tiles"].items():
        gid = int(key) + 1
        if "/light_tile." in tile["image"]:
            light = gid
        if "/dark_tile." in tile["image"]:
            dark = gid
        if "/random_item." in tile["image"]:
            placeholder = gid
    for layer in doc["layers"]:
        for k in range(81):
            value = 0
            if layer["name"] == "tile_layer":
                value = light if (k // 9 + k % 9) % 2 == 0 else dark
            if layer["name"] == "item_layer":
                value = placeholder
            layer["data"][k] = value
    doc["properties"] = {"cookies": "1,1,1,1,1,1", "cookies_weight": "1,1,1,1,1,1", "moves": "1000000",
                         "target_1": "1,1000000", "target_2": "", "target_3": "", "target_4": "",
                         "score_1_star": "1000", "score_2_star": "2000", "score_3_star": "3000",
                         "cake": "1", "target_text": "Score"}
    json.dump(doc, open(path, "w"))


def breaker(t):
    return (3 <= t <= 26 and (t + 1) % 4 != 0) or 48 <= t <= 53


def plain(t):
    return 3 <= t <= 26 and (t + 1) % 4 == 0


def combination(x, y):
    if x == 2 and (plain(y) or breaker(y) or y == 2):
        return True
    if y == 2 and (plain(x) or breaker(x)):
        return True
    return breaker(x) and breaker(y)


def makes_line(colours, cells):
    for i, j in cells:
        c = colours[i][j]
        if c < 0:
            continue
        for di, dj in ((0, 1), (1, 0)):
            run = 1
            for side in (1, -1):
                k = 1
                while 0 <= i + side * k * di < 9 and 0 <= j + side * k * dj < 9 and \
                        colours[i + side * k * di][j + side * k * dj] == c:
                    run += 1
                    k += 1
            if run >= 3:
                return True
    return False


def main():
    folder = sys.argv[1]
    game = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/plumvale")
    os.makedirs(folder, exist_ok=True)
    level = os.path.join(folder, "plain.json")
    plain_level(level)
    choose = random.Random(7)
    moves = []
    while len(moves) < MOVES:
        args = [game, "sim", "--level-file", level]
        for m in moves:
            args += ["--move", m]
        board = json.loads(subprocess.run(args + ["--dump", "board"], capture_output=True, text=True,
                                          check=True).stdout)["board"]
        colours = [[-1] * 9 for _ in range(9)]
        types = [[0] * 9 for _ in range(9)]
        for n in board["nodes"]:
            types[n["i"]][n["j"]] = n["item"]
            colours[n["i"]][n["j"]] = n["color"] if n["item"] != 2 and n["color"] > 0 else -1
        taken = []
        for i in range(9):
            for j in range(9):
                for di, dj, name in ((0, 1, "RIGHT"), (1, 0, "BOTTOM")):
                    a, b = i + di, j + dj
                    if a > 8 or b > 8:
                        continue
                    swapped = [row[:] for row in colours]
                    swapped[i][j], swapped[a][b] = swapped[a][b], swapped[i][j]
                    if makes_line(swapped, [(i, j), (a, b)]) or combination(types[i][j], types[a][b]):
                        taken.append(f"{i * 9 + j}:{name}")
        if not taken:
            sys.exit(f"no swap on the board after {len(moves)} moves")
        moves.append(choose.choice(taken))
    open(os.path.join(folder, "moves.txt"), "w").write("\n".join(moves) + "\n")


if __name__ == "__main__":
    main()
