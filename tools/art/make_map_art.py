#!/usr/bin/env python3
"""make_map_art.py: draws the pictures of the level map and writes them under assets/ at their
resource paths: the strip's background pictures from the meadow at the bottom to the sky at the
top (assets/Map/Backgrounds/), the level buttons' faces, the lock, the trail's dot, the player
marker, the classic stall, the top bar's pill and the bonus plate (assets/Map/), and the map's
interface pictures (assets/UI/): the lives heart, the add mark, the five-moves booster and the
white glyphs of the round buttons. Run it from anywhere; it rewrites all of them. The helpers
are artlib.py's.

    python3 tools/art/make_map_art.py

Every background picture is 720 x 1280, one screen. Pictures of one kind share the colour of
their top and bottom edges (the meadow's green, the sky's blue), so they stack in any order
without a seam; the horizon goes from one to the other. The middle of each picture is kept calm:
the trail of level buttons swings across most of the width.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import *  # noqa: E402,F403

SHADOW = "#3b1e0c"
W, H = 720, 1280

# The edges every meadow picture and every sky picture shares.
MEADOW = "#a4d982"
MEADOW_LIGHT = "#b6e394"
SKY = "#a6dbf6"
SKY_LIGHT = "#c3e8fa"
SKY_TOP = "#86c9f0"


save = save_asset


# --- scenery -------------------------------------------------------------------------------------


def band(svg, edge, middle):
    """The picture's ground: its edge colour at top and bottom, a lighter band in the middle."""
    fill = svg.linear([(0, edge), (50, middle), (100, edge)])
    svg.add(rect(0, 0, W, H, fill=fill))


def grass_tufts(svg, rng, count, colour, y0=0, y1=H):
    for _ in range(count):
        x, y = rng.uniform(10, W - 10), rng.uniform(y0 + 20, y1 - 20)
        s = rng.uniform(0.7, 1.3)
        pts = [(x - 12 * s, y), (x - 7 * s, y - 14 * s), (x - 3 * s, y - 3 * s), (x, y - 18 * s), (x + 3 * s, y - 3 * s),
               (x + 8 * s, y - 13 * s), (x + 12 * s, y)]
        svg.add(path(pts, fill=colour, fill_opacity=0.55))


def flower(svg, x, y, r, petal, centre="#ffd54a"):
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        svg.add(circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.72, fill=petal))
    svg.add(circle(x, y, r * 0.55, fill=centre))


def flowers(svg, rng, count, y0=0, y1=H):
    petals = ["#ffffff", "#ffc2d9", "#ffe58a", "#d9c2ff"]
    for _ in range(count):
        x = rng.choice([rng.uniform(14, 170), rng.uniform(550, 706), rng.uniform(14, 706)])
        flower(svg, x, rng.uniform(y0 + 20, y1 - 20), rng.uniform(4.5, 7.5), rng.choice(petals))


def tree(svg, x, y, s, canopy="#5cb85a", fruit=None, rng=None):
    """A round tree standing at (x, y): trunk, shadow, three lobes of canopy and a highlight."""
    svg.add(ellipse(x, y + 4 * s, 46 * s, 10 * s, fill=SHADOW, fill_opacity=0.16))
    svg.add(rect(x - 8 * s, y - 60 * s, 16 * s, 64 * s, 5 * s, fill="#9b6a43", stroke="#6e4526", stroke_width=3 * s))
    dark = darken(canopy, 0.28)
    for dx, dy, r in ((-28, -76, 34), (28, -76, 34), (0, -104, 42)):
        svg.add(circle(x + dx * s, y + dy * s, (r + 4) * s, fill=dark))
    g = svg.radial([(0, lighten(canopy, 0.35)), (70, canopy), (100, darken(canopy, 0.1))], cx="38%", cy="30%", r="75%")
    for dx, dy, r in ((-28, -76, 34), (28, -76, 34), (0, -104, 42)):
        svg.add(circle(x + dx * s, y + dy * s, r * s, fill=g))
    svg.add(ellipse(x - 12 * s, y - 122 * s, 16 * s, 8 * s, fill="#ffffff", fill_opacity=0.35))
    if fruit and rng:
        for _ in range(6):
            fx, fy = x + rng.uniform(-48, 48) * s, y + rng.uniform(-128, -62) * s
            svg.add(circle(fx, fy, 7 * s, fill=darken(fruit, 0.3)))
            svg.add(circle(fx - 1 * s, fy - 1 * s, 6 * s, fill=fruit))
            svg.add(circle(fx - 2.5 * s, fy - 2.5 * s, 2 * s, fill="#ffffff", fill_opacity=0.7))


def bush(svg, x, y, s, colour="#6cc163"):
    svg.add(ellipse(x, y + 3 * s, 40 * s, 8 * s, fill=SHADOW, fill_opacity=0.14))
    dark = darken(colour, 0.25)
    for dx, dy, r in ((-22, -14, 20), (0, -24, 26), (22, -14, 20)):
        svg.add(circle(x + dx * s, y + dy * s, (r + 3) * s, fill=dark))
    for dx, dy, r in ((-22, -14, 20), (0, -24, 26), (22, -14, 20)):
        svg.add(circle(x + dx * s, y + dy * s, r * s, fill=colour))
    svg.add(ellipse(x - 6 * s, y - 38 * s, 10 * s, 5 * s, fill="#ffffff", fill_opacity=0.3))


def hill(svg, x0, x1, base, height, colour, op=1.0):
    """A rounded hill from x0 to x1 on the line y = base."""
    pts = []
    for k in range(41):
        t = k / 40
        pts.append((x0 + (x1 - x0) * t, base - height * math.sin(math.pi * t) ** 0.8))
    svg.add(path(pts + [(x1, base + 2), (x0, base + 2)], fill=colour, fill_opacity=op))


def fence(svg, x0, x1, y):
    n = int((x1 - x0) / 26)
    svg.add(rect(x0 - 4, y - 26, x1 - x0 + 8, 6, 3, fill="#f3dcb6", stroke="#b98a58", stroke_width=2))
    svg.add(rect(x0 - 4, y - 12, x1 - x0 + 8, 6, 3, fill="#f3dcb6", stroke="#b98a58", stroke_width=2))
    for k in range(n + 1):
        x = x0 + k * (x1 - x0) / max(1, n)
        svg.add(path([(x - 5, y), (x - 5, y - 34), (x, y - 40), (x + 5, y - 34), (x + 5, y)], fill="#fff1d8", stroke="#b98a58", stroke_width=2))


def cloud(svg, x, y, s, op=0.95):
    lobes = ((-46, 4, 26), (-18, -14, 34), (18, -18, 38), (50, 2, 26), (2, 8, 34))
    svg.add(ellipse(x + 4 * s, y + 26 * s, 76 * s, 10 * s, fill="#5c8fb8", fill_opacity=0.12))
    for dx, dy, r in lobes:
        svg.add(circle(x + dx * s, y + dy * s, r * s, fill="#dcecf8", fill_opacity=op))
    for dx, dy, r in lobes:
        svg.add(circle(x + dx * s, y + (dy - 4) * s, (r - 3) * s, fill="#ffffff", fill_opacity=op))


def bird(svg, x, y, s):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s" % (f(x - 14 * s), f(y), f(x - 7 * s), f(y - 9 * s), f(x), f(y),
                                              f(x + 7 * s), f(y - 9 * s), f(x + 14 * s), f(y))
    svg.add(rawpath(d, fill="none", stroke="#4d6f8f", stroke_width=3 * s, stroke_linecap="round", stroke_opacity=0.7))


def balloon(svg, x, y, s, top, stripe):
    svg.add(path([(x - 16 * s, y + 58 * s), (x - 8 * s, y + 92 * s)], closed=False, stroke="#7a5533", stroke_width=2 * s))
    svg.add(path([(x + 16 * s, y + 58 * s), (x + 8 * s, y + 92 * s)], closed=False, stroke="#7a5533", stroke_width=2 * s))
    svg.add(rect(x - 11 * s, y + 90 * s, 22 * s, 18 * s, 4 * s, fill="#c98a4b", stroke="#7a5533", stroke_width=2 * s))
    env = []
    for k in range(49):
        t = 2 * math.pi * k / 48
        r = 44 * s * (1 - 0.18 * max(0, math.sin(t)) ** 2)
        env.append((x + r * math.cos(t), y + r * math.sin(t) * 1.12 + (14 * s if math.sin(t) > 0 else 0) * math.sin(t)))
    body = svg.radial([(0, lighten(top, 0.4)), (60, top), (100, darken(top, 0.2))], cx="35%", cy="30%", r="75%")
    svg.add(path(env, fill=body, stroke=darken(top, 0.45), stroke_width=3 * s))
    for dx in (-20, 0, 20):
        pts = [(x + dx * s * 0.55, y - 48 * s), (x + dx * s * 1.05 - 6 * s, y), (x + dx * s * 0.5, y + 56 * s),
               (x + dx * s * 0.5 + 5 * s, y + 56 * s), (x + dx * s * 1.05 + 6 * s, y), (x + dx * s * 0.55 + 4 * s, y - 48 * s)]
        svg.add(path(pts, fill=stripe, fill_opacity=0.85))
    svg.add(ellipse(x - 16 * s, y - 22 * s, 10 * s, 16 * s, fill="#ffffff", fill_opacity=0.45))


def meadow_scatter(svg, rng):
    grass_tufts(svg, rng, 36, "#6fb65d")
    flowers(svg, rng, 30)
    for _ in range(10):
        x, y = rng.uniform(30, W - 30), rng.uniform(40, H - 40)
        svg.add(ellipse(x, y, rng.uniform(30, 60), rng.uniform(10, 18), fill=MEADOW_LIGHT, fill_opacity=0.6))


# --- the background pictures ---------------------------------------------------------------------


def bakery(svg, x, y, s):
    """The little bakery the map starts from, standing at (x, y)."""
    svg.add(ellipse(x, y + 6 * s, 120 * s, 16 * s, fill=SHADOW, fill_opacity=0.18))
    wall = svg.linear([(0, "#fff4e0"), (100, "#f2d6aa")])
    svg.add(rect(x - 92 * s, y - 120 * s, 184 * s, 124 * s, 8 * s, fill=wall, stroke="#9a6a3a", stroke_width=4 * s))
    roof = [(x - 116 * s, y - 112 * s), (x, y - 200 * s), (x + 116 * s, y - 112 * s)]
    svg.add(path(rounded_poly(roof, 10 * s, 4), fill="#e8607d", stroke="#8f2440", stroke_width=5 * s, stroke_linejoin="round"))
    for k in range(5):
        xx = x - 80 * s + k * 40 * s
        svg.add(circle(xx, y - 112 * s, 14 * s, fill="#ffffff", stroke="#d9d0c4", stroke_width=2 * s))
    svg.add(rect(x + 40 * s, y - 232 * s, 26 * s, 60 * s, 4 * s, fill="#c98a4b", stroke="#7a4b26", stroke_width=3 * s))
    for k, (dx, dy, r) in enumerate(((54, -250, 12), (66, -272, 15), (82, -298, 18))):
        svg.add(circle(x + dx * s, y + dy * s, r * s, fill="#ffffff", fill_opacity=0.75 - 0.15 * k))
    svg.add(rect(x - 22 * s, y - 76 * s, 44 * s, 80 * s, 20 * s, fill="#a35f34", stroke="#6e3b22", stroke_width=4 * s))
    svg.add(circle(x + 12 * s, y - 36 * s, 4 * s, fill="#ffd54a"))
    for dx in (-62, 62):
        svg.add(rect(x + dx * s - 22 * s, y - 92 * s, 44 * s, 40 * s, 6 * s, fill="#8fd3ff", stroke="#6e3b22", stroke_width=4 * s))
        svg.add(line((x + dx * s, y - 92 * s), (x + dx * s, y - 52 * s), stroke="#6e3b22", stroke_width=3 * s))
        svg.add(path([(x + dx * s - 26 * s, y - 94 * s), (x + dx * s + 26 * s, y - 94 * s), (x + dx * s + 20 * s, y - 106 * s),
                      (x + dx * s - 20 * s, y - 106 * s)], fill="#ffffff", stroke="#c9b9a8", stroke_width=2 * s))
    # The sign: a cookie on a bracket.
    svg.add(circle(x, y - 148 * s, 20 * s, fill="#f2b36a", stroke="#8c4512", stroke_width=3 * s))
    for dx, dy in ((-7, -5), (6, -8), (-2, 6), (8, 5)):
        svg.add(circle(x + dx * s, y - 148 * s + dy * s, 3 * s, fill="#6e3b22"))


def start_picture():
    """The bottom of the map: the bakery, a sandy path up to level 1, the meadow around."""
    rng = random.Random(11)
    svg = Svg(W, H)
    band(svg, MEADOW, MEADOW_LIGHT)
    meadow_scatter(svg, rng)
    # The path from the bakery's door to the first level (at x 360, 560 from the top).
    pts = []
    for k in range(41):
        t = k / 40
        x = 360 + 170 * t ** 1.6 + 24 * math.sin(t * 5)
        pts.append((x, 600 + 560 * t))
    left = [(x - 22 - 16 * (y - 600) / 560, y) for x, y in pts]
    right = [(x + 22 + 16 * (y - 600) / 560, y) for x, y in reversed(pts)]
    svg.add(path(left + right, fill="#f3dcae", stroke="#d9b27a", stroke_width=3))
    for x, y in pts[4::5]:
        svg.add(ellipse(x + rng.uniform(-8, 8), y, 5, 3, fill="#d9b27a", fill_opacity=0.8))
    tree(svg, 62, 1250, 1.0, canopy="#58b35e", fruit="#ff6b6b", rng=rng)
    bush(svg, 660, 700, 0.9)
    bush(svg, 40, 520, 0.8, "#78c96b")
    tree(svg, 680, 420, 0.85, canopy="#63bd5c")
    fence(svg, 30, 200, 1120)
    bakery(svg, 540, 1230, 1.05)
    save("Map/Backgrounds/start", svg)


def meadow_picture(name, seed, orchard):
    rng = random.Random(seed)
    svg = Svg(W, H)
    band(svg, MEADOW, MEADOW_LIGHT)
    meadow_scatter(svg, rng)
    # Trees and bushes keep to the edges; the trail crosses the middle.
    for k in range(3):
        y = 260 + k * 400 + rng.uniform(-60, 60)
        side = (k + seed) % 2
        x = rng.uniform(20, 80) if side == 0 else rng.uniform(640, 700)
        if orchard:
            tree(svg, x, y, rng.uniform(0.8, 1.0), canopy=rng.choice(["#58b35e", "#63bd5c"]),
                 fruit=rng.choice(["#ff6b6b", "#ffb347", "#ff8fb1"]), rng=rng)
        else:
            tree(svg, x, y, rng.uniform(0.75, 0.95), canopy=rng.choice(["#58b35e", "#4fa85a"]))
        bush(svg, (W - x) * 0.12 + (x if x < 360 else x - 40), y + 200, rng.uniform(0.6, 0.85),
             rng.choice(["#6cc163", "#78c96b"]))
    if not orchard:
        # A pond with a lily pad.
        svg.add(ellipse(620, 900, 76, 30, fill="#6cb8e0", stroke="#4f95bd", stroke_width=3))
        svg.add(ellipse(604, 892, 42, 12, fill="#ffffff", fill_opacity=0.35))
        svg.add(ellipse(646, 908, 14, 6, fill="#58b35e"))
        fence(svg, 20, 160, 640)
    else:
        for x, y in ((120, 1160), (600, 140)):
            svg.add(rect(x - 18, y - 24, 36, 26, 5, fill="#c98a4b", stroke="#7a4b26", stroke_width=3))
            for dx in (-9, 0, 9):
                svg.add(circle(x + dx, y - 28, 7, fill="#ff6b6b", stroke="#b03a3a", stroke_width=1.5))
    save("Map/Backgrounds/" + name, svg)


def horizon_picture():
    """The meadow rolls into hills, and the sky opens above them."""
    rng = random.Random(29)
    svg = Svg(W, H)
    sky = svg.linear([(0, SKY), (45, "#dff3fb"), (55, "#eef9f2"), (56, MEADOW_LIGHT), (100, MEADOW)])
    svg.add(rect(0, 0, W, H, fill=sky))
    cloud(svg, 150, 210, 0.8)
    cloud(svg, 580, 120, 0.6, op=0.85)
    for x, y in ((420, 300), (452, 288)):
        bird(svg, x, y, 1.0)
    # Hills, far to near, each a little greener.
    hill(svg, -120, 380, 760, 150, "#a9d3c4", 0.9)
    hill(svg, 300, 860, 760, 190, "#9ccbb4", 0.9)
    hill(svg, -80, 520, 820, 120, "#8ccc7a")
    hill(svg, 380, 820, 830, 150, "#86c774")
    svg.add(rect(0, 820, W, 30, fill="#8fcf7b"))
    hill(svg, -160, 900, 900, 90, "#9bd47f")
    grass_tufts(svg, rng, 18, "#6fb65d", 900, H)
    flowers(svg, rng, 14, 900, H)
    # A windmill on the far hill.
    x, y = 560, 600
    svg.add(path([(x - 18, y + 80), (x - 10, y), (x + 10, y), (x + 18, y + 80)], fill="#fff4e0", stroke="#9a6a3a", stroke_width=3))
    svg.add(path([(x - 14, y + 2), (x, y - 16), (x + 14, y + 2)], fill="#e8607d", stroke="#8f2440", stroke_width=3))
    for k in range(4):
        a = math.radians(30 + 90 * k)
        tip = (x + 70 * math.cos(a), y + 70 * math.sin(a))
        side = (x + 70 * math.cos(a) - 14 * math.sin(a), y + 70 * math.sin(a) + 14 * math.cos(a))
        svg.add(path([(x, y), tip, side], fill="#ffffff", stroke="#9a6a3a", stroke_width=2.5))
    svg.add(circle(x, y, 6, fill="#9a6a3a"))
    tree(svg, 70, 1000, 0.7, canopy="#58b35e")
    bush(svg, 650, 1180, 0.8)
    save("Map/Backgrounds/horizon", svg)


def sky_picture(name, seed, with_balloon):
    rng = random.Random(seed)
    svg = Svg(W, H)
    band(svg, SKY, SKY_LIGHT)
    # Soft haze, then clouds that keep to the sides.
    for _ in range(6):
        svg.add(ellipse(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(120, 220), rng.uniform(30, 50), fill="#ffffff",
                        fill_opacity=0.18))
    for k in range(4):
        y = 160 + k * 320 + rng.uniform(-40, 40)
        x = rng.uniform(40, 140) if (k + seed) % 2 == 0 else rng.uniform(580, 680)
        cloud(svg, x, y, rng.uniform(0.7, 1.0))
    for _ in range(3):
        bird(svg, rng.uniform(200, 520), rng.uniform(100, 1200), rng.uniform(0.8, 1.1))
    for _ in range(10):
        sparkle(svg, rng.uniform(20, 700), rng.uniform(20, 1260), rng.uniform(4, 7), op=0.7)
    if with_balloon:
        balloon(svg, 640, 700, 0.75, "#ff8fb1", "#ffe58a")
    else:
        balloon(svg, 80, 860, 0.6, "#7fd0a8", "#ffffff")
    save("Map/Backgrounds/" + name, svg)


def top_picture():
    """The top of the map: the sun, and a castle of cake on a cloud."""
    rng = random.Random(41)
    svg = Svg(W, H)
    sky = svg.linear([(0, SKY_TOP), (100, SKY)])
    svg.add(rect(0, 0, W, H, fill=sky))
    # The sun's rays and face.
    for k in range(12):
        a = math.radians(30 * k)
        p0 = (600 + 70 * math.cos(a - 0.12), 140 + 70 * math.sin(a - 0.12))
        p1 = (600 + 120 * math.cos(a), 140 + 120 * math.sin(a))
        p2 = (600 + 70 * math.cos(a + 0.12), 140 + 70 * math.sin(a + 0.12))
        svg.add(path([p0, p1, p2], fill="#ffe58a", fill_opacity=0.8))
    sun = svg.radial([(0, "#fff7c2"), (70, "#ffd54a"), (100, "#f5b316")], cx="40%", cy="35%", r="70%")
    svg.add(circle(600, 140, 62, fill=sun, stroke="#e59a10", stroke_width=4))
    # The cake castle on its cloud, with tiers of sponge and icing.
    cloud(svg, 330, 520, 2.2)
    tiers = ((330, 470, 190, 90, "#ffb3c8"), (330, 380, 140, 90, "#fff1d6"), (330, 300, 90, 80, "#c9f0d6"))
    for x, y, w, h, col in tiers:
        svg.add(rect(x - w / 2, y - h, w, h, 14, fill=col, stroke="#9a4a6a", stroke_width=4))
        drips = []
        for k in range(11):
            t = k / 10
            drips.append((x - w / 2 + w * t, y - h + 22 + (10 if k % 2 else 0)))
        svg.add(path([(x - w / 2, y - h + 8)] + drips + [(x + w / 2, y - h + 8), (x + w / 2, y - h), (x - w / 2, y - h)],
                     fill="#ffffff", fill_opacity=0.9))
        for k in range(int(w / 40)):
            xx = x - w / 2 + 24 + k * 40
            svg.add(rect(xx - 8, y - h * 0.55, 16, 24, 8, fill="#8fd3ff", stroke="#9a4a6a", stroke_width=2.5))
    for dx in (-60, 60):
        svg.add(path([(330 + dx - 16, 300), (330 + dx, 240), (330 + dx + 16, 300)], fill="#ff8fb1", stroke="#9a4a6a",
                     stroke_width=3, stroke_linejoin="round"))
    svg.add(rect(330 - 3, 170, 6, 50, 3, fill="#fff4e0", stroke="#9a4a6a", stroke_width=2))
    svg.add(path([(333, 172), (370, 184), (333, 196)], fill="#ff6b6b", stroke="#9a2a3a", stroke_width=2))
    svg.add(circle(330, 214, 16, fill="#ff5a6e", stroke="#9a2a3a", stroke_width=3))
    svg.add(circle(324, 208, 4, fill="#ffffff", fill_opacity=0.8))
    for _ in range(16):
        sparkle(svg, rng.uniform(30, 690), rng.uniform(40, 1240), rng.uniform(4, 9), op=0.8)
    for k in range(3):
        cloud(svg, 90 + 270 * k + rng.uniform(-30, 30), 820 + 160 * (k % 2), rng.uniform(0.7, 0.95))
    cloud(svg, 90, 1180, 0.9)
    cloud(svg, 640, 1120, 0.8)
    save("Map/Backgrounds/top", svg)


# --- level buttons and the marks on the strip ----------------------------------------------------


def level_face(name, top, middle, bottom, rim, ring=None, dashed=False):
    """A round glossy button face (100 x 100) the level's number is written on."""
    svg = Svg(100, 100)
    svg.add(ellipse(50, 92, 34, 6, fill=SHADOW, fill_opacity=0.2))
    if ring:
        ring_fill = svg.linear([(0, lighten(ring, 0.35)), (100, darken(ring, 0.15))])
        svg.add(circle(50, 48, 46, fill=ring_fill, stroke=darken(ring, 0.45), stroke_width=3))
    svg.add(circle(50, 52, 40, fill=rim))
    body = svg.radial([(0, top), (55, middle), (100, bottom)], cx="38%", cy="30%", r="75%")
    if dashed:
        svg.add(circle(50, 48, 40, fill=body))
        svg.add(circle(50, 48, 37, fill="none", stroke=rim, stroke_width=3.5, stroke_dasharray="7 6"))
    else:
        svg.add(circle(50, 48, 40, fill=rim))
        svg.add(circle(50, 48, 35.5, fill=body))
    gloss = svg.linear([(0, "#ffffff", 0.7), (100, "#ffffff", 0.05)])
    svg.add(ellipse(50, 28, 24, 11, fill=gloss))
    save("Map/" + name, svg)


def lock():
    svg = Svg(100, 100)
    svg.add(ellipse(50, 93, 26, 5, fill=SHADOW, fill_opacity=0.22))
    shackle = "M30 48 L30 34 Q30 12 50 12 Q70 12 70 34 L70 48"
    svg.add(rawpath(shackle, fill="none", stroke="#4d4f5a", stroke_width=14, stroke_linecap="round"))
    svg.add(rawpath(shackle, fill="none", stroke="#c9ccd6", stroke_width=7, stroke_linecap="round"))
    body = svg.linear([(0, "#ffd978"), (100, "#e0a32e")])
    svg.add(rect(18, 42, 64, 48, 12, fill="#7a5312"))
    svg.add(rect(21, 45, 58, 42, 10, fill=body))
    svg.add(rect(26, 48, 48, 10, 5, fill="#ffffff", fill_opacity=0.4))
    svg.add(circle(50, 64, 7, fill="#7a5312"))
    svg.add(rect(47, 66, 6, 13, 3, fill="#7a5312"))
    save("Map/lock", svg)


def path_dot():
    """A stepping stone of the trail: a cream biscuit with a caramel rim."""
    svg = Svg(100, 100)
    svg.add(ellipse(50, 74, 40, 16, fill=SHADOW, fill_opacity=0.22))
    svg.add(circle(50, 52, 42, fill="#a8672e"))
    svg.add(circle(50, 48, 42, fill="#c98a4b"))
    body = svg.radial([(0, "#ffffff"), (100, "#ffe2b0")], cx="40%", cy="35%", r="70%")
    svg.add(circle(50, 45, 32, fill=body))
    save("Map/path_dot", svg)


def person():
    """The player marker: a plum map pin with a chef's hat in it."""
    svg = Svg(100, 120)
    svg.add(ellipse(50, 112, 20, 5, fill=SHADOW, fill_opacity=0.25))
    pin = []
    for k in range(61):
        t = math.pi * 0.75 + 1.5 * math.pi * k / 60
        pin.append((50 + 40 * math.cos(t), 44 + 40 * math.sin(t)))
    pin = [(50, 108)] + pin
    svg.add(path(pin, fill="#4f1d55"))
    body = svg.radial([(0, "#f3a8e8"), (60, "#b04fb0"), (100, "#7a2c80")], cx="38%", cy="28%", r="75%")
    inner = [(50, 100)] + [(50 + 35 * math.cos(math.pi * 0.75 + 1.5 * math.pi * k / 60),
                            44 + 35 * math.sin(math.pi * 0.75 + 1.5 * math.pi * k / 60)) for k in range(61)]
    svg.add(path(inner, fill=body))
    svg.add(circle(50, 44, 24, fill="#ffffff"))
    # The hat: a puff on a band.
    for dx, dy, r in ((-9, 40, 9), (9, 40, 9), (0, 34, 11)):
        svg.add(circle(50 + dx, dy, r, fill="#f4f0ff", stroke="#7a2c80", stroke_width=2.5))
    svg.add(rect(39, 44, 22, 12, 3, fill="#f4f0ff", stroke="#7a2c80", stroke_width=2.5))
    svg.add(ellipse(40, 20, 11, 5, fill="#ffffff", fill_opacity=0.55))
    save("Map/person", svg)


def classic_stall():
    """The classic stall: a striped awning with a sign board, two posts and a wooden counter."""
    svg = Svg(300, 260)
    svg.add(ellipse(150, 248, 130, 10, fill=SHADOW, fill_opacity=0.2))
    for x in (42, 258):
        svg.add(rect(x - 7, 80, 14, 160, 5, fill="#c98a4b", stroke="#7a4b26", stroke_width=3))
    counter = svg.linear([(0, "#e6a86a"), (100, "#b87438")])
    svg.add(rect(22, 150, 256, 92, 12, fill=counter, stroke="#7a4b26", stroke_width=4))
    for y in (178, 208):
        svg.add(line((30, y), (270, y), stroke="#8c5a2e", stroke_width=2, stroke_opacity=0.5))
    svg.add(rect(14, 140, 272, 18, 8, fill="#f3c98a", stroke="#7a4b26", stroke_width=3))
    # The awning: pink and cream stripes with a scalloped edge.
    n = 8
    for k in range(n):
        x0 = 10 + k * 280 / n
        col = "#ff7fa6" if k % 2 == 0 else "#fff4e8"
        svg.add(path([(x0 + 10, 44), (x0 + 280 / n + 10, 44), (x0 + 280 / n, 92), (x0, 92)], fill=col))
    scallops = [(10, 92)]
    for k in range(n):
        x0 = 10 + k * 280 / n
        for j in range(1, 13):
            t = j / 12
            scallops.append((x0 + 280 / n * t, 92 + 14 * math.sin(math.pi * t)))
    scallops.append((290, 92))
    cols = []
    for k in range(n):
        x0 = 10 + k * 280 / n
        pts = [(x0, 92)] + [(x0 + 280 / n * j / 12, 92 + 14 * math.sin(math.pi * j / 12)) for j in range(13)]
        cols.append(path(pts, fill="#ff7fa6" if k % 2 == 0 else "#fff4e8"))
    for c in cols:
        svg.add(c)
    svg.add(path([(20, 44), (280, 44), (290, 92)] + scallops[::-1][1:], fill="none", stroke="#a3335a", stroke_width=4,
                 stroke_linejoin="round"))
    # The sign board the word "Classic" is written on.
    svg.add(rect(70, 10, 160, 46, 18, fill="#fff4e0", stroke="#a3335a", stroke_width=4))
    save("Map/classic_stall", svg)


def hud_pill():
    """The plate a counter of the top bar sits on: chocolate in a cream rim."""
    svg = Svg(170, 66)
    svg.add(rect(2, 6, 166, 58, 29, fill="#3b1408", fill_opacity=0.25))
    svg.add(rect(2, 2, 166, 58, 29, fill="#fff2d6"))
    body = svg.linear([(0, "#8c4a2e"), (100, "#5b2a1c")])
    svg.add(rect(6, 6, 158, 50, 25, fill=body, fill_opacity=0.92))
    svg.add(rect(18, 9, 134, 14, 7, fill="#ffffff", fill_opacity=0.16))
    save("Map/hud_pill", svg)


def hud_shade():
    """A soft shade under the top bar, so its counters read over any part of the map."""
    svg = Svg(720, 200)
    shade = svg.linear([(0, "#3b1e0c", 0.38), (60, "#3b1e0c", 0.12), (100, "#3b1e0c", 0)])
    svg.add(rect(0, 0, 720, 200, fill=shade))
    save("Map/hud_shade", svg)


def bonus_plate():
    svg = Svg(100, 100)
    svg.add(ellipse(50, 92, 30, 5, fill=SHADOW, fill_opacity=0.2))
    svg.add(circle(50, 50, 44, fill="#c07a00"))
    ring = svg.linear([(0, "#fff3a0"), (100, "#e79400")])
    svg.add(circle(50, 48, 42, fill=ring))
    svg.add(circle(50, 48, 35, fill="#fffaf0"))
    save("Map/bonus_plate", svg)


def soon():
    """A level still baking: an oven with a cake rising behind its glowing window."""
    svg = Svg(200, 200)
    svg.add(ellipse(100, 188, 80, 9, fill=SHADOW, fill_opacity=0.2))
    body = svg.linear([(0, "#fff4e8"), (100, "#e9d3bd")])
    svg.add(rect(24, 30, 152, 152, 22, fill=body, stroke="#8c5a3a", stroke_width=5))
    for k, x in enumerate((56, 86, 116, 146)):
        svg.add(circle(x, 52, 9, fill="#e8607d" if k == 3 else "#c9b29a", stroke="#8c5a3a", stroke_width=2.5))
    glow = svg.radial([(0, "#ffe9a8"), (70, "#ffb347"), (100, "#e0782a")], cx="50%", cy="60%", r="70%")
    svg.add(rect(44, 74, 112, 86, 14, fill="#6e3b22"))
    svg.add(rect(50, 80, 100, 74, 10, fill=glow))
    svg.add(rect(72, 118, 56, 30, 8, fill="#ffb3c8", stroke="#9a4a6a", stroke_width=3))
    svg.add(rect(72, 112, 56, 12, 6, fill="#ffffff"))
    svg.add(rect(56, 84, 40, 10, 5, fill="#ffffff", fill_opacity=0.35))
    save("Map/soon", svg)


# --- the map's interface pictures ----------------------------------------------------------------


def heart_points(cx, cy, s, n=120):
    pts = []
    for k in range(n):
        t = 2 * math.pi * k / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return pts


def heart():
    svg = Svg(100, 100)
    svg.add(ellipse(50, 94, 30, 5, fill=SHADOW, fill_opacity=0.2))
    svg.add(path(heart_points(50, 50, 2.85), fill="#7c1d34"))
    svg.add(path(heart_points(50, 46, 2.85), fill="#7c1d34"))
    body = svg.radial([(0, "#ff9aa3"), (55, "#e8435c"), (100, "#b0233d")], cx="38%", cy="30%", r="75%")
    svg.add(path(heart_points(50, 46, 2.5), fill=body))
    svg.add(ellipse(33, 27, 10, 6, fill="#ffffff", fill_opacity=0.75, transform="rotate(-30 33 27)"))
    save("UI/heart", svg)


def add_mark():
    svg = Svg(100, 100)
    green_candy(svg, "M50 30 L50 70 M30 50 L70 50", 12)
    save("UI/add", svg)


def booster_moves():
    """The five-moves begin booster: a golden burst the "+5" is written on."""
    svg = Svg(100, 100)
    svg.add(ellipse(50, 93, 30, 5, fill=SHADOW, fill_opacity=0.2))
    burst = rounded_poly(star_vertices(50, 50, 46, 37, 12), 3, 3)
    svg.add(path(transform(burst, dy=3), fill="#8c4512"))
    svg.add(path(burst, fill="#8c4512"))
    body = svg.radial([(0, "#fff3a0"), (55, "#ffc233"), (100, "#f08c2e")], cx="38%", cy="30%", r="75%")
    svg.add(path(transform(burst, sx=0.9), fill=body))
    svg.add(ellipse(50, 28, 22, 9, fill="#ffffff", fill_opacity=0.45))
    save("UI/booster_moves", svg)


# White glyphs with a translucent drop, drawn on the round buttons like the settings gear.
DROP = "#123a66"


def glyph(name, items):
    """items: (kind, data, attrs) drawn in white over the same in a translucent drop."""
    svg = Svg(100, 100)
    for pass_ in (0, 1):
        for kind, data, kw in items:
            kw = dict(kw)
            if pass_ == 0:
                for k in ("fill", "stroke"):
                    if kw.get(k) not in (None, "none"):
                        kw[k] = DROP
                kw["transform"] = "translate(0 4)"
                kw["opacity"] = 0.35
            if kind == "d":
                svg.add(rawpath(data, **kw))
            elif kind == "p":
                svg.add(path(data, **kw))
            elif kind == "c":
                svg.add(circle(*data, **kw))
            elif kind == "r":
                svg.add(rect(*data, **kw))
    save("UI/glyph_" + name, svg)


def glyphs():
    white = {"fill": "#ffffff"}
    stroke = {"fill": "none", "stroke": "#ffffff", "stroke_width": 8, "stroke_linecap": "round", "stroke_linejoin": "round"}
    glyph("calendar", [
        ("r", (18, 24, 64, 60, 10), white),
        ("r", (25, 42, 50, 35, 5), {"fill": "#f2892e"}),
        ("d", "M34 16 L34 30 M66 16 L66 30", stroke),
        ("d", "M38 54 L45 54 M55 54 L62 54 M38 66 L45 66 M55 66 L62 66", dict(stroke, stroke_width=6)),
    ])
    spokes = " ".join("M50 50 L%s %s" % (f(50 + 30 * math.cos(math.radians(45 * k))), f(50 + 30 * math.sin(math.radians(45 * k))))
                      for k in range(8))
    glyph("wheel", [
        ("c", (50, 50, 36), {"fill": "none", "stroke": "#ffffff", "stroke_width": 8}),
        ("d", spokes, dict(stroke, stroke_width=5)),
        ("c", (50, 50, 8), white),
        ("p", [(42, 6), (58, 6), (50, 20)], white),
    ])
    glyph("gift", [
        ("r", (20, 44, 60, 42, 6), white),
        ("r", (14, 32, 72, 16, 5), white),
        ("r", (45, 32, 10, 54, 0), {"fill": "#41b449"}),
        ("d", "M50 32 Q36 10 28 22 Q24 32 50 32 Q76 32 72 22 Q64 10 50 32", dict(stroke, stroke_width=6)),
    ])
    glyph("friends", [
        ("c", (36, 36, 13), white),
        ("d", "M14 80 Q14 54 36 54 Q58 54 58 80 Z", white),
        ("c", (66, 32, 11), white),
        ("d", "M56 50 Q62 46 68 46 Q88 46 88 72 L62 72", white),
    ])
    glyph("letter", [
        ("r", (14, 26, 72, 50, 8), white),
        ("d", "M20 32 L50 56 L80 32", dict(stroke, stroke="#e03f59", stroke_width=6)),
    ])
    glyph("thumb", [
        ("r", (14, 46, 16, 38, 5), white),
        ("d", "M34 84 L34 48 L48 20 Q56 14 58 26 L54 42 L78 42 Q88 44 84 56 L78 78 Q76 84 68 84 Z", white),
    ])
    glyph("arrow", [
        ("p", [(50, 12), (84, 50), (62, 50), (62, 86), (38, 86), (38, 50), (16, 50)], dict(white, stroke="#ffffff",
                                                                                             stroke_width=4, stroke_linejoin="round")),
    ])
    glyph("plus", [("d", "M50 22 L50 78 M22 50 L78 50", dict(stroke, stroke_width=14))])


def main():
    start_picture()
    meadow_picture("meadow_1", 3, orchard=True)
    meadow_picture("meadow_2", 5, orchard=False)
    horizon_picture()
    sky_picture("sky_1", 7, with_balloon=True)
    sky_picture("sky_2", 9, with_balloon=False)
    top_picture()
    level_face("level_opened", "#fff0b8", "#ffb347", "#ea7a1c", "#8c4512")
    level_face("level_current", "#ffc2ec", "#e35db5", "#a3307f", "#5e1650", ring="#ffd24a")
    level_face("level_locked", "#f1f1f4", "#c3c3cc", "#9a9aa6", "#66666f")
    level_face("level_soon", "#f4f8fc", "#d5e0ea", "#b3c2d2", "#7d8da0", dashed=True)
    lock()
    path_dot()
    person()
    classic_stall()
    hud_pill()
    hud_shade()
    bonus_plate()
    soon()
    heart()
    add_mark()
    booster_moves()
    glyphs()


if __name__ == "__main__":
    main()
