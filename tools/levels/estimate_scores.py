#!/usr/bin/env python3
"""Rough star scores for a level: plays it many times with a greedy player on the board model
and suggests star scores: one star for nearly every win (70% of what the weakest tenth of
wins reaches), two for half of them, three for the best fifth.

The player takes the swap that makes the longest line (special combinations first, lines of
four and more, L and T shapes before lines of three). Blockers are modelled as pieces that match nothing, and
only cookie, breaker and rainbow targets are followed (for the others the player is assumed
to need four fifths of the moves), so the numbers are a guide for the designer, not a promise. The
score rule is the game's: each cleared piece scores the cascade pass number times scoreItem;
in the bonus phase after a win every left-over move turns a random cookie into a striped or
bomb breaker, and everything cleared then scores finishedScoreItem per piece and pass.
Usage: tools/levels/estimate_scores.py [--games N] FILE...
"""
import random
import statistics
import sys

import board_sim
import check_levels
import tutorial

SCORE_ITEM, FINISHED_SCORE_ITEM = 10, 60  # assets/Tuning/configure.json


def new_board(level, rng):
    w, h = level["width"], level["height"]
    flags = check_levels.int_list(level["properties"]["cookies"], "cookies")
    weights = check_levels.int_list(level["properties"]["cookies_weight"], "cookies_weight")
    pairs = [(p + 1, weights[p]) for p in range(min(6, len(flags))) if flags[p] == 1 and weights[p] > 0]
    playable = [t in (2, 3) for t in level["tile_layer"]]
    items = []
    for o, t in enumerate(level["item_layer"]):
        if 28 <= t <= 34 or 41 <= t <= 47 or 35 <= t <= 40 or t >= 54:
            t = board_sim.UNKNOWN  # blockers, gingerbread and collectibles match nothing here
        items.append(t if playable[o] else 0)
    b = board_sim.Board(w, h, [], playable, rng, pairs)
    b.cells = board_sim.Board(w, h, tutorial.random_start(items, w, h, rng, b.bag), playable).cells
    b.score_item = SCORE_ITEM
    return b


def best_swap(b, rng):
    best, best_value = None, 0
    w = b.width
    for o in range(w * b.height):
        for direction in (board_sim.RIGHT, board_sim.BOTTOM):
            n = b.neighbour(o, direction)
            if n is None or b.cells[o] is None or b.cells[n] is None:
                continue
            t, p = b.cells[o].type, b.cells[n].type
            if board_sim.UNKNOWN in (t, p):
                continue
            combo = (board_sim.is_special(t) and board_sim.is_special(p)) or \
                    (board_sim.COOKIE_RAINBOW in (t, p) and (board_sim.is_cookie(t) or board_sim.is_cookie(p)))
            b.cells[o], b.cells[n] = b.cells[n], b.cells[o]
            a, c = len(b.find_matches(n) or []), len(b.find_matches(o) or [])
            shape = any(len(b.find_matches(x, 1) or []) >= 3 and len(b.find_matches(x, 2) or []) >= 3 for x in (o, n))
            b.cells[o], b.cells[n] = b.cells[n], b.cells[o]
            value = (20 if combo else 0) + max(a, c) + (2 if max(a, c) >= 4 or shape else 0) + rng.random()
            if (combo or a or c) and value > best_value:
                best, best_value = (o, direction), value
    return best


def counts_for(kind, colour, t):
    """Whether a cleared piece of type t counts for a target (kind, colour)."""
    return {2: board_sim.is_cookie(t) and board_sim.colour_of(t) == colour,
            6: board_sim.is_column_breaker(t) or board_sim.is_row_breaker(t),
            7: board_sim.is_bomb_breaker(t), 8: board_sim.is_x_breaker(t),
            10: t == board_sim.COOKIE_RAINBOW}.get(kind, False)


def bonus_move(b, rng):
    """Score of one left-over move in the bonus phase."""
    plain = [o for o, p in enumerate(b.cells) if p is not None and board_sim.is_cookie(p.type)]
    if not plain:
        return 0
    o = rng.choice(plain)
    b.score, b.score_item = 0, FINISHED_SCORE_ITEM
    piece = b.cells[o]
    piece.type = rng.choice([board_sim.column_breaker, board_sim.row_breaker, board_sim.bomb_breaker])(piece.type)
    report = {}
    b.destroy([o], report)
    b.score += len(report.get("cleared", [])) * FINISHED_SCORE_ITEM
    b.drop()
    b.cascade({})
    return b.score


def play(level, rng):
    """One game: (final score, moves used, whether the modelled targets were met)."""
    b = new_board(level, rng)
    moves = int(level["properties"]["moves"])
    left = [[kind, amount, colour] for kind, amount, colour in check_levels.targets(level["properties"]) if kind]
    modelled = all(kind in (2, 6, 7, 8, 10) for kind, _, _ in left)
    # Targets this model cannot follow (obstacles, gingerbread, collectibles): assume a player
    # needs four fifths of the moves for them.
    finish = moves if modelled else int(round(0.8 * moves))
    used = 0
    for used in range(1, moves + 1):
        swap = best_swap(b, rng)
        if swap is None:  # no move: the game reshuffles
            score = b.score
            b = new_board(level, rng)
            b.score = score
            swap = best_swap(b, rng)
            if swap is None:
                break
        report = b.swap(*swap)
        for t in report["first"].get("cleared_types", []) + report.get("later", {}).get("cleared_types", []):
            for target in left:
                if target[1] > 0 and counts_for(target[0], target[2], t):
                    target[1] -= 1
                    break
        if (modelled and all(a <= 0 for _, a, _ in left)) or used >= finish:
            break
    won = not modelled or all(a <= 0 for _, a, _ in left)
    score = b.score
    for _ in range(moves - used):
        score += bonus_move(b, rng)
    return score, used, won


def main(args):
    games = 30
    if "--games" in args:
        k = args.index("--games")
        games = int(args[k + 1])
        args = args[:k] + args[k + 2:]
    print("%-24s %5s %9s %6s   suggested stars (70%% of the weakest tenth of wins / half / a fifth reach)"
          % ("level", "moves", "moves won", "wins"))
    for path in args:
        level = check_levels.read_level(path)
        rng = random.Random(1)
        results = [play(level, rng) for _ in range(games)]
        wins = sorted(score for score, _, won in results if won)
        used = statistics.median(u for _, u, won in results if won) if wins else 0
        if wins:
            q = lambda f: wins[min(len(wins) - 1, int(f * len(wins)))]
            stars = [0.7 * q(0.1), q(0.5), q(0.8)]
            text = " / ".join(str(int(round(s, -2))) for s in stars)
        else:
            text = "-"
        print("%-24s %5s %9s %6s   %s" % (path.split("assets/")[-1], level["properties"]["moves"], used,
                                         "%d/%d" % (len(wins), games), text))


if __name__ == "__main__":
    main(sys.argv[1:])
