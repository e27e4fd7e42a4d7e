#!/usr/bin/env python3
"""The designed table of levels 11 to 100, and the descriptions it writes.

Each level of TABLE says its board (size and shape), how many colours drop, what stands on it
(waffles, chocolate, cages, marshmallows, rock candy, fixed special pieces, gingerbread,
collectibles) and what it asks for; the targets follow from what stands on the board unless the
entry says otherwise. Its moves and star scores are not in the table: tune.py finds them with the
bot (`plumvale bot`) so that the bot's win rate follows CURVE, and keeps them in tuned.json.

  tools/levels/design.py [N ...]      writes tools/levels/descriptions/N.txt (all when no N)
  tools/levels/levelgen.py N ...      then writes the level files from them

Where things go on a board is named by regions (REGIONS below): rows, columns, rectangles,
rings, corners, a chequer of another region. Pieces that never move (chocolate, rock candy,
anything in a cage) stand below the top two rows, so every column keeps a way in for new pieces.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DESCRIPTIONS = os.path.join(HERE, "descriptions")
TUNED = os.path.join(HERE, "tuned.json")

COLOUR_LETTERS = "bgopry"  # blue green orange purple red yellow: colours 1 to 6
COLOUR_WORDS = ["blue", "green", "orange", "purple", "red", "yellow"]
# The collectibles' pictures, by number (tools/art/make_art.py draws them).
TREASURES = {1: "cherries", 2: "strawberries", 3: "acorns", 4: "bells", 5: "keys", 6: "apples", 7: "pears",
             8: "mushrooms", 9: "crowns", 10: "coins", 11: "rings", 12: "clovers"}
BOOSTERS = {12: "row", 15: "column", 18: "rainbow", 25: "oven"}
BEGIN_BOOSTERS = {20: "rainbow", 23: "bomb"}


# ---- the designed curve of the bot's win rate -----------------------------------------------

# Within each ten levels: a rest at the first, a hard fifth, a rest after it, the hardest tenth.
BLOCK = [+0.10, +0.04, 0.0, -0.05, -0.13, +0.08, +0.01, -0.04, -0.09, -0.18]


def curve(n):
    """The share of the bot's runs level n is designed to let it win."""
    base = 0.90 - 0.42 * (n - 11) / 89
    return round(min(0.96, max(0.22, base + BLOCK[(n - 1) % 10])), 2)


# ---- shapes ---------------------------------------------------------------------------------

def shape(name, w, h):
    """The tile grid: '.' playable, 'x' hole, '^' pass-through (pieces fall through it)."""
    g = [["." for _ in range(w)] for _ in range(h)]
    mid = w // 2

    def hole(i, j, code="x"):
        if 0 <= i < h and 0 <= j < w:
            g[i][j] = code

    if name in ("cut1", "octagon", "diamond"):
        k = {"cut1": 1, "octagon": 2, "diamond": 3}[name]
        for d in range(k):
            for t in range(k - d):
                for i, j in ((d, t), (d, w - 1 - t), (h - 1 - d, t), (h - 1 - d, w - 1 - t)):
                    hole(i, j)
    elif name == "cut2":  # the two top corners
        for i, j in ((0, 0), (0, 1), (1, 0), (0, w - 1), (0, w - 2), (1, w - 1)):
            hole(i, j)
    elif name == "bowl":  # the bottom corners
        for d in range(3):
            for t in range(3 - d):
                hole(h - 1 - d, t)
                hole(h - 1 - d, w - 1 - t)
    elif name == "shaft":  # a pass-through gap in the middle column
        for i in range(h // 2 - 1, h // 2 + 2):
            hole(i, mid, "^")
    elif name == "window":  # a pass-through square in the middle
        for i in range(h // 2 - 1, h // 2 + 2):
            for j in range(mid - 1, mid + 2):
                hole(i, j, "^")
    elif name == "twin":  # two halves, split by a pass-through column
        for i in range(2, h - 2):
            hole(i, mid, "^")
    elif name == "hourglass":  # the waist pinched from both sides
        for i in range(h // 2 - 1, h // 2 + 2):
            for j in (0, 1, w - 2, w - 1):
                hole(i, j, "^")
    elif name == "gates":  # two pass-through gaps in a row across the middle
        for j in (1, 2, w - 3, w - 2):
            hole(h // 2, j, "^")
    elif name != "full":
        raise SystemExit("unknown shape " + name)
    return g


# ---- regions --------------------------------------------------------------------------------

def rect(i0, i1, j0, j1):
    return lambda w, h: [(i, j) for i in range(i0, i1 + 1) for j in range(j0, j1 + 1)]


def rows(a, b=None):
    b = a if b is None else b
    return lambda w, h: [(i, j) for i in range(a % h, b % h + 1) for j in range(w)]


def cols(a, b=None, top=2):
    b = a if b is None else b
    return lambda w, h: [(i, j) for i in range(top, h) for j in range(a % w, b % w + 1)]


def center(k, dy=0):
    def cells(w, h):
        i0, j0 = (h - k) // 2 + dy, (w - k) // 2
        return [(i, j) for i in range(i0, i0 + k) for j in range(j0, j0 + k)]
    return cells


def ring(d):
    """The cells d steps in from the border (0 is the border itself, the top row left out)."""
    return lambda w, h: [(i, j) for i in range(max(d, 1), h - d) for j in range(d, w - d)
                         if min(i, j, h - 1 - i, w - 1 - j) == d]


def corners(k):
    """k x k squares in the two bottom corners."""
    return lambda w, h: [(i, j) for i in range(h - k, h) for j in list(range(k)) + list(range(w - k, w))]


def checker(region, parity=0):
    return lambda w, h: [(i, j) for i, j in region(w, h) if (i + j) % 2 == parity]


def union(*regions):
    def cells(w, h):
        out = []
        for r in regions:
            out += [c for c in r(w, h) if c not in out]
        return out
    return cells


def minus(region, other):
    return lambda w, h: [c for c in region(w, h) if c not in other(w, h)]


def cells(*pairs):
    return lambda w, h: [(i % h, j % w) for i, j in pairs]


def diagonals(top=2):
    return lambda w, h: [(i, j) for i in range(top, h) for j in range(w) if j == i - (h - w) or j == w - 1 - i + (h - w)]


REGIONS = {"rect": rect, "rows": rows, "cols": cols, "center": center, "ring": ring, "corners": corners,
           "checker": checker, "union": union, "minus": minus, "cells": cells, "diagonals": diagonals}


# ---- the table ------------------------------------------------------------------------------
#
# L(n, text, size=(9, 9), shape="full", colours=5, **what stands on the board):
#   waffle=[(layers, region)], chocolate=[(layers, region)], rock=[(colour or "?", region)],
#   cage=[(region, piece)] with piece "?" for a random one or a special kind ("|", "-", "@", "x", "*"),
#   special=[(kind, region)], marshmallow=(region, target, more),
#   gingerbread=dict(columns=[...], most=2, amount=4), collect=dict(number=1, amount=2, drop=[...],
#   exits=[...] or cells=[...], most=1),
#   cookies=[(colour letter, amount)], breakers=[("stripes"|"bombs"|"xs"|"rainbows", amount)],
#   wants={"waffle": n, ...} to ask for less than the board holds.

TABLE = {}


def L(n, text, **plan):
    TABLE[n] = dict(text=text, **plan)


# 11-20: the booster bar fills up; three-layer waffles; cages over special pieces.
L(11, "A rest after the first ten: two colours of cookies on an open board.", colours=5,
  cookies=[("b", 18), ("g", 18)])
L(12, "The row booster: a row of caged cookies across the middle, freed all at once by one row "
      "booster, or one match at a time.", shape="cut1", cage=[(rows(4), "?")], cookies=[("r", 10)])
L(13, "Three-layer waffles: the middle of the board wears three layers, the rim one.",
  waffle=[(3, center(3)), (1, ring(2))])
L(14, "Marshmallows keep coming while the target still needs them: clear 20.", shape="cut2",
  marshmallow=(union(cells((3, 2), (3, 6), (5, 4)), rect(7, 8, 3, 5)), 30, 2))
L(15, "The column booster: a shaft of chocolate down the middle column, cleared in one go by a "
      "column booster.", chocolate=[(3, cols(4, top=2))], cookies=[("y", 20)])
L(16, "Cages over special pieces: break the cage first, then the breaker inside can be set off.",
  cage=[(cells((4, 1), (4, 3), (4, 5), (4, 7)), "|"), (cells((6, 2), (6, 6)), "-")],
  breakers=[("stripes", 6)])
L(17, "Chocolate of three layers in the bottom corners, with cookies to collect.",
  chocolate=[(3, cells((7, 0), (8, 0), (8, 1), (7, 8), (8, 8), (8, 7)))], cookies=[("o", 16)])
L(18, "The rainbow booster: red rock candy all over the board goes with every red piece.",
  rock=[("r", checker(rect(3, 7, 1, 7), 0))], cookies=[("r", 12)])
L(19, "Gingerbread climbs out of a waffled floor.", shape="octagon",
  waffle=[(2, rows(7, 8))], gingerbread=dict(columns=[2, 4, 6], most=2, amount=4))
L(20, "Begin with a rainbow: three colours of cookies, many of each.", colours=5,
  cookies=[("b", 40), ("p", 40), ("y", 40)])

# 21-30: chocolate of three layers, marshmallows against targets, the oven.
L(21, "A rest: two baskets and a handful of cherries.",
  collect=dict(number=1, amount=3, drop=[3, 4, 5], exits=[3, 4, 5], most=2))
L(22, "Marshmallows among the chocolate: both wanted.", shape="cut2",
  chocolate=[(2, checker(rows(6, 8), 1))], marshmallow=(cells((3, 1), (3, 7), (4, 4)), 12, 1))
L(23, "Begin with a bomb: the level asks for bomb breakers, and a begin bomb is one already on the "
      "board; a block of chocolate sits in the middle.", chocolate=[(2, center(3, dy=1))],
  breakers=[("bombs", 1)], cookies=[("g", 24)])
L(24, "Three-layer waffles under a ring of cages.", shape="cut1",
  waffle=[(3, center(3))], cage=[(ring(2), "?")])
L(25, "The oven: acorns stuck beside the basket column are swapped over by the oven.", shape="twin",
  collect=dict(number=3, amount=3, drop=[1, 4, 7], exits=[1, 4, 7], most=2))
L(26, "A rest after the oven: rock candy in a frame.", rock=[("?", checker(ring(1), 0))])
L(27, "Gingerbread and collectibles together: catch the gingerbread, bring the strawberries down.",
  gingerbread=dict(columns=[1, 7], most=1, amount=3),
  collect=dict(number=2, amount=2, drop=[3, 4, 5], exits=[3, 4, 5], most=1))
L(28, "Caged bombs in the corners: free them, then set them off near the waffles.", shape="octagon",
  cage=[(cells((6, 2), (6, 6)), "@")], waffle=[(2, rows(6, 8))], breakers=[("bombs", 2)])
L(29, "Six colours and a waffled middle band.", colours=6, waffle=[(1, rows(3, 5))])
L(30, "Chocolate walls: three layers in two columns, with marshmallows behind them.",
  chocolate=[(3, cols(2, top=4)), (3, cols(6, top=4))], marshmallow=(cells((7, 4), (8, 4)), 10, 1))

# 31-40: thick chocolate (four layers); collectibles in new places.
L(31, "Four-layer chocolate: it takes four clears beside it to break through.",
  chocolate=[(4, rect(6, 7, 3, 5))], cookies=[("b", 15)])
L(32, "A rest: stripes to make on a small board.", size=(8, 8), breakers=[("stripes", 5)],
  cookies=[("o", 15)])
L(33, "Three-layer waffles all along the bottom.", shape="bowl", waffle=[(3, rows(7, 8)), (1, rows(6))])
L(34, "Marshmallow supply: a few on the board and more keep falling in.", shape="hourglass",
  marshmallow=(cells((2, 4), (6, 2), (6, 6)), 25, 3))
L(35, "Hard: four-layer chocolate corners and a cookie target.", colours=5,
  chocolate=[(4, cells((8, 0), (8, 1), (8, 7), (8, 8)))], cookies=[("p", 18)])
L(36, "A rest: cages through the middle, free them.", cage=[(cols(4, top=3), "?")])
L(37, "Rock candy of two colours around a waffled centre.",
  rock=[("g", cells((4, 1), (4, 7), (2, 4))), ("y", cells((6, 1), (6, 7), (8, 4)))], waffle=[(2, center(3))])
L(38, "Gingerbread through a pass-through window.", shape="window",
  gingerbread=dict(columns=[1, 4, 7], most=2, amount=7))
L(39, "Caged stripes and X breakers: free them and set them off.",
  cage=[(cells((5, 1), (5, 7)), "|"), (cells((7, 3), (7, 5)), "x")], breakers=[("stripes", 8), ("xs", 3)])
L(40, "The hardest of the forties' eve: chocolate of two to four layers in steps.", shape="cut2",
  chocolate=[(2, rect(7, 8, 0, 1)), (3, rect(7, 8, 3, 5)), (4, rect(7, 8, 7, 8))])

# 41-50: five-layer chocolate; collectibles and gingerbread in new combinations.
L(41, "A rest: four colours and a simple waffle floor.", colours=4, waffle=[(2, rows(6, 8)), (1, rows(5))])
L(42, "Bells to bring down past a row of caged cookies.",
  cage=[(checker(rows(5), 0), "?")], collect=dict(number=4, amount=3, drop=[0, 2, 4, 6, 8], exits=list(range(9)), most=2))
L(43, "Marshmallows and rock candy: two different neighbours to clear beside.",
  rock=[("?", cells((4, 2), (4, 6), (6, 4), (6, 1), (6, 7)))], marshmallow=(cells((5, 1), (5, 7), (7, 3), (7, 5)), 25, 1))
L(44, "Caged rainbows: a rainbow in a cage, freed, clears a whole colour.",
  cage=[(cells((6, 4)), "*"), (cells((4, 2), (4, 6)), "?")], cookies=[("r", 36), ("g", 36)])
L(45, "Five-layer chocolate: a thick block in the middle of the bottom.",
  chocolate=[(5, rect(7, 8, 3, 5))], cookies=[("y", 14)])
L(46, "A rest after the thick block: stripes and bombs to make.", breakers=[("stripes", 4), ("bombs", 2)])
L(47, "Three-layer waffles in the corners, one in the middle.", shape="octagon",
  waffle=[(1, union(rect(2, 3, 1, 2), rect(2, 3, 6, 7), rect(6, 7, 1, 2), rect(6, 7, 6, 7))), (3, center(3))])
L(48, "Gingerbread and keys: both climb and fall through the same columns.",
  gingerbread=dict(columns=[2, 6], most=2, amount=4),
  collect=dict(number=5, amount=2, drop=[2, 6], exits=[2, 6], most=1))
L(49, "Rock candy over a three-layer chocolate floor.", colours=5,
  rock=[("?", rows(5))], chocolate=[(3, checker(rows(7, 8), 0))])
L(50, "Hard: six colours, cages over bombs and a waffled floor.", colours=6, shape="cut1",
  cage=[(cells((5, 2), (5, 6)), "@"), (cells((5, 4)), "?")], waffle=[(1, rows(6, 8))])

# 51-60: everything so far, mixed.
L(51, "A rest: apples into any basket.", colours=4,
  collect=dict(number=6, amount=3, drop=[], exits=list(range(9)), most=1))
L(52, "Gingerbread, pears and chocolate: three things at once.",
  gingerbread=dict(columns=[0, 8], most=1, amount=3), chocolate=[(2, center(3, dy=2))],
  collect=dict(number=7, amount=2, drop=[4], exits=[4], most=1))
L(53, "Marshmallows over waffles.", waffle=[(2, rows(4, 6))], marshmallow=(cells((5, 2), (5, 6)), 12, 2))
L(54, "Two-layer chocolate chequer: break through to the cookies.", shape="diamond",
  chocolate=[(2, checker(rect(4, 7, 2, 6), 0))], cookies=[("b", 24)])
L(55, "Hard: caged X breakers among three-layer waffles.", colours=6,
  cage=[(cells((4, 2), (4, 6), (6, 4)), "x")], waffle=[(3, center(3)), (2, ring(2))], breakers=[("xs", 3)])
L(56, "A rest: marshmallows, and plenty of them falling.", colours=4,
  marshmallow=(cells((6, 1), (6, 4), (6, 7)), 35, 3))
L(57, "Rock candy in the waist of an hourglass.", shape="hourglass",
  rock=[("?", cells((3, 3), (3, 5), (5, 3), (5, 5), (4, 4)))], cookies=[("o", 20)])
L(58, "Three-layer waffles under cages.", waffle=[(2, rows(6, 7))], cage=[(checker(rows(6, 7), 1), "?")])
L(59, "Gingerbread over four-layer chocolate.",
  gingerbread=dict(columns=[3, 5], most=2, amount=4), chocolate=[(4, cells((7, 0), (7, 8), (8, 1), (8, 7)))])
L(60, "The hardest of the fifties: six colours, three kinds of blocker.", colours=6, shape="cut2",
  chocolate=[(2, corners(2))], rock=[("?", cells((5, 2), (5, 6)))], marshmallow=(cells((4, 4)), 8, 1))

# 61-70: baskets on cells (collectibles that leave from the middle of the board).
L(61, "Baskets on cells: where the bottom row is cut away, mushrooms leave from the lowest cell of their "
      "column, which holds a basket.", shape="bowl",
  collect=dict(number=8, amount=3, drop=[1, 7], cells=[(6, 1), (6, 7)], most=2))
L(62, "A rest after the new baskets: cookies of three colours.", colours=5,
  cookies=[("g", 30), ("r", 30), ("y", 30)])
L(63, "Caged stripes in a cross.", cage=[(cells((3, 4), (5, 2), (5, 6), (7, 4)), "|"), (cells((5, 4)), "@")],
  breakers=[("stripes", 10)])
L(64, "Crowns to the baskets in a bowl, past chocolate.", shape="bowl",
  chocolate=[(2, cells((4, 3), (4, 5)))], collect=dict(number=9, amount=3, drop=[2, 6], cells=[(7, 2), (7, 6)], most=2))
L(65, "Hard: marshmallow supply against a two-layer waffle floor.", colours=5,
  waffle=[(2, rows(7, 8))], marshmallow=(cells((4, 2), (4, 6)), 10, 2))
L(66, "A rest: a small board of bombs.", size=(7, 9), breakers=[("bombs", 2)], cookies=[("p", 16)])
L(67, "Rock candy rings.", rock=[("?", ring(2))], cookies=[("b", 12)])
L(68, "Gingerbread and coins, the baskets on the rims of a bowl.", shape="bowl",
  gingerbread=dict(columns=[3, 5], most=2, amount=3),
  collect=dict(number=10, amount=2, drop=[0, 8], cells=[(5, 0), (5, 8)], most=1))
L(69, "Five-layer chocolate in the corners and marshmallows between.", shape="cut2",
  chocolate=[(5, cells((8, 0), (8, 8)))], marshmallow=(cells((8, 3), (8, 5), (6, 4)), 10, 1))
L(70, "The hardest of the sixties: six colours, caged bombs, waffles of three.", colours=6,
  cage=[(cells((6, 1), (6, 7)), "@")], waffle=[(3, center(3)), (1, rows(7, 8))])

# 71-80: six-layer chocolate; the long levels.
L(71, "A rest: two colours of cookies, five colours dropping.", cookies=[("o", 30), ("p", 30)])
L(72, "Three-layer waffles in a diamond.", shape="diamond", waffle=[(3, rect(3, 5, 3, 5)), (2, ring(2))])
L(73, "Marshmallows keep coming against a cookie target.",
  marshmallow=(cells((3, 2), (3, 6)), 20, 2), cookies=[("g", 20)])
L(74, "Chocolate of every thickness from one to five, in a row.",
  chocolate=[(1, cells((7, 0))), (2, cells((7, 2))), (3, cells((7, 4))), (4, cells((7, 6))), (5, cells((7, 8)))])
L(75, "Hard: gingerbread, rings and cages.", colours=6,
  gingerbread=dict(columns=[2, 6], most=1, amount=3), cage=[(checker(rows(6), 0), "?")],
  collect=dict(number=11, amount=2, drop=[4], exits=[4], most=1))
L(76, "Six-layer chocolate: the thickest block of all, at the bottom of the middle.",
  chocolate=[(6, rect(7, 8, 4, 4)), (2, cells((8, 2), (8, 6)))], cookies=[("r", 14)])
L(77, "A rest: rock candy and stripes.", rock=[("?", cells((5, 1), (5, 4), (5, 7), (7, 2), (7, 6)))], breakers=[("stripes", 5)])
L(78, "Gingerbread, clovers and waffles.", shape="cut1",
  gingerbread=dict(columns=[4], most=1, amount=2), waffle=[(1, rows(6, 7))],
  collect=dict(number=12, amount=2, drop=[1, 7], exits=[1, 7], most=1))
L(79, "Caged rainbows and X breakers.", cage=[(cells((5, 2), (5, 6)), "x"), (cells((7, 4)), "*")],
  breakers=[("xs", 4), ("rainbows", 2)])
L(80, "The hardest of the seventies: six-layer chocolate pillars.", colours=6,
  chocolate=[(6, cells((8, 1), (8, 7))), (3, cells((7, 1), (7, 7)))], cookies=[("y", 10)])

# 81-90: pass-through boards.
L(81, "A rest: caged stripes, freed and fired.", cage=[(cells((5, 3), (5, 5)), "-")], breakers=[("stripes", 8)])
L(82, "Marshmallows on both sides of a shaft.", shape="shaft", marshmallow=(cells((4, 1), (4, 7)), 24, 2))
L(83, "Chocolate of four layers at the gates.", shape="gates",
  chocolate=[(4, cells((6, 1), (6, 2), (6, 6), (6, 7)))], cookies=[("b", 16)])
L(84, "Three-layer waffles in two halves.", shape="twin",
  waffle=[(3, union(rect(5, 7, 1, 2), rect(5, 7, 6, 7))), (1, rows(8))])
L(85, "Hard: rock candy across a twin board, six colours.", shape="twin", colours=6,
  rock=[("?", union(cells((5, 1), (5, 3), (5, 5), (5, 7)), cells((7, 2), (7, 6))))])
L(86, "A rest: cherries through a window.", shape="window", colours=4,
  collect=dict(number=1, amount=3, drop=[], exits=list(range(9)), most=2))
L(87, "Gingerbread past the waist of an hourglass.", shape="hourglass",
  gingerbread=dict(columns=[3, 4, 5], most=2, amount=7))
L(88, "Three-layer waffles under caged bombs.", cage=[(cells((6, 2), (6, 6)), "@")], waffle=[(3, rows(6, 7))])
L(89, "Marshmallow supply against chocolate and cookies.", colours=5,
  marshmallow=(cells((5, 4)), 22, 2), chocolate=[(3, cells((7, 1), (7, 7)))], cookies=[("o", 24)])
L(90, "The hardest of the eighties: chocolate of every thickness, one to six.", colours=6,
  chocolate=[(1, cells((8, 0))), (2, cells((8, 1))), (3, cells((8, 2))), (6, cells((8, 4))), (3, cells((8, 6))),
             (2, cells((8, 7))), (1, cells((8, 8)))], cookies=[("g", 12)])

# 91-100: the last ten, every mechanic again.
L(91, "A rest: four colours of cookies to gather.", colours=5,
  cookies=[("b", 24), ("g", 24), ("o", 24), ("r", 24)])
L(92, "Gingerbread with cherries and strawberries.",
  gingerbread=dict(columns=[0, 8], most=1, amount=2),
  collect=dict(number=1, amount=2, drop=[2, 6], exits=[2, 6], most=1))
L(93, "Caged specials of every kind.", cage=[(cells((5, 1)), "|"), (cells((5, 3)), "@"), (cells((5, 5)), "x"),
                                            (cells((5, 7)), "*")], cookies=[("r", 26)])
L(94, "Four-layer chocolate and rock candy, side by side.", shape="cut2",
  chocolate=[(4, cells((7, 2), (7, 6), (8, 2), (8, 6)))], rock=[("?", cells((7, 3), (7, 5), (6, 4)))])
L(95, "Hard: three-layer waffles, marshmallow supply and six colours.", colours=6,
  waffle=[(3, center(3, dy=1))], marshmallow=(cells((3, 4)), 12, 2))
L(96, "A rest: stripes and X breakers to make.", breakers=[("stripes", 3), ("xs", 2)])
L(97, "Three-layer waffles in an octagon with cages at the rim.", shape="octagon",
  waffle=[(3, center(3)), (2, ring(2))], cage=[(cells((6, 1), (6, 7), (2, 4)), "?")])
L(98, "Gingerbread, acorns and four-layer chocolate.",
  gingerbread=dict(columns=[1, 7], most=2, amount=3), chocolate=[(4, cells((8, 4)))],
  collect=dict(number=3, amount=2, drop=[3, 5], exits=[3, 5], most=1))
L(99, "Five- and six-layer chocolate, rock candy and a cookie target.", colours=5,
  chocolate=[(6, cells((8, 2))), (5, cells((8, 6)))], rock=[("?", cells((6, 2), (6, 6)))], cookies=[("p", 14)])
L(100, "The last level: six colours, chocolate, waffles of three, caged bombs and gingerbread.", colours=6,
   chocolate=[(3, cells((8, 0), (8, 8)))], waffle=[(3, center(3))], cage=[(cells((6, 2), (6, 6)), "@")],
   gingerbread=dict(columns=[4], most=1, amount=2))


# ---- writing a description ------------------------------------------------------------------

SPECIAL = {"|": "column_breaker", "-": "row_breaker", "@": "bomb_breaker", "x": "x_breaker", "*": "rainbow"}
TARGET = {"cookie": 2, "marshmallow": 3, "waffle": 4, "collectible": 5, "stripes": 6, "bombs": 7, "xs": 8,
          "cage": 9, "rainbows": 10, "gingerbread": 11, "chocolate": 12, "rock": 13}


def colours_of(n, plan):
    """The level's colours (1 to 6): those its targets and fixed pieces name, the others by turns."""
    count = plan.get("colours", 5)
    named = []
    for letter, _ in plan.get("cookies", []):
        named.append(COLOUR_LETTERS.index(letter) + 1)
    for colour, _ in plan.get("rock", []):
        if colour != "?":
            named.append(COLOUR_LETTERS.index(colour) + 1)
    chosen = []
    for c in named:
        if c not in chosen:
            chosen.append(c)
    k = n
    while len(chosen) < count:
        c = k % 6 + 1
        if c not in chosen:
            chosen.append(c)
        k += 1
    return sorted(chosen[:count])


def describe(n, plan, tuned):
    w, h = plan.get("size", (9, 9))
    tiles = shape(plan.get("shape", "full"), w, h)
    playable = lambda i, j: tiles[i][j] == "."
    items = [["?" if playable(i, j) else "." for j in range(w)] for i in range(h)]
    waffles = [["." for _ in range(w)] for _ in range(h)]
    cages = [["." for _ in range(w)] for _ in range(h)]
    colours = colours_of(n, plan)
    letters = [COLOUR_LETTERS[c - 1] for c in colours]
    counts = {}

    def place(region):
        return [(i, j) for i, j in region(w, h) if 0 <= i < h and 0 <= j < w and playable(i, j)]

    def fixed_colour(i, j):
        """A colour for a fixed special piece that lines up with no fixed neighbour."""
        for k in range(len(letters)):
            letter = letters[(i * 2 + j + k) % len(letters)]
            if all(not (0 <= a < h and 0 <= b < w) or not items[a][b].startswith(letter)
                   for a, b in ((i, j - 1), (i, j + 1), (i - 1, j), (i + 1, j))):
                return letter
        return letters[0]

    for layers, region in plan.get("waffle", []):
        for i, j in place(region):
            waffles[i][j] = str(layers)
    for layers, region in plan.get("chocolate", []):
        for i, j in place(region):
            items[i][j] = "C%d" % layers
    for colour, region in plan.get("rock", []):
        for i, j in place(region):
            items[i][j] = "R" + colour
    for kind, region in plan.get("special", []):
        for i, j in place(region):
            items[i][j] = "*" if kind == "*" else fixed_colour(i, j) + kind
    for region, piece in plan.get("cage", []):
        for i, j in place(region):
            cages[i][j] = "c"
            if piece != "?":
                items[i][j] = "*" if piece == "*" else fixed_colour(i, j) + piece
    marsh = plan.get("marshmallow")
    if marsh:
        for i, j in place(marsh[0]):
            items[i][j] = "M"

    # What the board holds, for the targets.
    for i in range(h):
        for j in range(w):
            if not playable(i, j):
                continue
            if waffles[i][j] != ".":
                counts["waffle"] = counts.get("waffle", 0) + int(waffles[i][j])
            if cages[i][j] == "c":
                counts["cage"] = counts.get("cage", 0) + 1
            code = items[i][j]
            if code.startswith("C"):
                counts["chocolate"] = counts.get("chocolate", 0) + int(code[1:])
            if code.startswith("R"):
                counts["rock"] = counts.get("rock", 0) + 1

    targets = []
    for kind in ("waffle", "cage", "chocolate", "rock"):
        if kind in counts:
            targets.append((TARGET[kind], plan.get("wants", {}).get(kind, counts[kind]), None))
    if marsh:
        targets.append((TARGET["marshmallow"], marsh[1], None))
    ginger = plan.get("gingerbread")
    if ginger:
        targets.append((TARGET["gingerbread"], ginger["amount"], None))
    collect = plan.get("collect")
    if collect:
        targets.append((TARGET["collectible"], collect["amount"], collect["number"]))
    for kind, amount in plan.get("breakers", []):
        targets.append((TARGET[kind], amount, None))
    for letter, amount in plan.get("cookies", []):
        targets.append((TARGET["cookie"], amount, COLOUR_LETTERS.index(letter) + 1))
    if not targets or len(targets) > 4:
        raise SystemExit("level %d: %d targets" % (n, len(targets)))

    flags = ",".join("1" if c in colours else "0" for c in range(1, 7))
    out = ["# Level %d: %s" % (n, plan["text"]),
           "# Written by design.py from its table, the moves and stars by tune.py (tuned.json): change",
           "# those, not this file.",
           "size %d %d" % (w, h), "cookies " + flags, "cookies_weight " + flags]
    if ginger:
        out += ["gingerbread " + flags, "gingerbread_weight " + flags,
                "gingerbread_max_on_board %d" % ginger["most"],
                "gingerbread_generate_marker " + ",".join(str(c) for c in ginger["columns"])]
    if collect:
        if "cells" in collect:
            out.append("collectible_collect_node_marker " + ",".join(str(i * w + j) for i, j in collect["cells"]))
        else:
            out.append("collectible_collect_marker " + ",".join(str(c) for c in collect["exits"]))
        out.append("collectible_generate_marker " + ",".join(str(c) for c in collect["drop"]))
        out.append("collectible_max_on_board %d" % collect["most"])
    if marsh:
        out.append("marshmallow_more_than_target %d" % marsh[2])
    level = tuned.get(str(n), {})
    out.append("moves %d" % level.get("moves", 25))
    for k in range(4):
        if k < len(targets):
            kind, amount, colour = targets[k]
            out.append("target_%d %d,%d%s" % (k + 1, kind, amount, "" if colour is None else ",%d" % colour))
        else:
            out.append("target_%d" % (k + 1))
    stars = level.get("stars", [3000, 6000, 9000])
    out += ["score_1_star %d" % stars[0], "score_2_star %d" % stars[1], "score_3_star %d" % stars[2],
            "cake %d" % ((n - 1) % 10 + 1), "target_text " + goal_text(targets, n, collect)]

    def grid(title, g):
        out.append(title)
        out.extend("  ".join("%-2s" % c for c in row).rstrip() for row in g)

    grid("tiles", tiles)
    grid("items", items)
    if any(c != "." for row in waffles for c in row):
        grid("waffles", waffles)
    if any(c != "." for row in cages for c in row):
        grid("cages", cages)
    return "\n".join(out) + "\n"


def goal_text(targets, n, collect):
    words = []
    for kind, amount, colour in targets:
        if kind == TARGET["cookie"]:
            words.append("%d %s cookies" % (amount, COLOUR_WORDS[colour - 1]))
        elif kind == TARGET["collectible"]:
            words.append("bring %d %s to the baskets" % (amount, TREASURES.get(colour, "treasures")))
        else:
            name = {3: "marshmallows", 4: "waffle layers", 6: "column or row breakers", 7: "bomb breakers",
                    8: "X breakers", 9: "cages", 10: "rainbows", 11: "gingerbread men", 12: "chocolate layers",
                    13: "rock candies"}[kind]
            words.append("%d %s" % (amount, name))
    clear = [w for w in words if not w.startswith("bring")]
    bring = [w for w in words if w.startswith("bring")]
    text = ""
    if clear:
        text = "Clear " + ", ".join(clear[:-1]) + (" and " if len(clear) > 1 else "") + clear[-1]
    if bring:
        text = (text + ", and " if text else "B") + (bring[0] if text else bring[0][1:])
    extra = ""
    if n in BOOSTERS:
        extra = " Try the %s booster!" % BOOSTERS[n]
    if n in BEGIN_BOOSTERS:
        extra = " Start with a %s for a head start!" % BEGIN_BOOSTERS[n]
    return text + "!" + extra


def load_tuned():
    if os.path.exists(TUNED):
        with open(TUNED) as f:
            return json.load(f)
    return {}


def write(numbers, tuned=None):
    tuned = load_tuned() if tuned is None else tuned
    for n in numbers:
        path = os.path.join(DESCRIPTIONS, "%d.txt" % n)
        with open(path, "w") as f:
            f.write(describe(n, TABLE[n], tuned))


def main(args):
    numbers = [int(a) for a in args] or sorted(TABLE)
    for n in numbers:
        if n not in TABLE:
            raise SystemExit("level %d is not in the table" % n)
    write(numbers)
    print("wrote %d descriptions" % len(numbers))


if __name__ == "__main__":
    main(sys.argv[1:])
