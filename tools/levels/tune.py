#!/usr/bin/env python3
"""Tunes the moves and star scores of the designed levels with the bot, in the game itself.

For every level of design.py's table, the moves are searched (halving the range each round)
until the bot's win rate (`plumvale bot --levels A-B`) is as near as it gets to the designed
curve (design.curve); then the bot plays each level once more, at length, and the star scores
are set from what its wins scored: one star at 70% of what the weakest tenth of wins scored, two
at the median win, three at the best quarter. The moves and stars go to tuned.json, and the
descriptions and level files are written again.

  tools/levels/tune.py [--runs K] [--final-runs K] [N ...]      (all designed levels when no N)
"""
import json
import os
import sys

import design
import game
import levelgen

LOW, HIGH = 10, 50


def write_levels(numbers, tuned):
    design.write(numbers, tuned)
    with open(os.path.join(levelgen.HERE, "tileset.json")) as f:
        tileset = json.load(f)
    for n in numbers:
        desc = levelgen.Description(os.path.join(design.DESCRIPTIONS, "%d.txt" % n))
        levelgen.write_map(desc.output, levelgen.build_map(desc, tileset), desc.width)


def play(numbers, runs):
    """The bot's summary of each level, by number."""
    out = {}
    for first, last in ranges(numbers):
        doc = game.output(["bot", "--levels", "%d-%d" % (first, last), "--runs", runs])
        for summary in doc["levels"]:
            out[summary["level"]] = summary
    return {n: out[n] for n in numbers}


def ranges(numbers):
    """Consecutive runs of the numbers, as (first, last)."""
    out = []
    for n in sorted(numbers):
        if out and out[-1][1] == n - 1:
            out[-1][1] = n
        else:
            out.append([n, n])
    return out


def stars_of(summary):
    wins = summary["winScore"]
    if not wins:
        return [1000, 2000, 3000]
    one = max(100, int(round(0.7 * wins["p10"], -2)))
    two = max(one + 100, int(round(wins["p50"], -2)))
    three = max(two + 100, int(round(wins["p75"], -2)))
    return [one, two, three]


def main(args):
    runs, final = 60, 200
    for option in ("--runs", "--final-runs"):
        if option in args:
            k = args.index(option)
            value = int(args[k + 1])
            args = args[:k] + args[k + 2:]
            runs, final = (value, final) if option == "--runs" else (runs, value)
    numbers = [int(a) for a in args] or sorted(design.TABLE)
    tuned = design.load_tuned()
    bounds = {n: [LOW, HIGH] for n in numbers}
    rates = {}
    while any(lo < hi for lo, hi in bounds.values()):
        open_ = [n for n in numbers if bounds[n][0] < bounds[n][1]]
        for n in open_:
            lo, hi = bounds[n]
            tuned.setdefault(str(n), {})["moves"] = (lo + hi) // 2
        write_levels(open_, tuned)
        summaries = play(open_, runs)
        for n in open_:
            lo, hi = bounds[n]
            mid = (lo + hi) // 2
            rates[n] = summaries[n]["winRate"]
            if rates[n] < design.curve(n):
                bounds[n] = [mid + 1, hi]
            else:
                bounds[n] = [lo, mid]
        print("round: %d levels still open" % sum(1 for lo, hi in bounds.values() if lo < hi), file=sys.stderr)
    for n in numbers:
        tuned.setdefault(str(n), {})["moves"] = bounds[n][0]
    write_levels(numbers, tuned)
    summaries = play(numbers, final)
    print("%5s %6s %6s %6s %s" % ("level", "moves", "curve", "bot", "stars"))
    for n in numbers:
        tuned[str(n)]["stars"] = stars_of(summaries[n])
        tuned[str(n)]["winRate"] = summaries[n]["winRate"]
        print("%5d %6d %6.2f %6.2f %s" % (n, tuned[str(n)]["moves"], design.curve(n), summaries[n]["winRate"],
                                          tuned[str(n)]["stars"]))
    with open(design.TUNED, "w") as f:
        json.dump(dict(sorted(tuned.items(), key=lambda kv: int(kv[0]))), f, indent=1)
        f.write("\n")
    write_levels(numbers, tuned)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except game.GameError as error:
        sys.exit("tune.py: %s" % error)
