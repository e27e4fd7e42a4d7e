#!/usr/bin/env python3
"""Star scores for a level from the bot's plays of it in the game itself (`plumvale bot`): one
star at 70% of what the weakest tenth of wins scores, two at the median win, three at the best
quarter of wins.

Moves left at a win are worth far more than moves played (each turns into a breaker set off at
the bonus rate), so finishing early is what earns three stars. The bot is greedy, not clever:
treat the figures as a starting point and play the level.
Usage: tools/levels/estimate_scores.py [--runs N] FILE...
"""
import sys

import game


def suggest(path, runs):
    """(win rate, median moves left at a win, [one, two, three star scores] or None)."""
    summary = game.output(["bot", "--level-file", path, "--runs", runs])
    wins = summary["winScore"]
    if not wins:
        return summary["winRate"], None, None
    return summary["winRate"], summary["movesLeft"]["p50"], [
        int(round(0.7 * wins["p10"], -2)), int(round(wins["p50"], -2)), int(round(wins["p75"], -2))]


def main(args):
    runs = 100
    if "--runs" in args:
        k = args.index("--runs")
        runs = int(args[k + 1])
        args = args[:k] + args[k + 2:]
    print("%-28s %6s %10s   suggested stars" % ("level", "wins", "moves left"))
    for path in args:
        rate, left, stars = suggest(path, runs)
        print("%-28s %5d%% %10s   %s" % (path.split("assets/")[-1], round(rate * 100), "-" if left is None else left,
                                        " / ".join(str(s) for s in stars) if stars else "-"))


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except game.GameError as error:
        sys.exit("estimate_scores.py: %s" % error)
