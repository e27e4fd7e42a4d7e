"""A small model of the board for level design: lines, the special pieces they make, swaps,
special combinations, explosions and straight falls, following the game's own rules.

It exists so the tools can show that a tutorial level does what its overlays say: each guided
swap makes the line (or combination) it teaches, and the pieces the next guided swap needs are
still where the designer put them after the cascades in between. Pieces dropped in from the top
are drawn from the level's colour weights with a seeded generator, so a check can replay the
same tutorial under many different drops. Falls are straight down only: tutorial boards are
plain rectangles.

Used by levelgen.py (to pick the filler colours of tutorial boards) and check_levels.py.
"""

NONE = 0
COOKIE_RAMDOM = 1
COOKIE_RAINBOW = 2
MARSHMALLOW = 27
UNKNOWN = -1  # a piece of no known colour: matches nothing

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]
TOP, RIGHT, BOTTOM, LEFT = 1, 2, 3, 4
DIRECTIONS = {"TOP": TOP, "RIGHT": RIGHT, "BOTTOM": BOTTOM, "LEFT": LEFT}

# Item type of every item-layer tile name.
ITEM_OF_NAME = {"random_item": COOKIE_RAMDOM, "rainbow": COOKIE_RAINBOW, "marshmallow": MARSHMALLOW,
                "generic_gingerbread": 28, "generic_rock_candy": 41}
for _c, _word in enumerate(COLOURS, start=1):
    ITEM_OF_NAME[_word] = 4 * _c - 1
    ITEM_OF_NAME[_word + "_column_breaker"] = 4 * _c
    ITEM_OF_NAME[_word + "_row_breaker"] = 4 * _c + 1
    ITEM_OF_NAME[_word + "_bomb_breaker"] = 4 * _c + 2
    ITEM_OF_NAME[_word + "_gingerbread"] = 28 + _c
    ITEM_OF_NAME[_word + "_rock_candy"] = 41 + _c
    ITEM_OF_NAME[_word + "_x_breaker"] = 47 + _c
for _n in range(1, 7):
    ITEM_OF_NAME["chocolate_%d" % _n] = 34 + _n
for _k in range(1, 21):
    ITEM_OF_NAME["collectible_%d" % _k] = 53 + _k
NAME_OF_ITEM = {t: n for n, t in ITEM_OF_NAME.items()}


def is_cookie(t): return t in (3, 7, 11, 15, 19, 23)
def is_column_breaker(t): return t in (4, 8, 12, 16, 20, 24)
def is_row_breaker(t): return t in (5, 9, 13, 17, 21, 25)
def is_bomb_breaker(t): return t in (6, 10, 14, 18, 22, 26)
def is_x_breaker(t): return 48 <= t <= 53
def is_breaker(t): return is_column_breaker(t) or is_row_breaker(t) or is_bomb_breaker(t) or is_x_breaker(t)
def is_special(t): return t == COOKIE_RAINBOW or is_breaker(t)


def colour_of(t):
    if 3 <= t <= 26:
        return (t + 1) // 4
    if 29 <= t <= 34:
        return t - 28
    if 42 <= t <= 47:
        return t - 41
    if 48 <= t <= 53:
        return t - 47
    if 54 <= t <= 73:
        return t - 53
    return 0


def matchable(t):
    if t in (COOKIE_RAINBOW, MARSHMALLOW, UNKNOWN, NONE, COOKIE_RAMDOM, 28, 41):
        return False
    return not (35 <= t <= 40 or 42 <= t <= 47 or 54 <= t <= 73)


def cookie(c): return 4 * c - 1
def column_breaker(t): c = colour_of(t); return 4 * c if 3 <= t <= 26 or is_x_breaker(t) else NONE
def row_breaker(t): c = colour_of(t); return 4 * c + 1 if 3 <= t <= 26 or is_x_breaker(t) else NONE
def bomb_breaker(t): c = colour_of(t); return 4 * c + 2 if 3 <= t <= 26 or is_x_breaker(t) else NONE
def x_breaker(t): c = colour_of(t); return 47 + c if 3 <= t <= 26 or is_x_breaker(t) else NONE
def plain_of(t): c = colour_of(t); return cookie(c) if 3 <= t <= 26 or is_x_breaker(t) else NONE


def kind_of(t):
    """A short word for what a piece is: 'plain', 'column_breaker', ..., 'rainbow'."""
    for word, test in (("column_breaker", is_column_breaker), ("row_breaker", is_row_breaker),
                       ("bomb_breaker", is_bomb_breaker), ("x_breaker", is_x_breaker)):
        if test(t):
            return word
    if t == COOKIE_RAINBOW:
        return "rainbow"
    if is_cookie(t):
        return "plain"
    return NAME_OF_ITEM.get(t, "unknown")


class Piece:
    __slots__ = ("type", "next", "effect", "destroying")

    def __init__(self, t):
        self.type = t
        self.next = NONE
        self.effect = None
        self.destroying = False

    @property
    def colour(self):
        return colour_of(self.type)


class Board:
    """Rows top to bottom, columns left to right; cell order is i * width + j."""

    def __init__(self, width, height, items, playable=None, rng=None, weights=None):
        self.width, self.height = width, height
        self.playable = playable or [True] * (width * height)
        self.cells = [Piece(t) if t != NONE and self.playable[o] else None for o, t in enumerate(items)]
        self.rng = rng  # draws of new pieces; without one they are UNKNOWN
        self.bag = [c for c, weight in (weights or []) for _ in range(weight)]
        self.unmodelled = False  # something happened that this model only approximates
        self.score = 0
        self.score_item = 10

    def random_colour(self):
        return self.rng.choice(self.bag)

    # -- cells
    def at(self, i, j):
        if 0 <= i < self.height and 0 <= j < self.width:
            return self.cells[i * self.width + j]
        return None

    def inside(self, i, j):
        return 0 <= i < self.height and 0 <= j < self.width

    def types(self):
        return [p.type if p else NONE for p in self.cells]

    # -- line finding, as the game floods: left (up) first, then right (down)
    def _flood(self, i, j, colour, counted, horizontal):
        if not self.inside(i, j):
            return
        p = self.at(i, j)
        o = i * self.width + j
        if p is None or p.destroying or p.colour != colour or o in counted or not matchable(p.type):
            return
        counted[o] = p
        if horizontal:
            self._flood(i, j - 1, colour, counted, True)
            self._flood(i, j + 1, colour, counted, True)
        else:
            self._flood(i - 1, j, colour, counted, False)
            self._flood(i + 1, j, colour, counted, False)

    def find_matches(self, o, direction=0, matches=3):
        """Cell orders of the line through cell o (direction 0 both, 1 row, 2 column)."""
        i, j = divmod(o, self.width)
        p = self.cells[o]
        if p is None or not matchable(p.type):
            return None
        counted = {}
        if direction != 2:
            self._flood(i, j, p.colour, counted, True)
            if len(counted) < matches:
                counted.clear()
        if direction != 1:
            self._flood(i, j, p.colour, counted, False)
            if len(counted) < matches:
                counted.clear()
        return list(counted)

    def get_matches(self, direction=0, matches=3):
        lists = []
        for o in range(self.width * self.height):
            line = self.find_matches(o, direction, matches)
            if line and len(line) >= matches:
                lists.append(line)
        return lists

    # -- marking special pieces on lines found by a pass
    def _mark_bomb_or_x(self, rows):
        w = self.width
        for line in rows:
            for o in line:
                p = self.cells[o]
                if p is None:
                    continue
                v = self.find_matches(o, 2, 3) or []
                if len(v) < 3 or p.next != NONE:
                    continue
                i, j = divmod(o, w)
                if not self.inside(i - 1, j) or not self.inside(i + 1, j):
                    p.next = bomb_breaker(p.type)
                    continue
                up, down = o - w, o + w
                if up in v and down in v:
                    p.next = x_breaker(p.type)
                    return
                left_right = self.inside(i, j - 1) and self.inside(i, j + 1) and (o - 1) in line and (o + 1) in line
                if self.inside(i - 2, j) and up in v and (up - w) in v and left_right:
                    p.next = x_breaker(p.type)
                    return
                if self.inside(i + 2, j) and down in v and (down + w) in v and left_right:
                    p.next = x_breaker(p.type)
                    return
                p.next = bomb_breaker(p.type)

    def _mark_four(self, line):
        if any(self.cells[o].next != NONE for o in line):
            return
        first = min(line)
        f = self.cells[first]
        if first + 1 in line and (first // self.width) == ((first + 1) // self.width):
            f.next = column_breaker(f.type)
        elif first + self.width in line:
            f.next = row_breaker(f.type)

    def _mark_five(self, line):
        if any(self.cells[o].next != NONE for o in line):
            return
        first = min(line)
        if first + 1 in line and (first // self.width) == ((first + 1) // self.width):
            self.cells[line[2]].next = COOKIE_RAINBOW
        elif first + self.width in line:
            self.cells[first].next = COOKIE_RAINBOW

    # -- explosions
    def area(self, o, kind):
        """Cell orders an explosion of the given kind at cell o reaches."""
        w, h = self.width, self.height
        i, j = divmod(o, w)
        row = lambda r: [r * w + c for c in range(w)] if 0 <= r < h else []
        col = lambda c: [r * w + c for r in range(h)] if 0 <= c < w else []
        diag = [r * w + c for r in range(h) for c in range(w) if abs(r - i) == abs(c - j)]
        block = [r * w + c for r in range(i - 1, i + 2) for c in range(j - 1, j + 2) if 0 <= r < h and 0 <= c < w]
        return {
            "column_breaker": col(j), "row_breaker": row(i), "bomb_breaker": block, "x_breaker": diag,
            "big_column": col(j - 1) + col(j) + col(j + 1), "big_row": row(i - 1) + row(i) + row(i + 1),
            "cross": col(j) + row(i), "cross_x": col(j) + row(i) + diag, "bomb_x": block + diag,
        }.get(kind, [])

    def _explosion_kind(self, p):
        if p.effect is not None:
            return p.effect
        k = kind_of(p.type)
        return k if k in ("column_breaker", "row_breaker", "bomb_breaker", "x_breaker") else None

    def destroy(self, orders, report):
        """Clears the pieces at the given cells with every chain they set off, then lets the
        marked pieces turn into their special piece. report collects what happened."""
        pending = list(orders)
        cleared = []
        while pending:
            o = pending.pop(0)
            p = self.cells[o]
            if p is None or p.destroying or 54 <= p.type <= 73:
                continue
            p.destroying = True
            cleared.append(o)
            kind = self._explosion_kind(p)
            if kind and kind != "none":
                report.setdefault("fired", []).append((o, kind))
                for a in self.area(o, kind):
                    q = self.cells[a]
                    if q is not None and q.type == COOKIE_RAINBOW and not q.destroying and self.rng:
                        pending.extend(self._of_colour(self.random_colour()))  # a colour drawn at random
                    pending.append(a)
        for o in cleared:
            p = self.cells[o]
            report.setdefault("cleared", []).append(o)
            report.setdefault("cleared_types", []).append(p.type)
            if p.next != NONE:
                report.setdefault("made", []).append((o, kind_of(p.next)))
                self.cells[o] = Piece(p.next)
            else:
                self.cells[o] = None

    def _of_colour(self, colour):
        return [o for o, p in enumerate(self.cells) if p is not None and p.type != UNKNOWN and p.colour == colour]

    def destroy_colour(self, colour, report):
        self.destroy(self._of_colour(colour), report)

    # -- falling
    def drop(self):
        """Straight falls; the cells left empty at the top get UNKNOWN pieces."""
        for j in range(self.width):
            column = [self.cells[i * self.width + j] for i in range(self.height) if self.playable[i * self.width + j]]
            kept = [p for p in column if p is not None]
            filled = [Piece(cookie(self.random_colour()) if self.rng else UNKNOWN)
                      for _ in range(len(column) - len(kept))] + kept
            k = 0
            for i in range(self.height):
                o = i * self.width + j
                if self.playable[o]:
                    self.cells[o] = filled[k]
                    k += 1

    def cascade(self, report, first=None):
        """The turn routine: a pass clears every line (the first pass runs even without one),
        the board falls, and passes repeat while lines remain."""
        passes = 0
        while True:
            lists = self.get_matches()
            if passes > 0 and not lists:
                break
            orders = []
            for line in lists:
                if len(line) == 3 and len(lists) >= 4:
                    self._mark_bomb_or_x(self.get_matches(1, 3))
                elif len(line) == 4:
                    self._mark_four(line)
                elif len(line) >= 5:
                    self._mark_five(line)
                for o in line:
                    if not self.cells[o].destroying:
                        self.cells[o].destroying = True
                        orders.append(o)
            for o in orders:
                self.cells[o].destroying = False
            pass_report = (first if first is not None else {}) if passes == 0 else {}
            if passes == 0:
                pass_report["lines"] = sorted({tuple(sorted(l)) for l in lists})
                report["first"] = pass_report
            self.destroy(orders, pass_report)
            # Score: every cleared piece is worth the cascade pass number times the piece value.
            self.score += len(pass_report.get("cleared", [])) * (passes + 1) * self.score_item
            if passes > 0:
                for key, value in pass_report.items():
                    report.setdefault("later", {}).setdefault(key, []).extend(value)
            self.drop()
            passes += 1
            if passes > 50:
                self.unmodelled = True
                break
        report["passes"] = passes

    # -- the player's swap
    def neighbour(self, o, direction):
        i, j = divmod(o, self.width)
        di, dj = {TOP: (-1, 0), RIGHT: (0, 1), BOTTOM: (1, 0), LEFT: (0, -1)}[direction]
        if not self.inside(i + di, j + dj):
            return None
        return (i + di) * self.width + j + dj

    def swap(self, o, direction):
        """Plays the player's swap of the piece in cell o. Returns a report dict with 'ok'."""
        report = {"ok": False}
        n = self.neighbour(o, direction)
        if n is None or self.cells[o] is None or self.cells[n] is None:
            report["why"] = "no piece to swap with"
            return report
        t, p = self.cells[o], self.cells[n]
        if UNKNOWN in (t.type, p.type):
            report["why"] = "a swapped piece is not known"
            return report
        self.cells[o], self.cells[n] = p, t  # the dragged piece t now stands in cell n
        combo = ((t.type == COOKIE_RAINBOW and (is_cookie(p.type) or is_special(p.type)))
                 or (p.type == COOKIE_RAINBOW and (is_cookie(t.type) or is_breaker(t.type)))
                 or (is_breaker(t.type) and is_breaker(p.type)))
        a = len(self.find_matches(n) or [])
        b = len(self.find_matches(o) or [])
        report["a"], report["b"] = a, b
        if not combo and a == 0 and b == 0:
            self.cells[o], self.cells[n] = t, p
            report["why"] = "the swap makes no line"
            return report
        report["ok"] = True
        if combo:
            first = {}
            report["combo"] = self._combination(t, n, p, o, first)
            self.cascade(report, first)
            return report
        vertical = (n - o) in (self.width, -self.width)
        mark = column_breaker if vertical else row_breaker
        if a == 4:
            t.next = mark(t.type)
        elif b == 4:
            p.next = mark(p.type)
        elif a >= 5:
            t.next = COOKIE_RAINBOW
        elif b >= 5:
            p.next = COOKIE_RAINBOW
        self.cascade(report)
        return report

    def _combination(self, t, tn, p, pn, report):
        """Plays the combination of dragged piece t (now in cell tn) with partner p (in pn)."""
        tk, pk = kind_of(t.type), kind_of(p.type)
        if tk == "rainbow" or pk == "rainbow":
            rainbow, other = (t, p) if tk == "rainbow" else (p, t)
            ok = kind_of(other.type)
            if ok == "plain":
                self.destroy_colour(other.colour, report)
                self.destroy([tn if rainbow is t else pn], report)
                return "rainbow_plain"
            if ok == "rainbow":
                self.destroy([o for o, q in enumerate(self.cells) if q is not None], report)
                return "rainbow_rainbow"
            # The game turns the pieces one by one, with falls in between; here they go at once.
            self.unmodelled = True
            changed = [o for o in self._of_colour(other.colour) if is_cookie(self.cells[o].type)]
            for o in changed:
                q = self.cells[o]
                if ok in ("column_breaker", "row_breaker"):
                    q.type = (row_breaker if self.rng and self.rng.random() < 0.5 else column_breaker)(q.type)
                else:
                    q.type = bomb_breaker(q.type) if ok == "bomb_breaker" else x_breaker(q.type)
            self.destroy([tn if rainbow is t else pn] + changed, report)
            return "rainbow_" + ok
        stripes = ("column_breaker", "row_breaker")
        if tk in stripes and pk in stripes:
            t.effect, p.effect = "cross", "none"
            self.destroy([tn, pn], report)
            return "cross"
        if tk == "bomb_breaker" and pk == "bomb_breaker":
            self.destroy([tn, pn], report)
            return "two_bombs"
        if tk == "x_breaker" and pk == "x_breaker":
            self.destroy([tn, pn], report)
            return "two_x"
        if {tk, pk} <= {"column_breaker", "row_breaker", "bomb_breaker"} and "bomb_breaker" in (tk, pk):
            stripe, sn, bomb = (t, tn, p) if tk in stripes else (p, pn, t)
            stripe.effect = "big_column" if kind_of(stripe.type) == "column_breaker" else "big_row"
            bomb.type = plain_of(bomb.type)
            self.destroy([sn], report)
            return stripe.effect
        if "x_breaker" in (tk, pk) and (tk in stripes or pk in stripes):
            t.effect = "cross_x"
            p.type = plain_of(p.type)
            self.destroy([tn, pn], report)
            return "cross_x"
        t.effect = "bomb_x"
        p.type = plain_of(p.type)
        self.destroy([tn, pn], report)
        return "bomb_x"


def describe(report, width):
    """A short text of a swap's outcome, for messages."""
    if not report["ok"]:
        return report.get("why", "refused")
    if "combo" in report:
        return "combination " + report["combo"]
    first = report.get("first", {})
    lines = first.get("lines", [])
    made = sorted({kind for _, kind in first.get("made", [])})
    fired = sorted({kind for _, kind in first.get("fired", [])})
    text = "lines " + "+".join(str(len(l)) for l in lines)
    if made:
        text += ", makes " + "+".join(made)
    if fired:
        text += ", fires " + "+".join(fired)
    return text
