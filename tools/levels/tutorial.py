"""The guided swaps of the first levels and the proof that each of them works.

GATE is the game's table of guided swaps: on those levels and tutorial steps the only swap the
board accepts is the piece in the first cell moved in the first direction, or the same swap
started from the other piece. check() plays the guided swaps in step order on the level's board
many times over, each time with other random drops and starting from either piece, and reports
every guided swap that does not do what the level's description says often enough.
"""
import random

import board_sim

GATE = {
    1: [(2, (5, "BOTTOM"), (14, "TOP"))],
    2: [(1, (10, "BOTTOM"), (17, "TOP")), (2, (19, "BOTTOM"), (26, "TOP"))],
    3: [(1, (14, "BOTTOM"), (22, "TOP")), (2, (38, "BOTTOM"), (46, "TOP")),
        (3, (18, "BOTTOM"), (26, "TOP")), (4, (26, "BOTTOM"), (34, "TOP"))],
    4: [(1, (36, "RIGHT"), (37, "LEFT")), (2, (52, "RIGHT"), (53, "LEFT"))],
    5: [(1, (42, "RIGHT"), (43, "LEFT"))],
    6: [(1, (45, "RIGHT"), (46, "LEFT"))],
}

RUNS = 200
# A later guided swap may be spoilt by a rare cascade of random drops; the game then moves the
# swap back and ends the tutorial. This is the share of plays that must go as designed.
REQUIRED_SHARE = 0.97


def outcome(report):
    """What a swap did, in the words of a description's guide line."""
    first = report.get("first", {})
    if "combo" in report:
        return {"combo": report["combo"]}
    lines = sorted((len(l) for l in first.get("lines", [])), reverse=True)
    return {
        "lines": "+".join(str(n) for n in lines) or "none",
        "makes": "+".join(sorted({k for _, k in first.get("made", [])})) or "none",
        "fires": "+".join(sorted({k for _, k in first.get("fired", [])})) or "none",
    }


def matches(expected, actual):
    want = dict(token.split("=", 1) for token in expected.split()) if expected else {}
    if "combo" in actual:
        return want.get("combo", actual["combo"]) == actual["combo"]
    if "combo" in want:
        return False
    return all(actual[key] == want.get(key, "none") for key in ("makes", "fires") if want) and \
        ("lines" not in want or want["lines"] == actual["lines"])


def random_start(types, width, height, rng, bag):
    """Random pieces of the level get colours that make no line, as the game's start does."""
    types = list(types)
    for o, t in enumerate(types):
        if t != board_sim.COOKIE_RAMDOM:
            continue
        i, j = divmod(o, width)
        colours = sorted(set(bag), key=lambda c: rng.random())
        types[o] = board_sim.cookie(colours[0])
        for c in colours:
            if not any(_pair(types, width, height, i, j, di, dj, c) for di, dj in
                       ((0, -1), (0, 1), (-1, 0), (1, 0), (0, 0))):
                types[o] = board_sim.cookie(c)
                break
    return types


def _pair(types, w, h, i, j, di, dj, colour):
    """True when colour at (i, j) would complete a line of three in the given window."""
    if (di, dj) == (0, 0):
        windows = [((i, j - 1), (i, j + 1)), ((i - 1, j), (i + 1, j))]
    else:
        windows = [((i + di, j + dj), (i + 2 * di, j + 2 * dj))]
    for cells in windows:
        if all(0 <= r < h and 0 <= c < w and board_sim.matchable(types[r * w + c]) and
               board_sim.colour_of(types[r * w + c]) == colour for r, c in cells):
            return True
    return False


def check(name, width, height, items, playable, weights, guides=(), runs=RUNS):
    """Problems (texts) of the tutorial of level `name`; empty when everything works.
    items: item types per cell (random pieces as COOKIE_RAMDOM); weights: (colour, weight)
    pairs of the level; guides: the description's (step, order, direction, expected) lines,
    which say what each guided swap must make beyond a line."""
    problems = []
    if board_sim.Board(width, height, items, playable).get_matches():
        return ["a line of three exists among the fixed pieces at the start"]
    level = int(name) if name.isdigit() else None
    steps = GATE.get(level, [])
    expected = {step: text for step, _, _, text in guides}
    for step in expected:
        if step not in [s for s, _, _ in steps]:
            problems.append("guide for step %d, which has no guided swap" % step)
    failures = {}
    for run in range(runs):
        rng = random.Random(run)
        board = board_sim.Board(width, height, [], playable, rng, weights)
        board.cells = board_sim.Board(width, height, random_start(items, width, height, rng, board.bag),
                                      playable).cells
        for k, (step, first, second) in enumerate(steps):
            order, direction = (first, second)[(run >> k) & 1]
            where = "step %d, cell %d %s" % (step, order, direction)
            report = board.swap(order, board_sim.DIRECTIONS[direction])
            why = None
            if not report["ok"]:
                why = report["why"]
            elif step in expected and not matches(expected[step], outcome(report)):
                why = "%s, not %s" % (board_sim.describe(report, width), expected[step])
            elif board.unmodelled and k + 1 < len(steps):
                why = "the model cannot follow what happens next"
            if why:
                failures.setdefault((k, where, why), 0)
                failures[(k, where, why)] += 1
                break
    for (k, where, why), count in sorted(failures.items()):
        share = count / runs
        # The first guided swap works on the fixed pieces alone: it must never fail.
        if k == 0 or share > 1 - REQUIRED_SHARE:
            problems.append("%s: %s (%d of %d plays)" % (where, why, count, runs))
    return problems
