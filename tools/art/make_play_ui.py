#!/usr/bin/env python3
"""make_play_ui.py: draws the pictures of the play screen's interface and writes them under
assets/ at their resource paths: the ten cakes of the top bar in their four stages
(assets/Cakes/cake_N_S.svg, N = 1 to 10, S = 1 plain to 4 finished), the moves badge, the
progress bar's track and fill, the empty star mark, the target tick, the coin, the settings
glyph and the booster bar's armed ring (assets/UI/), and the highlight of a cell picked for the
oven (assets/Effects/Booster Active.svg). Run it from anywhere; it rewrites all of them. The helpers are artlib.py's.

    python3 tools/art/make_play_ui.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import *  # noqa: E402,F403

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SHADOW = "#3b1e0c"
WRITTEN = []


def save(rel, svg):
    full = os.path.join(ASSETS, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(svg.text())
    WRITTEN.append(full)


def tone(main):
    """Light, main, dark and line shades of one colour."""
    return dict(light=lighten(main, 0.45), main=main, dark=darken(main, 0.22), line=darken(main, 0.5))


# --- cakes -----------------------------------------------------------------------------------
#
# A cake stands on a plate, seen a little from above: each tier is a cylinder whose top and
# bottom are ellipses. Stage 1 is a bare sponge with its filling; stage 2 frosts it with drips
# and a piped border; stage 3 adds a frosted second tier, a border at the base and sprinkles;
# stage 4 crowns it with its topper, fruit on the lower tier and a sparkle. View box 200 x 200.

CX = 100
LOWER = dict(a=72, top=112, bottom=156, e=17)
UPPER = dict(a=48, top=76, bottom=112, e=12)


def front(tier, y, steps=40, grow=0.0):
    """Points along the front half of an ellipse of the tier at height y, left to right."""
    a, e = tier["a"] + grow, tier["e"] + grow * 0.25
    return [(CX - a * math.cos(math.pi * k / steps), y + e * math.sin(math.pi * k / steps)) for k in range(steps + 1)]


def back(tier, y, steps=40, grow=0.0):
    """The back half, right to left."""
    a, e = tier["a"] + grow, tier["e"] + grow * 0.25
    return [(CX + a * math.cos(math.pi * k / steps), y - e * math.sin(math.pi * k / steps)) for k in range(steps + 1)]


def ellipse_poly(tier, y, grow=0.0):
    return front(tier, y, grow=grow) + back(tier, y, grow=grow)[1:-1]


def plate(svg):
    svg.add(ellipse(CX, 176, 90, 15, fill=SHADOW, fill_opacity=0.18))
    rim = svg.linear([(0, "#ffffff"), (100, "#cfd8e6")])
    svg.add(ellipse(CX, 166, 92, 20, fill=rim, stroke="#8a97ad", stroke_width=3))
    svg.add(ellipse(CX, 163, 74, 13, fill="#eef2f8", stroke="#b9c3d4", stroke_width=1.5))


def sponge(svg, tier, flavour):
    s = flavour["sponge"]
    side = svg.linear([(0, s["light"]), (55, s["main"]), (100, s["dark"])], x1="0%", y1="0%", x2="100%", y2="0%")
    body = [(CX - tier["a"], tier["top"])] + front(tier, tier["bottom"]) + [(CX + tier["a"], tier["top"])]
    body += list(reversed(front(tier, tier["top"])))
    svg.add(path(body, fill=side, stroke=s["line"], stroke_width=3, stroke_linejoin="round"))
    # The filling: a band of cream around the middle of the sponge.
    mid = (tier["top"] + tier["bottom"]) / 2 + 2
    band = front(tier, mid - 3.5, grow=-1.5) + list(reversed(front(tier, mid + 3.5, grow=-1.5)))
    svg.add(path(band, fill=flavour["filling"], stroke=darken(flavour["filling"], 0.3), stroke_width=1.2, stroke_opacity=0.6))
    top = svg.radial([(0, lighten(s["light"], 0.3)), (100, s["main"])], cx="40%", cy="35%", r="70%")
    svg.add(path(ellipse_poly(tier, tier["top"]), fill=top, stroke=s["line"], stroke_width=2.4, stroke_linejoin="round"))
    # Crumb pores on the side.
    rnd = random.Random(tier["a"])
    for _ in range(9):
        x = CX + rnd.uniform(-0.8, 0.8) * tier["a"]
        y = rnd.uniform(tier["top"] + tier["e"] + 3, tier["bottom"] + 4)
        if abs(y - mid) > 6:
            svg.add(ellipse(x, y, 1.6, 1.1, fill=s["dark"], fill_opacity=0.45))


def frosting(svg, tier, flavour, seed):
    f = flavour["frosting"]
    rnd = random.Random(seed)
    n = 7 if tier is LOWER else 5
    drips = []
    for k in range(n):
        x = CX - tier["a"] * 0.92 + (k + 0.5) * (tier["a"] * 1.84) / n + rnd.uniform(-3, 3)
        drips.append((x, rnd.uniform(0.35, 1.0) * (tier["bottom"] - tier["top"]) * 0.55, rnd.uniform(5, 7.5)))
    edge = []
    for x, y in front(tier, tier["top"] + 5, steps=80, grow=1.5):
        d = 0.0
        for dx, length, w in drips:
            u = (x - dx) / w
            if abs(u) < 1:
                d = max(d, length * math.sqrt(1 - u * u))
        edge.append((x, y + d))
    cap = back(tier, tier["top"], grow=1.5)
    shape = list(reversed(edge)) + cap[1:]
    fill = svg.linear([(0, f["light"]), (100, f["main"])])
    svg.add(path(shape, fill=fill, stroke=f["line"], stroke_width=2.6, stroke_linejoin="round"))
    # The frosted top, lighter, and a gloss along its front.
    top = svg.radial([(0, "#ffffff"), (60, f["light"]), (100, f["main"])], cx="40%", cy="30%", r="70%")
    svg.add(path(ellipse_poly(tier, tier["top"], grow=-3), fill=top, fill_opacity=0.9))
    for dx, length, w in drips:
        svg.add(ellipse(dx - w * 0.3, tier["top"] + length * 0.55 + 8, w * 0.22, max(1.5, length * 0.22), fill="#ffffff", fill_opacity=0.5))


def beads(svg, tier, y, colour, r=4.2, count=11):
    line_col = darken(colour, 0.35)
    for k in range(count):
        t = math.pi * (k + 0.5) / count
        x = CX - (tier["a"] - 2) * math.cos(t)
        yy = y + tier["e"] * math.sin(t)
        svg.add(circle(x, yy, r, fill=colour, stroke=line_col, stroke_width=1.2))
        svg.add(circle(x - r * 0.35, yy - r * 0.4, r * 0.35, fill="#ffffff", fill_opacity=0.7))


def sprinkles(svg, tier, palette, seed, count=16):
    rnd = random.Random(seed)
    for _ in range(count):
        t = rnd.uniform(0.12, 0.88) * math.pi
        x = CX - tier["a"] * 0.85 * math.cos(t)
        y = tier["top"] + tier["e"] * math.sin(t) * rnd.uniform(-0.7, 0.9) + rnd.uniform(-2, 6)
        a = rnd.uniform(0, math.pi)
        dx, dy = 3.2 * math.cos(a), 3.2 * math.sin(a)
        svg.add(line((x - dx, y - dy), (x + dx, y + dy), stroke=rnd.choice(palette), stroke_width=2.6, stroke_linecap="round"))


# Toppers, drawn standing at (x, y) (the point where they touch the cake), scale s.


def top_strawberry(svg, x, y, s=1.0):
    body = []
    for k in range(60):
        t = 2 * math.pi * k / 60
        r = 1 - 0.28 * math.sin(t) ** 2 * (1 if math.sin(t) > 0 else 0)
        bx = math.cos(t) * 15 * (0.75 + 0.25 * (1 - math.sin(t)))
        by = -math.sin(t) * 19 * r
        body.append((x + bx * s, y - 18 * s + by * s))
    red = tone("#ef3a4f")
    svg.add(path(body, fill=svg.radial([(0, "#ff9aa6"), (60, red["main"]), (100, red["dark"])]), stroke=red["line"], stroke_width=2.2))
    for k in range(9):
        sx = x + (((k * 37) % 9) - 4) * 2.4 * s
        sy = y - 10 * s - ((k * 53) % 7) * 3 * s
        svg.add(ellipse(sx, sy, 1.1 * s, 1.7 * s, fill="#ffe9a0"))
    for a in (-60, -25, 25, 60):
        leaf = [(x, y - 36 * s), (x + 12 * s * math.sin(math.radians(a)), y - 36 * s - 5 * s), (x + 6 * s * math.sin(math.radians(a)), y - 32 * s)]
        svg.add(path(leaf, fill="#4fb35a", stroke="#276b31", stroke_width=1.4, stroke_linejoin="round"))
    svg.add(ellipse(x - 6 * s, y - 26 * s, 3 * s, 5 * s, fill="#ffffff", fill_opacity=0.55, transform="rotate(-20 %s %s)" % (f(x - 6 * s), f(y - 26 * s))))


def top_cherry(svg, x, y, s=1.0):
    red = tone("#d8203c")
    svg.add(rawpath("M%s %s Q%s %s %s %s" % (f(x + 2 * s), f(y - 22 * s), f(x + 4 * s), f(y - 40 * s), f(x + 14 * s), f(y - 46 * s)), fill="none", stroke="#5a3a18", stroke_width=2.6 * s, stroke_linecap="round"))
    svg.add(circle(x, y - 11 * s, 12 * s, fill=svg.radial([(0, "#ff8f9e"), (55, red["main"]), (100, red["dark"])]), stroke=red["line"], stroke_width=2.2))
    svg.add(ellipse(x - 4.5 * s, y - 15 * s, 3.4 * s, 2.2 * s, fill="#ffffff", fill_opacity=0.8, transform="rotate(-30 %s %s)" % (f(x - 4.5 * s), f(y - 15 * s))))


def top_slice(svg, x, y, s, peel, flesh):
    r = 20 * s
    cy = y - r + 2 * s
    svg.add(circle(x, cy, r, fill=peel, stroke=darken(peel, 0.45), stroke_width=2.2))
    svg.add(circle(x, cy, r - 3.5 * s, fill="#fffbe6"))
    svg.add(circle(x, cy, r - 5.5 * s, fill=flesh))
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        svg.add(line((x, cy), (x + (r - 5.5 * s) * math.cos(a), cy + (r - 5.5 * s) * math.sin(a)), stroke="#fffbe6", stroke_width=1.8))
    svg.add(circle(x, cy, 2.4 * s, fill="#fffbe6"))
    svg.add(ellipse(x - 7 * s, cy - 8 * s, 4 * s, 2.5 * s, fill="#ffffff", fill_opacity=0.6, transform="rotate(-35 %s %s)" % (f(x - 7 * s), f(cy - 8 * s))))


def top_lemon(svg, x, y, s=1.0):
    top_slice(svg, x, y, s, "#f4c81c", "#ffe66a")


def top_orange(svg, x, y, s=1.0):
    top_slice(svg, x, y, s, "#f28a1e", "#ffb44a")


def leaf(svg, x, y, length, angle, fill="#5ccc8a", line_col="#237a4b"):
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    tip = (x + ux * length, y + uy * length)
    pts = []
    for k in range(21):
        t = k / 20
        w = math.sin(math.pi * t) * length * 0.32
        pts.append((x + ux * length * t + nx * w, y + uy * length * t + ny * w))
    for k in range(19, 0, -1):
        t = k / 20
        w = math.sin(math.pi * t) * length * 0.32
        pts.append((x + ux * length * t - nx * w, y + uy * length * t - ny * w))
    svg.add(path(pts, fill=fill, stroke=line_col, stroke_width=1.6, stroke_linejoin="round"))
    svg.add(line((x, y), tip, stroke=line_col, stroke_width=1.2, stroke_opacity=0.7))


def top_mint(svg, x, y, s=1.0):
    leaf(svg, x, y - 4 * s, 30 * s, -125)
    leaf(svg, x, y - 4 * s, 30 * s, -55)
    leaf(svg, x, y - 4 * s, 24 * s, -90, fill="#7fe0a6")
    for dx, dy in ((-16, 2), (15, 1), (0, 4)):
        cx, cy = x + dx * s, y + dy * s
        svg.add(path([(cx - 4 * s, cy + 2 * s), (cx, cy - 5 * s), (cx + 4 * s, cy + 2 * s)], fill="#5a2f1a", stroke="#3a1c0e", stroke_width=1, stroke_linejoin="round"))


def berry(svg, x, y, r, main):
    t = tone(main)
    svg.add(circle(x, y, r, fill=svg.radial([(0, t["light"]), (55, t["main"]), (100, t["dark"])]), stroke=t["line"], stroke_width=1.8))
    svg.add(circle(x - r * 0.35, y - r * 0.4, r * 0.28, fill="#ffffff", fill_opacity=0.7))


def top_blueberries(svg, x, y, s=1.0):
    for dx, dy in ((-9, -8), (9, -8), (0, -22)):
        berry(svg, x + dx * s, y + dy * s, 9 * s, "#4a62c9")
        cx, cy = x + dx * s, y + dy * s
        svg.add(path(star_vertices(cx + 2 * s, cy - 3 * s, 3 * s, 1.3 * s, 5), fill="#1e2c6e", fill_opacity=0.6))
    leaf(svg, x + 2 * s, y - 28 * s, 16 * s, -40)


def top_raspberries(svg, x, y, s=1.0):
    for dx, dy in ((-10, -7), (10, -7), (0, -9), (-5, -16), (5, -16), (0, -23)):
        berry(svg, x + dx * s, y + dy * s, 5.6 * s, "#e0345c")
    leaf(svg, x - 2 * s, y - 26 * s, 15 * s, -130)


def top_star(svg, x, y, s=1.0):
    gold = dict(light="#fff8c0", main="#ffcc2a", dark="#e79400", line="#a85f00")
    svg.add(line((x, y), (x, y - 20 * s), stroke="#a85f00", stroke_width=2.4 * s, stroke_linecap="round"))
    star = rounded_poly(star_vertices(x, y - 32 * s, 19 * s, 8.5 * s, 5), [2.5 * s, 1.5 * s] * 5, 4)
    svg.add(path(star, fill=svg.radial([(0, gold["light"]), (50, gold["main"]), (100, gold["dark"])]), stroke=gold["line"], stroke_width=2.4, stroke_linejoin="round"))
    svg.add(ellipse(x - 5 * s, y - 38 * s, 3.5 * s, 2 * s, fill="#ffffff", fill_opacity=0.85, transform="rotate(-35 %s %s)" % (f(x - 5 * s), f(y - 38 * s))))


def candle(svg, x, y, s, colour):
    w, h = 7 * s, 30 * s
    svg.add(rect(x - w / 2, y - h, w, h, 2 * s, fill="#ffffff", stroke=darken(colour, 0.4), stroke_width=1.6))
    for k in range(4):
        yy = y - h + 4 * s + k * 7.5 * s
        svg.add(line((x - w / 2 + 0.8, yy + 3 * s), (x + w / 2 - 0.8, yy), stroke=colour, stroke_width=2.6 * s))
    svg.add(line((x, y - h), (x, y - h - 4 * s), stroke="#3a2a1a", stroke_width=1.4))
    flame = [(x, y - h - 20 * s), (x + 5 * s, y - h - 9 * s), (x, y - h - 3 * s), (x - 5 * s, y - h - 9 * s)]
    svg.add(ellipse(x, y - h - 10 * s, 9 * s, 11 * s, fill="#ffd45a", fill_opacity=0.25))
    svg.add(path(rounded_poly(flame, 3 * s, 4), fill=svg.radial([(0, "#ffffff"), (45, "#ffe066"), (100, "#ff8a1e")], cx="50%", cy="65%", r="60%")))


def top_candle(svg, x, y, s=1.0):
    candle(svg, x, y, s * 1.2, "#f2445a")


def top_candles(svg, x, y, s=1.0):
    for dx, col in ((-16, "#48b0f5"), (0, "#ff6fa8"), (16, "#52cf8f")):
        candle(svg, x + dx * s, y + (2 if dx else -2) * s, s, col)


# Ten cakes: sponge, frosting, filling, the beads of the piped border, sprinkles and a topper.
FLAVOURS = [
    dict(name="strawberry", sponge="#f3cf8e", frosting="#ff9fbb", filling="#ff5f86", bead="#ffffff", sprinkle=["#ffffff", "#ff5f86", "#ffd42e"], top=top_strawberry),
    dict(name="chocolate", sponge="#8a5232", frosting="#6a3a20", filling="#f6e2c4", bead="#f6e2c4", sprinkle=["#ffffff", "#ffd42e", "#ff8fb0"], top=top_cherry),
    dict(name="lemon", sponge="#ffe08a", frosting="#fff2a0", filling="#ffc93a", bead="#ffffff", sprinkle=["#ffc93a", "#ffffff", "#9fe070"], top=top_lemon),
    dict(name="mint", sponge="#9b6a45", frosting="#a8ecc8", filling="#f4fff8", bead="#5a2f1a", sprinkle=["#5a2f1a", "#ffffff"], top=top_mint),
    dict(name="blueberry", sponge="#f3d9a6", frosting="#b3c7ff", filling="#5a6fd6", bead="#ffffff", sprinkle=["#5a6fd6", "#ffffff", "#c4a8ff"], top=top_blueberries),
    dict(name="caramel", sponge="#e8b06a", frosting="#d98c3e", filling="#fff0d0", bead="#fff0d0", sprinkle=["#fff0d0", "#8a4a1c"], top=top_candle),
    dict(name="raspberry", sponge="#ffc4cc", frosting="#fff6ee", filling="#e0345c", bead="#ff9fbb", sprinkle=["#e0345c", "#ffb0c4"], top=top_raspberries),
    dict(name="plum", sponge="#efc9a0", frosting="#c08ae0", filling="#8a3fb5", bead="#ffffff", sprinkle=["#ffd42e", "#ffffff", "#8a3fb5"], top=top_star),
    dict(name="orange", sponge="#ffd49c", frosting="#ffb35c", filling="#fff2d6", bead="#fff2d6", sprinkle=["#ffffff", "#e06a12"], top=top_orange),
    dict(name="birthday", sponge="#f6dcae", frosting="#fffaf2", filling="#ff8fb0", bead="#ffc6d8", sprinkle=["#48b0f5", "#52cf8f", "#ffa646", "#ad6ae0", "#f2445a", "#ffd42e"], top=top_candles),
]


def cake(flavour, stage, number):
    svg = Svg(200, 200)
    fl = dict(flavour)
    fl["sponge"] = tone(flavour["sponge"])
    fl["frosting"] = tone(flavour["frosting"])
    plate(svg)
    sponge(svg, LOWER, fl)
    if stage >= 2:
        frosting(svg, LOWER, fl, number * 10 + 1)
        beads(svg, LOWER, LOWER["top"] + 3, flavour["bead"], 3.6, 13)
    if stage >= 3:
        beads(svg, LOWER, LOWER["bottom"], flavour["bead"], 4.4, 12)
        sprinkles(svg, LOWER, flavour["sprinkle"], number * 10 + 2)
        sponge(svg, UPPER, fl)
        frosting(svg, UPPER, fl, number * 10 + 3)
    if stage >= 4:
        beads(svg, UPPER, UPPER["top"] + 2, flavour["bead"], 3.2, 9)
        sprinkles(svg, UPPER, flavour["sprinkle"], number * 10 + 4, 10)
        flavour["top"](svg, CX - 52, LOWER["top"] + 6, 0.55)
        flavour["top"](svg, CX + 52, LOWER["top"] + 6, 0.55)
        flavour["top"](svg, CX, UPPER["top"] + 3, 1.0)
        sparkle(svg, 38, 44, 9)
        sparkle(svg, 166, 62, 6.5, op=0.9)
        sparkle(svg, 150, 28, 4.5, op=0.85)
    elif stage == 3:
        sparkle(svg, 158, 60, 6, op=0.8)
    return svg


def cakes():
    for n, flavour in enumerate(FLAVOURS, 1):
        for stage in range(1, 5):
            save("Cakes/cake_%d_%d" % (n, stage), cake(flavour, stage, n))


# --- the top bar and the target panel ----------------------------------------------------------


def moves_badge():
    """A round plum badge with a cream rim; the moves caption and number are drawn over it."""
    svg = Svg(100, 100)
    svg.add(circle(50, 53, 46, fill=SHADOW, fill_opacity=0.25))
    svg.add(circle(50, 50, 46, fill="#6e3b22"))
    rim = svg.linear([(0, "#fff3dc"), (100, "#e0a062")])
    svg.add(circle(50, 50, 42.5, fill=rim))
    body = svg.radial([(0, "#d08ae6"), (60, "#9a45a3"), (100, "#5e2466")], cx="40%", cy="30%", r="75%")
    svg.add(circle(50, 50, 36.5, fill=body, stroke="#4f1d55", stroke_width=2))
    g = svg.linear([(0, "#ffffff", 0.45), (100, "#ffffff", 0.0)])
    svg.add(ellipse(50, 30, 26, 14, fill=g))
    save("UI/moves_badge", svg)


def progress_track():
    """The bar's groove: a deep rounded channel with a caramel rim. 294 x 46."""
    svg = Svg(294, 46)
    svg.add(rect(1.5, 1.5, 291, 43, 21.5, fill="#6e3b22"))
    svg.add(rect(4, 4, 286, 38, 19, fill="#fbc980"))
    inner = svg.linear([(0, "#5a2a14"), (100, "#8a4e2a")])
    svg.add(rect(9, 8.5, 276, 29, 14.5, fill=inner))
    svg.add(rect(11, 27, 272, 8, 4, fill="#ffffff", fill_opacity=0.12))
    save("UI/progress_track", svg)


def progress_fill():
    """The fill: cherry-pink icing with a gloss line, cut from the left by the fill amount. 272 x 28."""
    svg = Svg(272, 28)
    body = svg.linear([(0, "#ffb3c6"), (45, "#ff5f86"), (100, "#d8305a")])
    svg.add(rect(0, 0, 272, 28, 14, fill=body))
    svg.add(rect(8, 4, 256, 8, 4, fill="#ffffff", fill_opacity=0.55))
    for k in range(12):
        x = 12 + k * 22.5
        svg.add(line((x, 24), (x + 9, 16), stroke="#ffffff", stroke_width=3, stroke_opacity=0.18, stroke_linecap="round"))
    save("UI/progress_fill", svg)


def star_empty():
    """A star mark not yet earned: a pale caramel socket with a soft outline."""
    svg = Svg(100, 100)
    star = rounded_poly(star_vertices(50, 54, 47, 22, 5), [6, 3] * 5, 6)
    svg.add(ellipse(50, 93, 30, 4.5, fill=SHADOW, fill_opacity=0.14))
    fill = svg.radial([(0, "#fff1d6"), (100, "#d9b184")], cx="40%", cy="30%", r="75%")
    svg.add(path(star, fill=fill, stroke="#9a6a3a", stroke_width=4, stroke_linejoin="round"))
    inner = rounded_poly(star_vertices(50, 55, 27, 13, 5), [3, 2] * 5, 5)
    svg.add(path(inner, fill="#b98a58", fill_opacity=0.28))
    save("UI/star_empty", svg)


def tick():
    """A done target: a white tick on a round green candy."""
    svg = Svg(100, 100)
    green_candy(svg, "M29 52 L44 66 L72 36", 11, stroke_linejoin="round")
    save("UI/tick", svg)


def coin():
    """A gold coin with a plum blossom stamped in it."""
    svg = Svg(100, 100)
    svg.add(ellipse(50, 92, 32, 5, fill=SHADOW, fill_opacity=0.18))
    svg.add(circle(50, 52, 42, fill="#a85f00"))
    svg.add(circle(50, 48, 42, fill="#a85f00"))
    body = svg.radial([(0, "#fff8c0"), (50, "#ffcc2a"), (100, "#e79400")], cx="36%", cy="30%", r="75%")
    svg.add(circle(50, 48, 38, fill=body))
    svg.add(circle(50, 48, 29, fill="none", stroke="#c07a00", stroke_width=3, stroke_opacity=0.7))
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        svg.add(circle(50 + 9 * math.cos(a), 48 + 9 * math.sin(a), 7, fill="#e79400", fill_opacity=0.8))
    svg.add(circle(50, 48, 5, fill="#fff3a0"))
    svg.add(ellipse(36, 32, 9, 4.5, fill="#ffffff", fill_opacity=0.8, transform="rotate(-35 36 32)"))
    save("UI/coin", svg)


def settings_glyph():
    """A white gear with a translucent drop, drawn on the round blue button like the switches."""
    svg = Svg(100, 100)
    teeth = []
    n = 8
    for k in range(n * 4):
        a = 2 * math.pi * k / (n * 4) - math.pi / 2
        r = 40 if (k % 4) in (0, 1) else 31
        teeth.append((50 + r * math.cos(a - math.pi / (n * 4)), 50 + r * math.sin(a - math.pi / (n * 4))))
    gear = rounded_poly(teeth, 2.2, 3)
    hole = circle_poly(50, 50, 13, 48)
    d = pathd(gear) + " " + pathd(list(reversed(hole)))
    svg.add(rawpath(d, fill="#123a66", fill_opacity=0.35, transform="translate(0 4)"))
    svg.add(rawpath(d, fill="#ffffff"))
    save("UI/settings", svg)


# --- the booster bar ----------------------------------------------------------------------------
#
# The bar's buttons show the boosters' own pictures (UI/booster_single ... booster_oven, drawn by
# make_gift_art.py, the same the prizes show). Drawn here: the armed marker, a golden ring around
# a button, and the highlight of a cell picked for the oven, a golden frame around its piece.


def booster_active():
    """The armed marker: a golden ring around the button with a soft glow and sparkles."""
    svg = Svg(100, 100)
    svg.add(circle(50, 50, 45, fill="none", stroke="#fff3a0", stroke_width=9, stroke_opacity=0.45))
    ring = svg.linear([(0, "#fff7c0"), (50, "#ffc233"), (100, "#e08a1e")])
    svg.add(circle(50, 50, 44, fill="none", stroke=ring, stroke_width=5))
    svg.add(circle(50, 50, 40.5, fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.8))
    for x, y, r in ((84, 18, 9), (14, 76, 7), (88, 74, 5), (20, 14, 5)):
        sparkle(svg, x, y, r)
    save("UI/booster_active", svg)


def oven_pick():
    """The highlight of a cell picked for the oven: a glowing golden frame around its piece."""
    svg = Svg(100, 100)
    svg.add(rect(5, 5, 90, 90, 22, fill="#fff3a0", fill_opacity=0.12, stroke="#fff3a0", stroke_width=11, stroke_opacity=0.55))
    frame = svg.linear([(0, "#fff7c0"), (50, "#ffc233"), (100, "#e08a1e")])
    svg.add(rect(6, 6, 88, 88, 20, fill="none", stroke="#b86410", stroke_width=8.5))
    svg.add(rect(6, 6, 88, 88, 20, fill="none", stroke=frame, stroke_width=6))
    svg.add(rect(10.5, 10.5, 79, 79, 16, fill="none", stroke="#ffffff", stroke_width=1.8, stroke_opacity=0.85))
    sparkle(svg, 88, 12, 11)
    sparkle(svg, 12, 88, 8)
    save("Effects/Booster Active", svg)


def boosters():
    booster_active()
    oven_pick()


def main():
    cakes()
    moves_badge()
    progress_track()
    progress_fill()
    star_empty()
    tick()
    coin()
    settings_glyph()
    boosters()
    print("wrote %d pictures" % len(WRITTEN))


if __name__ == "__main__":
    main()
