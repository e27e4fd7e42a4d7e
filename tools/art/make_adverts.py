#!/usr/bin/env python3
"""make_adverts.py: draws the house adverts' pictures and writes them under assets/Adverts/: the
banner strip, the full-screen poster of the interstitial, the rewarded video's kitchen and the
video's progress bar. The words, the cakes and the hopping pieces are laid over them by the game
(src/services/HouseAdScreens.cpp), so the pictures hold no text. The helpers are artlib.py's.

    python3 tools/art/make_adverts.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import *  # noqa: E402,F403

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
PLUM_LINE = "#5b1a48"
PIECE_HUES = ["#5cb8f0", "#5fd39a", "#ffae5c", "#b36ad8", "#f0506a", "#ffd64d"]


def save(rel, svg):
    full = os.path.join(ASSETS, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(svg.text())
    print(full)


def plum(svg, cx, cy, r):
    """The game's plum: a glossy purple fruit with a stalk and a leaf."""
    svg.add(ellipse(cx, cy + r * 0.92, r * 0.8, r * 0.16, fill="#3b1e0c", fill_opacity=0.2))
    body = svg.radial([(0, "#e2a6f0"), (45, "#9b3fb8"), (100, "#5e1a78")], cx="36%", cy="30%", r="72%")
    svg.add(circle(cx, cy, r, fill=body, stroke="#3f0f52", stroke_width=r * 0.08))
    svg.add(rawpath("M%s %s Q%s %s %s %s" % (f(cx), f(cy - r * 0.75), f(cx - r * 0.1), f(cy - r * 0.1), f(cx), f(cy + r * 0.6)),
                    fill="none", stroke="#4a1260", stroke_width=r * 0.06, stroke_opacity=0.5))
    svg.add(ellipse(cx - r * 0.36, cy - r * 0.4, r * 0.3, r * 0.18, fill="#ffffff", fill_opacity=0.6,
                    transform="rotate(-30 %s %s)" % (f(cx - r * 0.36), f(cy - r * 0.4))))
    svg.add(line((cx, cy - r * 0.9), (cx + r * 0.12, cy - r * 1.25), stroke="#6e3b22", stroke_width=r * 0.1, stroke_linecap="round"))
    leaf = [(cx + r * 0.1, cy - r * 1.15), (cx + r * 0.55, cy - r * 1.45), (cx + r * 0.95, cy - r * 1.25),
            (cx + r * 0.55, cy - r * 1.02)]
    svg.add(path(rounded_poly(leaf, r * 0.25), fill="#6fd08c", stroke="#237a4b", stroke_width=r * 0.06))


def confetti(svg, rnd, box, count, size):
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        a = rnd.uniform(0, 180)
        col = rnd.choice(PIECE_HUES)
        svg.add(rect(x - size, y - size * 0.3, size * 2, size * 0.6, rx=size * 0.3, fill=col, fill_opacity=0.85,
                     transform="rotate(%s %s %s)" % (f(a), f(x), f(y))))


def hills(svg, w, h, top):
    far = svg.linear([(0, "#b4e48e"), (100, "#7fc46a")])
    near = svg.linear([(0, "#8fd372"), (100, "#4e9e4d")])
    pts = [(0, h)] + [(x, top + 30 - 40 * math.sin(math.pi * x / w * 1.3 + 0.4)) for x in range(0, w + 1, 12)] + [(w, h)]
    svg.add(path(pts, fill=far))
    pts = [(0, h)] + [(x, top + 110 - 55 * math.sin(math.pi * x / w * 1.1 + 2.2)) for x in range(0, w + 1, 12)] + [(w, h)]
    svg.add(path(pts, fill=near))


# --- the banner: 640 x 100 ------------------------------------------------------------------------


def banner():
    w, h = 640, 100
    svg = Svg(w, h)
    body = svg.linear([(0, "#c65aa8"), (55, "#9a3487"), (100, "#7a2268")])
    svg.add(rect(1.5, 1.5, w - 3, h - 3, rx=20, fill=body, stroke=PLUM_LINE, stroke_width=3))
    gloss = svg.linear([(0, "#ffffff", 0.32), (100, "#ffffff", 0.0)])
    svg.add(rect(8, 5, w - 16, h * 0.42, rx=15, fill=gloss))
    rnd = random.Random(5)
    for _ in range(26):
        x, y = rnd.uniform(96, 500), rnd.uniform(10, 90)
        svg.add(circle(x, y, rnd.uniform(1.2, 2.6), fill="#ffffff", fill_opacity=rnd.uniform(0.12, 0.3)))
    # The icon: a plum on a cream tile.
    tile = svg.linear([(0, "#fff6e6"), (100, "#f6dcb4")])
    svg.add(rect(16, 14, 72, 72, rx=18, fill=tile, stroke=PLUM_LINE, stroke_width=2.5))
    plum(svg, 52, 56, 22)
    # The play button the game writes "PLAY" on.
    bx, by, bw, bh = 506, 22, 120, 56
    svg.add(rect(bx, by + 5, bw, bh, rx=28, fill="#1e6a2c"))
    face = svg.linear([(0, "#a3ec74"), (100, "#41b449")])
    svg.add(rect(bx, by, bw, bh, rx=28, fill=face, stroke="#1e6a2c", stroke_width=3))
    svg.add(rect(bx + 10, by + 5, bw - 20, bh * 0.36, rx=10, fill="#ffffff", fill_opacity=0.35))
    save("Adverts/banner", svg)


# --- the interstitial's poster: 720 x 1280 ----------------------------------------------------------


def interstitial():
    w, h = 720, 1280
    svg = Svg(w, h)
    sky = svg.linear([(0, "#ffc9e0"), (45, "#ffe2cf"), (100, "#fff1d6")])
    svg.add(rect(0, 0, w, h, fill=sky))
    # Rays from behind the cake.
    cx, cy = 360, 700
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = a0 + math.radians(10)
        pts = [(cx, cy), (cx + 900 * math.cos(a0), cy + 900 * math.sin(a0)), (cx + 900 * math.cos(a1), cy + 900 * math.sin(a1))]
        svg.add(path(pts, fill="#ffffff", fill_opacity=0.18))
    glow = svg.radial([(0, "#fffbe8", 0.95), (60, "#fff1c4", 0.5), (100, "#fff1c4", 0.0)], cx="50%", cy="50%", r="50%")
    svg.add(circle(cx, cy, 300, fill=glow))
    hills(svg, w, h, 930)
    # The card the headline and its line sit on.
    card = svg.linear([(0, "#fffaf0"), (100, "#fbe7c6")])
    svg.add(rect(44, 118, w - 88, 286, rx=40, fill="#3b1e0c", fill_opacity=0.14, transform="translate(0 10)"))
    svg.add(rect(44, 118, w - 88, 286, rx=40, fill=card, stroke="#c98d52", stroke_width=4))
    # The stand the game puts its cake on.
    svg.add(ellipse(cx, 912, 230, 36, fill="#3b1e0c", fill_opacity=0.2))
    stand = svg.linear([(0, "#ffffff"), (100, "#cfd8e6")])
    svg.add(rect(cx - 26, 860, 52, 52, rx=8, fill=stand, stroke="#8a97ad", stroke_width=3))
    svg.add(ellipse(cx, 860, 240, 34, fill=stand, stroke="#8a97ad", stroke_width=4))
    svg.add(ellipse(cx, 852, 200, 22, fill="#eef2f8", stroke="#b9c3d4", stroke_width=2))
    rnd = random.Random(11)
    confetti(svg, rnd, (30, 420, 690, 960), 40, 9)
    for _ in range(12):
        sparkle(svg, rnd.uniform(40, 680), rnd.uniform(440, 900), rnd.uniform(8, 16), op=0.9)
    save("Adverts/interstitial", svg)


# --- the rewarded video's kitchen: 572 x 492 --------------------------------------------------------


def video():
    w, h = 572, 492
    svg = Svg(w, h)
    wall = svg.linear([(0, "#ffe6cf"), (100, "#ffcfae")])
    svg.add(rect(0, 0, w, h, fill=wall))
    # Tiles on the wall behind the counter.
    for y in range(250, 400, 30):
        for x in range(-15 if (y // 30) % 2 else 0, w, 60):
            svg.add(rect(x + 2, y + 2, 56, 26, rx=5, fill="#ffffff", fill_opacity=0.35))
    # A window with the summer hill in it.
    sky = svg.linear([(0, "#9fdcff"), (100, "#e3f6ff")])
    svg.add(rect(36, 36, 170, 170, rx=18, fill=sky, stroke="#c98d52", stroke_width=8))
    hill = [(40, 200)] + [(x, 150 - 30 * math.sin((x - 40) / 160 * math.pi)) for x in range(40, 203, 6)] + [(202, 200)]
    svg.add(path(hill, fill="#7fc46a"))
    svg.add(line((121, 40), (121, 202), stroke="#c98d52", stroke_width=6))
    svg.add(line((40, 121), (202, 121), stroke="#c98d52", stroke_width=6))
    svg.add(circle(170, 72, 16, fill="#fff4b8"))
    # A shelf with jars.
    svg.add(rect(300, 150, 240, 14, rx=6, fill="#b9773f", stroke="#7a4a22", stroke_width=3))
    for k, col in enumerate(["#f0506a", "#ffd64d", "#5fd39a"]):
        x = 330 + k * 74
        svg.add(rect(x, 92, 50, 58, rx=12, fill=col, fill_opacity=0.75, stroke=darken(col, 0.4), stroke_width=3))
        svg.add(rect(x + 4, 84, 42, 14, rx=5, fill="#fff6e6", stroke="#c98d52", stroke_width=2))
        svg.add(rect(x + 9, 102, 8, 30, rx=4, fill="#ffffff", fill_opacity=0.5))
    # The counter the pieces hop on.
    top = svg.linear([(0, "#e0a468"), (100, "#b9773f")])
    svg.add(rect(0, 412, w, 20, fill=top, stroke="#7a4a22", stroke_width=3))
    front = svg.linear([(0, "#b9773f"), (100, "#8f5629")])
    svg.add(rect(0, 430, w, 62, fill=front))
    for x in range(40, w, 120):
        svg.add(rect(x, 446, 80, 34, rx=8, fill="#ffffff", fill_opacity=0.12, stroke="#6e3b22", stroke_width=2, stroke_opacity=0.4))
    rnd = random.Random(3)
    for _ in range(8):
        sparkle(svg, rnd.uniform(240, 540), rnd.uniform(190, 380), rnd.uniform(6, 11), op=0.85)
    save("Adverts/video", svg)


# --- the video's progress: 496 x 24 -----------------------------------------------------------------


def video_bar():
    w, h = 496, 24
    svg = Svg(w, h)
    fill = svg.linear([(0, "#ff9ed2"), (100, "#c2479b")])
    svg.add(rect(0, 0, w, h, rx=12, fill=fill))
    svg.add(rect(6, 3, w - 12, 7, rx=3.5, fill="#ffffff", fill_opacity=0.55))
    save("Adverts/video_bar", svg)


def main():
    banner()
    interstitial()
    video()
    video_bar()


if __name__ == "__main__":
    main()
