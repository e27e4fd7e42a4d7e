#!/usr/bin/python3
"""Draws the six treats that float on the start screen, assets/StartScene/treat_1.svg to
treat_6.svg: one per piece colour in its own shape (a round cookie, a rounded square, a six-point
star, a heart, a rounded diamond, a five-petal flower), each with a darker outline of its hue (drawn as a wide stroke under the body, so the
flower's overlapping petals show one outline), a
body lit from the upper left, one white gloss and a faint shadow.

    /usr/bin/python3 tools/art/make_treats.py assets/StartScene
"""
import math
import sys

# colour: (light, mid, dark outline)
HUES = [
    ("#bfe9ff", "#52b8f0", "#1f6fa8"),  # sky blue
    ("#c9f5d8", "#5fd08c", "#23824a"),  # mint green
    ("#ffe0b0", "#ffa54d", "#b45f14"),  # apricot
    ("#f1c4ef", "#b45bb4", "#6a2470"),  # plum
    ("#ffc3c9", "#f04a5f", "#9c1f33"),  # cherry
    ("#fff5b8", "#ffd83d", "#b8901a"),  # lemon
]


def polygon(points):
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"


def star(n, outer, inner, cx=50, cy=50, turn=-90):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + k * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded(points, radius):
    """A closed path through the points with every corner rounded by a quadratic curve."""
    n = len(points)
    d = ""
    for k in range(n):
        p0, p1, p2 = points[k - 1], points[k], points[(k + 1) % n]
        def toward(a, b, t):
            length = math.dist(a, b)
            f = min(t, length / 2) / length
            return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
        a = toward(p1, p0, radius)
        b = toward(p1, p2, radius)
        d += ("M" if k == 0 else "L") + f"{a[0]:.1f} {a[1]:.1f} Q{p1[0]:.1f} {p1[1]:.1f} {b[0]:.1f} {b[1]:.1f} "
    return d + "Z"


def flower():
    d = ""
    for k in range(5):
        a = math.radians(-90 + k * 72)
        cx, cy = 50 + 20 * math.cos(a), 50 + 20 * math.sin(a)
        d += f"M{cx + 20:.1f} {cy:.1f} A20 20 0 1 0 {cx - 20:.1f} {cy:.1f} A20 20 0 1 0 {cx + 20:.1f} {cy:.1f} Z "
    return d + "M72 50 A22 22 0 1 0 28 50 A22 22 0 1 0 72 50 Z"


SHAPES = [
    "M92 50 A42 42 0 1 0 8 50 A42 42 0 1 0 92 50 Z",
    rounded([(10, 10), (90, 10), (90, 90), (10, 90)], 22),
    rounded(star(6, 44, 26), 7),
    "M50 88 C 18 66 6 48 10 32 C 14 16 34 10 50 28 C 66 10 86 16 90 32 C 94 48 82 66 50 88 Z",
    rounded([(50, 6), (92, 50), (50, 94), (8, 50)], 14),
    flower(),
]


def treat(k):
    light, mid, dark = HUES[k]
    shape = SHAPES[k]
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <defs>
    <radialGradient id="body" cx="35%" cy="30%" r="75%">
      <stop offset="0%" stop-color="{light}"/>
      <stop offset="55%" stop-color="{mid}"/>
      <stop offset="100%" stop-color="{dark}"/>
    </radialGradient>
  </defs>
  <ellipse cx="52" cy="95" rx="32" ry="4" fill="#3c1a0a" fill-opacity="0.2"/>
  <path d="{shape}" fill="{dark}" stroke="{dark}" stroke-width="8" stroke-linejoin="round"/>
  <path d="{shape}" fill="url(#body)"/>
  <ellipse cx="35" cy="30" rx="10" ry="6" fill="#ffffff" fill-opacity="0.8" transform="rotate(-35 35 30)"/>
</svg>
"""


folder = sys.argv[1] if len(sys.argv) > 1 else "assets/StartScene"
for k in range(6):
    with open(f"{folder}/treat_{k + 1}.svg", "w") as f:
        f.write(treat(k))
