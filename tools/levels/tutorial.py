"""The guided swaps of the first levels and the proof, by the game itself, that each works.

GATE is the game's table of guided swaps (Item::CheckHelpSwapable): on those levels and tutorial
steps the only swap the board accepts is the piece in the first cell moved in the first
direction, or the same swap started from the other piece. check() has the game play the guided
swaps in step order (`plumvale sim --move`, after the overlay buttons a player presses before
them, `--press`) many times over, with other seeds and so other
random pieces and drops, starting each swap from either of its pieces, and reads from the sim's
report of each swap what its first wave did: the lines it lined up, the special pieces it made
and set off, the combination it was. It reports every guided swap that does not do what the
level's description says often enough.
"""
import game

GATE = {
    1: [(2, (5, "BOTTOM"), (14, "TOP"))],
    2: [(1, (10, "BOTTOM"), (17, "TOP")), (2, (19, "BOTTOM"), (26, "TOP"))],
    3: [(1, (14, "BOTTOM"), (22, "TOP")), (2, (38, "BOTTOM"), (46, "TOP")),
        (3, (18, "BOTTOM"), (26, "TOP")), (4, (26, "BOTTOM"), (34, "TOP"))],
    4: [(1, (36, "RIGHT"), (37, "LEFT")), (2, (52, "RIGHT"), (53, "LEFT"))],
    5: [(1, (42, "RIGHT"), (43, "LEFT"))],
    6: [(1, (45, "RIGHT"), (46, "LEFT"))],
}

# Buttons of an overlay a player presses before a guided step's swap: level 1 opens with two
# overlays that explain the game, and its Next button leads to the guided swap.
PRESSES = {(1, 2): ["NextButton"]}

RUNS = 200
# A later guided swap may be spoilt by a rare cascade of random drops; the game then moves the
# swap back and ends the tutorial. This is the share of plays that must go as designed.
REQUIRED_SHARE = 0.97


def outcome(report):
    """What a swap did, in the words of a description's guide line."""
    if "combo" in report:
        return {"combo": report["combo"]}
    return {
        "lines": "+".join(str(n) for n in report.get("lines", [])) or "none",
        "makes": "+".join(sorted(set(report.get("made", [])))) or "none",
        "fires": "+".join(sorted(set(report.get("fired", [])))) or "none",
    }


def matches(expected, actual):
    want = dict(token.split("=", 1) for token in expected.split()) if expected else {}
    if "combo" in actual:
        return want.get("combo", actual["combo"]) == actual["combo"]
    if "combo" in want:
        return False
    return all(actual[key] == want.get(key, "none") for key in ("makes", "fires") if want) and \
        ("lines" not in want or want["lines"] == actual["lines"])


def describe(report):
    if report.get("outcome") != "swapped":
        return "the board did not take it (%s)" % report.get("outcome")
    actual = outcome(report)
    if "combo" in actual:
        return "combo=" + actual["combo"]
    return " ".join("%s=%s" % (k, actual[k]) for k in ("lines", "makes", "fires"))


def play(path, level, run):
    """The sim's reports of the guided swaps of one run (seed run + 1), each from either piece."""
    moves = []
    for k, (step, first, second) in enumerate(GATE[level]):
        order, direction = (first, second)[(run >> k) & 1]
        for button in PRESSES.get((level, step), []):
            moves += ["--press", button]
        moves += ["--move", "%d:%s" % (order, direction)]
    return game.output(["sim", "--level-file", path, "--seed", run + 1] + moves)["moves"]


def check(path, level, guides=(), runs=RUNS):
    """Problems (texts) of the tutorial of numbered level `level` in the file; empty when every
    guided swap works. guides: the description's (step, order, direction, expected) lines, which
    say what each guided swap must make beyond a line."""
    steps = GATE.get(level, [])
    problems = []
    expected = {step: text for step, _, _, text in guides}
    for step in expected:
        if step not in [s for s, _, _ in steps]:
            problems.append("guide for step %d, which has no guided swap" % step)
    if not steps:
        return problems
    failures = {}
    for run, reports in enumerate(game.parallel(lambda r: play(path, level, r), range(runs))):
        for k, (step, first, second) in enumerate(steps):
            order, direction = (first, second)[(run >> k) & 1]
            report = reports[k]
            why = None
            if report["outcome"] != "swapped":
                why = "the board did not take it (%s)" % report["outcome"]
            elif step in expected and not matches(expected[step], outcome(report)):
                why = "%s, not %s" % (describe(report), expected[step])
            if why:
                key = (k, "step %d, cell %d %s" % (step, order, direction), why)
                failures[key] = failures.get(key, 0) + 1
                break
    for (k, where, why), count in sorted(failures.items()):
        # The first guided swap works on the fixed pieces alone: it must never fail.
        if k == 0 or count / runs > 1 - REQUIRED_SHARE:
            problems.append("%s: %s (%d of %d plays)" % (where, why, count, runs))
    return problems
