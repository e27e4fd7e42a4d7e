#!/usr/bin/env python3
"""make_art.py: draws every vector picture of the board, its pieces and its effects, and writes
them under assets/ at their resource paths (assets/Prefabs/Cookies/blue.svg and so on), plus the
level editor's own pictures under tools/art/editor/. Run it from anywhere; it rewrites all files.
The helpers are in artlib.py; compose.py checks the result on contact sheets and test boards.

    python3 tools/art/make_art.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import *  # noqa: E402,F403

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
EDITOR = os.path.join(ROOT, "tools", "art", "editor")

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]

# Hue of each piece colour: light (lit side), main, dark (shade side), line (outline).
HUES = {
    "blue": dict(light="#c4ebff", main="#48b0f5", dark="#1f6dc0", line="#17559a"),
    "green": dict(light="#d2f7e2", main="#52cf8f", dark="#21935e", line="#187548"),
    "orange": dict(light="#ffe6c0", main="#ffa646", dark="#e06a12", line="#b8520c"),
    "purple": dict(light="#eed2fb", main="#ad6ae0", dark="#6f2fa8", line="#55208a"),
    "red": dict(light="#ffc9cf", main="#f2445a", dark="#bb1530", line="#951024"),
    "yellow": dict(light="#fff8c4", main="#ffd42e", dark="#e4a200", line="#b57d00"),
    "caramel": dict(light="#fbe3bd", main="#dca062", dark="#a9662c", line="#81491c"),
}

SHADOW = "#3b1e0c"
WRITTEN = []


def save(rel, svg, base=ASSETS):
    full = os.path.join(base, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(svg.text() if isinstance(svg, Svg) else svg)
    WRITTEN.append(full)


# --- piece shapes --------------------------------------------------------------------------------


def heart_poly(cx=50, cy=51, width=82):
    pts = []
    for k in range(160):
        t = 2 * math.pi * k / 160
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x, -y))
    s = width / 32.0
    ys = [p[1] for p in pts]
    mid = (min(ys) + max(ys)) / 2
    return [(cx + x * s, cy + (y - mid) * s) for x, y in pts]


def flower_poly(cx=50, cy=51, petal=17.5, reach=24, core=23, petals=5):
    """Five round petals around a round heart: the outline of their union, traced by rays."""
    centres = [(reach * math.cos(math.radians(-90 + 72 * k)), reach * math.sin(math.radians(-90 + 72 * k))) for k in range(petals)]
    pts = []
    for n in range(240):
        a = 2 * math.pi * n / 240
        dx, dy = math.cos(a), math.sin(a)
        r = core
        for px, py in centres:
            b = px * dx + py * dy
            disc = b * b - (px * px + py * py - petal * petal)
            if disc >= 0:
                r = max(r, b + math.sqrt(disc))
        pts.append((r * dx, r * dy))
    # Soften the notches between petals a little.
    soft = []
    for k in range(len(pts)):
        a, b, c = pts[k - 1], pts[k], pts[(k + 1) % len(pts)]
        soft.append(((a[0] + 2 * b[0] + c[0]) / 4 + cx, (a[1] + 2 * b[1] + c[1]) / 4 + cy))
    return soft


def shape_poly(colour, scale=1.0):
    if colour == "blue":
        p = circle_poly(50, 50, 40, 120)
    elif colour == "green":
        p = rounded_rect_poly(13, 13, 74, 74, 19)
    elif colour == "orange":
        p = rounded_poly(star_vertices(50, 51, 44, 25, 6), [5.5, 5] * 6)
    elif colour == "purple":
        p = heart_poly()
    elif colour == "red":
        p = rounded_poly([(50, 6), (92, 50), (50, 94), (8, 50)], 14, 10)
    elif colour == "yellow":
        p = flower_poly()
    else:
        p = circle_poly(50, 50, 40, 120)
    return transform(p, scale) if scale != 1.0 else p


# Where each shape's gloss sits: centre, radii, rotation.
GLOSS = {
    "blue": (36, 30, 15, 8, -38),
    "green": (34, 28, 15, 7, -30),
    "orange": (38, 33, 10, 6, -40),
    "purple": (30, 31, 11, 7, -40),
    "red": (38, 30, 12, 6, -45),
    "yellow": (40, 28, 9, 6, -40),
    "caramel": (36, 30, 15, 8, -38),
    "rainbow": (36, 30, 15, 8, -38),
}


def gloss(svg, key, scale=1.0, strength=0.9):
    cx, cy, rx, ry, rot = GLOSS.get(key, GLOSS["blue"])
    cx, cy = 50 + (cx - 50) * scale, 50 + (cy - 50) * scale
    g = svg.linear([(0, "#ffffff", strength), (100, "#ffffff", 0.12)])
    svg.add(ellipse(cx, cy, rx * scale, ry * scale, fill=g, transform="rotate(%s %s %s)" % (rot, f(cx), f(cy))))


def shadow(svg, cy=90.5, rx=31, ry=5.5, op=0.2):
    svg.add(ellipse(50, cy, rx, ry, fill=SHADOW, fill_opacity=op))


def body(svg, poly, hue, stroke=4.0):
    fill = svg.radial([(0, hue["light"]), (45, hue["main"]), (100, hue["dark"])], cx="34%", cy="28%", r="78%")
    svg.add(path(poly, fill=fill, stroke=hue["line"], stroke_width=stroke, stroke_linejoin="round"))
    # Soft rim light along the lower right edge, as if the piece were rounded like a cookie.
    inner = transform(poly, 0.84)
    svg.add(path(inner, fill="none", stroke=hue["light"], stroke_width=2.2, stroke_opacity=0.35, stroke_linejoin="round"))


def plain_piece(colour, scale=1.0):
    svg = Svg()
    hue = HUES[colour]
    shadow(svg, cy=50 + 40.5 * scale, rx=31 * scale, ry=5.5 * scale)
    body(svg, shape_poly(colour, scale), hue)
    return svg


def icing_lines(svg, segs, hue):
    # Icing is piped white over a dark line so the stripes read on every hue.
    for a, b in segs:
        svg.add(line(a, b, stroke=hue["line"], stroke_width=12.5, stroke_linecap="round", stroke_opacity=0.85))
    for a, b in segs:
        svg.add(line(a, b, stroke="#ffffff", stroke_width=8, stroke_linecap="round"))
    for a, b in segs:
        # A faint sheen down the middle of each stripe.
        svg.add(line(a, b, stroke=hue["light"], stroke_width=2.4, stroke_linecap="round", stroke_opacity=0.8))


# Where the stripes of a special piece cross: the heart's body sits low, between its lobes.
STRIPE_CENTRE = {"purple": (50, 54)}


def stripe_segments(poly, kind, colour, spacing=19, inset=10):
    cx, cy = STRIPE_CENTRE.get(colour, (50, 50))
    segs = []
    if kind == "column":
        for k in (-1, 0, 1):
            s = chord_through(poly, (cx + k * spacing, cy), (0, 1), inset)
            if s:
                segs.append(s)
    elif kind == "row":
        sp = 16 if colour in ("purple", "yellow") else spacing
        for k in (-1, 0, 1):
            s = chord_through(poly, (cx, cy + k * sp), (1, 0), inset)
            if s:
                segs.append(s)
    elif kind == "x":
        # Both arms of both stripes as long as the shortest one, so the cross stays square, with
        # the crossing put where the shape leaves the most room (high in the heart).
        def reach_at(y):
            r = 1e9
            for d in ((1, 1), (1, -1)):
                sg = chord_through(poly, (cx, y), d, inset)
                r = min(r, math.dist(sg[0], (cx, y)), math.dist(sg[1], (cx, y))) if sg else 0
            return r

        reach, cy = max((reach_at(y), y) for y in range(40, 61))
        k = reach / math.sqrt(2)
        segs = [((cx - k, cy - k), (cx + k, cy + k)), ((cx - k, cy + k), (cx + k, cy - k))]
    return segs


def striped_piece(colour, kind):
    svg = Svg()
    hue = HUES[colour]
    poly = shape_poly(colour)
    shadow(svg)
    body(svg, poly, hue)
    icing_lines(svg, stripe_segments(poly, kind, colour, inset=9 if kind == "x" else 10), hue)
    gloss(svg, colour, strength=0.7)
    return svg


def wrapper_end(svg, hue, side):
    """One twisted end of a sweet wrapper, on the left (side -1) or the right (side 1)."""
    s = side

    def X(x):
        return 50 + s * (x - 50)

    fan = [(X(31), 45), (X(9), 24), (X(4), 37), (X(6), 50), (X(4), 63), (X(9), 76), (X(31), 55)]
    fill = svg.linear([(0, hue["light"]), (55, hue["main"]), (100, hue["dark"])])
    svg.add(path(rounded_poly(fan, [2, 5, 4, 4, 4, 5, 2], 4), fill=fill, stroke=hue["line"], stroke_width=3.2, stroke_linejoin="round"))
    # Pleats of the twisted paper.
    for y0, y1 in ((47, 31), (50, 50), (53, 69)):
        svg.add(line((X(29), y0), (X(9), y1), stroke=hue["line"], stroke_width=1.6, stroke_opacity=0.55, stroke_linecap="round"))
    # A white stripe printed on the paper.
    svg.add(line((X(24), 44), (X(13), 33), stroke="#ffffff", stroke_width=2.6, stroke_opacity=0.85, stroke_linecap="round"))
    svg.add(line((X(24), 56), (X(13), 67), stroke="#ffffff", stroke_width=2.6, stroke_opacity=0.85, stroke_linecap="round"))
    # The twist where the paper is pinched.
    svg.add(rect(X(33) - 4, 43, 8, 14, 3.5, fill=hue["dark"], stroke=hue["line"], stroke_width=2.2))


def bomb_piece(colour):
    svg = Svg()
    hue = HUES[colour]
    scale = 0.7
    shadow(svg, cy=84, rx=26, ry=5)
    wrapper_end(svg, hue, -1)
    wrapper_end(svg, hue, 1)
    body(svg, shape_poly(colour, scale), hue, stroke=3.6)
    # Cellophane over the sweet: a clear sheen band across it.
    poly = shape_poly(colour, scale)
    seg = chord_through(poly, (50, 50), (1, -1), 3)
    if seg:
        svg.add(line(seg[0], seg[1], stroke="#ffffff", stroke_width=11, stroke_opacity=0.28, stroke_linecap="round"))
    gloss(svg, colour, scale=scale, strength=0.85)
    return svg


def rainbow_piece():
    svg = Svg()
    shadow(svg)
    fill = svg.radial([(0, "#9a6444"), (40, "#5a301a"), (100, "#2c150a")], cx="34%", cy="28%", r="78%")
    svg.add(circle(50, 50, 40, fill=fill, stroke="#24100a", stroke_width=4))
    rnd = random.Random(7)
    cols = [HUES[c]["main"] for c in COLOURS]
    spots = [
        (34, 38), (52, 30), (66, 40), (40, 56), (58, 54), (30, 66), (48, 72), (68, 66),
        (74, 52), (26, 50), (44, 44), (60, 76), (38, 24), (64, 26), (52, 62), (76, 36),
    ]
    for k, (x, y) in enumerate(spots):
        a = math.radians(rnd.uniform(0, 180))
        dx, dy = 4.2 * math.cos(a), 4.2 * math.sin(a)
        c = cols[k % 6]
        svg.add(line((x - dx, y - dy), (x + dx, y + dy), stroke=darken(c, 0.35), stroke_width=5.6, stroke_linecap="round"))
        svg.add(line((x - dx, y - dy), (x + dx, y + dy), stroke=c, stroke_width=3.8, stroke_linecap="round"))
    gloss(svg, "rainbow", strength=0.55)
    return svg


def pieces():
    for c in COLOURS:
        svg = plain_piece(c)
        gloss(svg, c)
        save("Prefabs/Cookies/%s" % c, svg)
        save("Prefabs/Cookies/%s_column_breaker" % c, striped_piece(c, "column"))
        save("Prefabs/Cookies/%s_row_breaker" % c, striped_piece(c, "row"))
        save("Prefabs/Cookies/%s_x_breaker" % c, striped_piece(c, "x"))
        save("Prefabs/Cookies/%s_bomb_breaker" % c, bomb_piece(c))
    save("Prefabs/Cookies/rainbow", rainbow_piece())


# --- blockers --------------------------------------------------------------------------------


def superellipse(cx, cy, a, b, p, n=160, wobble=0.0, lobes=0):
    pts = []
    for k in range(n):
        t = 2 * math.pi * k / n
        c, s_ = math.cos(t), math.sin(t)
        w = 1 + wobble * math.cos(lobes * t) if lobes else 1
        pts.append((cx + a * w * math.copysign(abs(c) ** (2 / p), c), cy + b * w * math.copysign(abs(s_) ** (2 / p), s_)))
    return pts


def marshmallow():
    svg = Svg()
    shadow(svg, cy=91, rx=36, ry=6, op=0.24)
    pillow = superellipse(50, 49, 42, 40, 3.2)
    fill = svg.radial([(0, "#ffffff"), (55, "#fbf3f6"), (100, "#e3cdd9")], cx="36%", cy="30%", r="80%")
    svg.add(path(pillow, fill=fill, stroke="#bd9aad", stroke_width=3.6, stroke_linejoin="round"))
    # The soft seam of the pillow and a dusting of sugar.
    seam = superellipse(50, 49, 33, 31, 3.0)
    svg.add(path(seam, fill="none", stroke="#e2cbd7", stroke_width=2.6, stroke_opacity=0.8))
    svg.add(path(transform(seam, 0.97, dx=-1, dy=-1.2), fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.9))
    rnd = random.Random(3)
    for _ in range(14):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(8, 30)
        svg.add(circle(50 + r * math.cos(a), 49 + r * math.sin(a) * 0.95, rnd.uniform(0.9, 1.6), fill="#ffffff", fill_opacity=0.95))
    # Pink warmth in the lower corners makes it read as soft rather than flat.
    svg.add(ellipse(72, 74, 12, 7, fill="#f3c6d6", fill_opacity=0.35, transform="rotate(-35 72 74)"))
    g = svg.linear([(0, "#ffffff", 0.95), (100, "#ffffff", 0.15)])
    svg.add(ellipse(33, 25, 16, 7, fill=g, transform="rotate(-28 33 25)"))
    return svg


GINGER = dict(light="#e9a766", main="#c9772f", dark="#8f4a17", line="#5e2c0b")


def gingerbread(hue, button_shape):
    svg = Svg()
    shadow(svg, cy=92, rx=30, ry=5, op=0.22)
    fill = svg.radial([(0, GINGER["light"]), (50, GINGER["main"]), (100, GINGER["dark"])], cx="38%", cy="30%", r="75%", extra="")
    head = (50, 24, 15.5)
    torso = rounded_rect_poly(35, 35, 30, 36, 11)
    limbs = [((40, 46), (17, 57), 15), ((60, 46), (83, 57), 15), ((44, 64), (32, 86), 16), ((56, 64), (68, 86), 16)]
    # One outline around the whole figure: draw every part thick in the outline colour first.
    for pass_ in ("line", "fill"):
        extra = 7 if pass_ == "line" else 0
        col = GINGER["line"] if pass_ == "line" else fill
        if pass_ == "line":
            svg.add(circle(*head, fill=col, stroke=col, stroke_width=extra))
            svg.add(path(torso, fill=col, stroke=col, stroke_width=extra, stroke_linejoin="round"))
            for a, b, w in limbs:
                svg.add(line(a, b, stroke=col, stroke_width=w + extra, stroke_linecap="round"))
        else:
            # Limbs are lines, which cannot take a gradient, so they get the middle tone and the
            # head and torso the gradient on top.
            for a, b, w in limbs:
                svg.add(line(a, b, stroke=GINGER["main"], stroke_width=w, stroke_linecap="round"))
            svg.add(path(torso, fill=fill))
            svg.add(circle(*head, fill=fill))
    # Icing trims on the hands and feet in the piece's colour.
    ice = hue["main"]
    for (a, b, w) in limbs:
        ux, uy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(ux, uy)
        ux, uy = ux / ln, uy / ln
        px, py = -uy, ux
        cx_, cy_ = b[0] - ux * 4.5, b[1] - uy * 4.5
        zig = []
        for k in range(5):
            t = (k - 2) * 3.2
            o = 2.2 if k % 2 else -2.2
            zig.append((cx_ + px * t + ux * o, cy_ + py * t + uy * o))
        svg.add(path(zig, closed=False, fill="none", stroke=hue["line"], stroke_width=5, stroke_linecap="round", stroke_linejoin="round"))
        svg.add(path(zig, closed=False, fill="none", stroke=ice, stroke_width=3, stroke_linecap="round", stroke_linejoin="round"))
    # Face: eyes, cheeks and an icing smile.
    for ex in (44.5, 55.5):
        svg.add(circle(ex, 22, 2.6, fill="#2e1406"))
        svg.add(circle(ex - 0.8, 21.2, 0.9, fill="#ffffff"))
    svg.add(rawpath("M43.5 28.5 Q50 34 56.5 28.5", fill="none", stroke="#ffffff", stroke_width=2.4, stroke_linecap="round"))
    for ex in (40.5, 59.5):
        svg.add(circle(ex, 27.5, 2.4, fill="#e8705a", fill_opacity=0.55))
    # A big button of the colour's own shape, so the colour reads without its hue.
    b = transform(button_shape, 0.25, dx=0, dy=53 - 50)
    svg.add(path(b, fill=hue["main"], stroke=hue["line"], stroke_width=2.2, stroke_linejoin="round"))
    svg.add(path(transform(b, 0.45, cx=50 - 1.5, cy=53 - 1.5), fill=hue["light"], fill_opacity=0.7))
    for by in (42, 64):
        svg.add(circle(50, by, 2.6, fill="#ffffff", stroke=hue["line"], stroke_width=1.2))
    g = svg.linear([(0, "#ffffff", 0.55), (100, "#ffffff", 0.05)])
    svg.add(ellipse(44, 16, 7, 3.5, fill=g, transform="rotate(-25 44 16)"))
    return svg


CHOC = dict(light="#8a5233", main="#5c3019", dark="#3a1a0b", line="#24100a")


def chocolate(layers):
    """A square slab on a stack of bars, one bar per layer, so the count reads at a glance."""
    svg = Svg()
    bar = 8.0
    face_h = 40.0
    total = face_h + layers * bar
    top = 50 - total / 2 - 1
    x0, x1 = 8, 92
    shadow(svg, cy=top + total + 3, rx=40, ry=5, op=0.28)
    for k in range(layers, 0, -1):
        y = top + face_h + (k - 1) * bar
        shade = "#6a381d" if k % 2 else "#8a5030"
        svg.add(rect(x0 + 1, y - 8, x1 - x0 - 2, bar + 8, 7, fill=shade, stroke=CHOC["line"], stroke_width=2.4))
        # The lit top edge of each bar is what makes the layers countable.
        svg.add(line((x0 + 6, y + 2), (x1 - 6, y + 2), stroke="#c8926a", stroke_width=2, stroke_linecap="round"))
    fill = svg.linear([(0, CHOC["light"]), (100, CHOC["main"])], x1="0%", y1="0%", x2="60%", y2="100%")
    svg.add(rect(x0, top, x1 - x0, face_h, 8, fill=fill, stroke=CHOC["line"], stroke_width=3))
    # The moulded squares of the bar.
    cols, rows = 3, 2
    gx, gy = (x1 - x0 - 12) / cols, (face_h - 10) / rows
    for r in range(rows):
        for c in range(cols):
            sx, sy = x0 + 6 + c * gx, top + 5 + r * gy
            svg.add(rect(sx + 1.5, sy + 1.5, gx - 3, gy - 3, 4, fill=CHOC["dark"], fill_opacity=0.55))
            svg.add(rect(sx + 3, sy + 3, gx - 6, gy - 6, 3, fill=mix(CHOC["light"], CHOC["main"], 0.35)))
            svg.add(line((sx + 5, sy + 4.5), (sx + gx - 7, sy + 4.5), stroke="#c68a62", stroke_width=1.6, stroke_opacity=0.8, stroke_linecap="round"))
    g = svg.linear([(0, "#ffffff", 0.4), (100, "#ffffff", 0.0)])
    svg.add(ellipse(30, top + 6, 15, 3.2, fill=g))
    return svg


def rock_candy(hue, symbol):
    svg = Svg()
    shadow(svg, cy=91, rx=34, ry=5.5, op=0.25)
    outline = [(50, 6), (83, 22), (90, 58), (66, 92), (34, 92), (10, 58), (17, 22)]
    core = [(50, 20), (70, 31), (68, 58), (50, 68), (32, 58), (30, 31)]
    svg.add(path(rounded_poly(outline, 4, 4), fill=hue["main"], stroke=hue["line"], stroke_width=3.6, stroke_linejoin="round"))
    # Facets between the rim and the core, lit from the upper left.
    facet_tone = [0.55, 0.25, -0.25, -0.45, -0.35, 0.2, 0.45]
    rim_pts = [(50, 6), (83, 22), (90, 58), (66, 92), (34, 92), (10, 58), (17, 22)]
    core_for = [(50, 20), (70, 31), (68, 58), (58, 66), (42, 66), (32, 58), (30, 31)]
    for k in range(7):
        a, b = rim_pts[k], rim_pts[(k + 1) % 7]
        c, d = core_for[(k + 1) % 7], core_for[k]
        t = facet_tone[k]
        col = lighten(hue["main"], t) if t > 0 else darken(hue["main"], -t * 0.6)
        inset = transform([a, b, c, d], 0.985)
        svg.add(path(inset, fill=col, stroke=hue["line"], stroke_width=1.0, stroke_opacity=0.35, stroke_linejoin="round"))
    fill = svg.linear([(0, hue["light"]), (100, hue["main"])], x1="0%", y1="0%", x2="70%", y2="100%")
    svg.add(path(core, fill=fill, stroke=hue["line"], stroke_width=1.2, stroke_opacity=0.4, stroke_linejoin="round"))
    if symbol is not None:
        sym = transform(symbol, 0.3, dy=44 - 50)
        svg.add(path(sym, fill=hue["light"], fill_opacity=0.85, stroke=hue["line"], stroke_width=2, stroke_opacity=0.6, stroke_linejoin="round"))
    # Sugar sparkle and grains.
    sparkle(svg, 75, 20, 10, "#ffffff")
    sparkle(svg, 25, 73, 5.5, "#ffffff", 0.85)
    for x, y in ((62, 80), (40, 82), (80, 45), (22, 44), (56, 12)):
        svg.add(circle(x, y, 1.3, fill="#ffffff", fill_opacity=0.8))
    svg.add(path([(44, 25), (54, 23), (38, 40)], fill="#ffffff", fill_opacity=0.45))
    return svg


def blockers():
    save("Prefabs/Items/marshmallow", marshmallow())
    for k, c in enumerate(COLOURS, 1):
        save("Prefabs/Items/gingerbread_%d" % k, gingerbread(HUES[c], shape_poly(c)))
        save("Prefabs/Items/rock_candy_%d" % k, rock_candy(HUES[c], shape_poly(c)))
    cream = dict(light="#ffffff", main="#fff3dc", dark="#e8cfa8", line="#a8662c")
    save("Prefabs/Items/gingerbread_generic", gingerbread(dict(HUES["caramel"], main="#fff3dc", light="#ffffff"), circle_poly(50, 50, 40)))
    save("Prefabs/Items/rock_candy_generic", rock_candy(HUES["caramel"], None))
    del cream
    for n in range(1, 7):
        save("Prefabs/Items/chocolate_%d" % n, chocolate(n))


# --- generic target icons ------------------------------------------------------------------------


def generic_icons():
    hue = HUES["caramel"]
    # Column or row breaker: a row-striped piece behind a column-striped one.
    svg = Svg()
    shadow(svg, cy=91, rx=34, ry=5)
    back = transform(circle_poly(50, 50, 40, 96), 0.66, dx=14, dy=-14)
    front = transform(circle_poly(50, 50, 40, 96), 0.72, dx=-11, dy=10)
    for poly, kind in ((back, "row"), (front, "column")):
        fill = svg.radial([(0, hue["light"]), (45, hue["main"]), (100, hue["dark"])], cx="34%", cy="28%", r="78%")
        svg.add(path(poly, fill=fill, stroke=hue["line"], stroke_width=3.4))
        cx = sum(p[0] for p in poly) / len(poly)
        cy = sum(p[1] for p in poly) / len(poly)
        segs = []
        for k in (-1, 0, 1):
            pp = (cx + k * 13, cy) if kind == "column" else (cx, cy + k * 13)
            sg = chord_through(poly, pp, (0, 1) if kind == "column" else (1, 0), 7.5)
            if sg:
                segs.append(sg)
        for a, b in segs:
            svg.add(line(a, b, stroke=hue["line"], stroke_width=9.5, stroke_linecap="round", stroke_opacity=0.85))
        for a, b in segs:
            svg.add(line(a, b, stroke="#ffffff", stroke_width=6, stroke_linecap="round"))
    save("Prefabs/Items/column_row_breaker", svg)
    save("Prefabs/Items/generic_bomb_breaker", bomb_piece("caramel"))
    save("Prefabs/Items/generic_x_breaker", striped_piece("caramel", "x"))


# --- collectibles ----------------------------------------------------------------------------


def shaded(svg, poly, hue, stroke=3.4, cx="34%", cy="28%"):
    fill = svg.radial([(0, hue["light"]), (50, hue["main"]), (100, hue["dark"])], cx=cx, cy=cy, r="80%")
    svg.add(path(poly, fill=fill, stroke=hue["line"], stroke_width=stroke, stroke_linejoin="round"))


def glint(svg, x, y, rx, ry, rot=-35, op=0.85):
    g = svg.linear([(0, "#ffffff", op), (100, "#ffffff", 0.1)])
    svg.add(ellipse(x, y, rx, ry, fill=g, transform="rotate(%s %s %s)" % (rot, f(x), f(y))))


def H(light, main, dark, line_):
    return dict(light=light, main=main, dark=dark, line=line_)


GOLD = H("#fff3b0", "#f6c640", "#d08a12", "#9a5f06")
REDF = H("#ffb0b0", "#e8303c", "#a8121f", "#7a0b15")
LEAF = H("#c8f0a0", "#6cc04a", "#3a8a2a", "#2a6a1e")
WOOD = H("#e8b27a", "#b8763c", "#7c4a1e", "#4e2c10")
SILVER = H("#ffffff", "#d8e2ea", "#9aa8b6", "#5e6a78")
PINK = H("#ffe0ea", "#ff9ab8", "#e05a86", "#a83a62")


def stem(svg, pts, width=4.5, col="#5a3a18"):
    svg.add(path(pts, closed=False, fill="none", stroke=col, stroke_width=width, stroke_linecap="round", stroke_linejoin="round"))


def leaf(svg, x, y, length, angle, hue=LEAF, width=0.45):
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    tip = (x + ux * length, y + uy * length)
    w = length * width
    pts = []
    for k in range(21):
        t = k / 20
        bulge = math.sin(math.pi * t) * w / 2
        pts.append((x + ux * length * t + px * bulge, y + uy * length * t + py * bulge))
    for k in range(19, 0, -1):
        t = k / 20
        bulge = math.sin(math.pi * t) * w / 2
        pts.append((x + ux * length * t - px * bulge, y + uy * length * t - py * bulge))
    shaded(svg, pts, hue, stroke=2.4)
    svg.add(line((x, y), (x + (tip[0] - x) * 0.8, y + (tip[1] - y) * 0.8), stroke=hue["dark"], stroke_width=1.4, stroke_opacity=0.7, stroke_linecap="round"))


def c_cherry(svg):
    stem(svg, [(36, 60), (44, 34), (56, 16)])
    stem(svg, [(66, 64), (62, 36), (56, 16)])
    leaf(svg, 56, 16, 24, -20)
    for cx, cy in ((34, 66), (66, 70)):
        shaded(svg, circle_poly(cx, cy, 17), REDF)
        glint(svg, cx - 6, cy - 7, 5, 3)


def c_strawberry(svg):
    body_ = []
    for k in range(120):
        t = 2 * math.pi * k / 120
        x = 36 * math.sin(t) * (1 - 0.28 * (1 - math.cos(t)) / 2)
        y = -30 * math.cos(t)
        w = 0.62 + 0.38 * (1 + math.cos(t)) / 2
        body_.append((50 + x * w, 58 - y * (1.0 if math.cos(t) > 0 else 1.05) * 1.0))
    shaded(svg, body_, REDF)
    for x, y in ((40, 44), (52, 42), (63, 46), (34, 56), (46, 55), (58, 56), (68, 58), (40, 68), (52, 68), (62, 70), (47, 80), (56, 82)):
        svg.add(ellipse(x, y, 1.5, 2.3, fill="#ffe98a", stroke="#b8741a", stroke_width=0.6))
    for ang in (-150, -115, -65, -30, -90):
        leaf(svg, 50, 30, 17, ang, width=0.5)
    stem(svg, [(50, 27), (52, 14)], 4, "#3a7a22")
    glint(svg, 36, 42, 6, 3.5)


def c_acorn(svg):
    nut = rounded_poly([(26, 44), (74, 44), (70, 70), (50, 92), (30, 70)], [6, 6, 16, 10, 16], 10)
    shaded(svg, nut, H("#f0c88a", "#cf9550", "#9a6228", "#68401a"))
    cap = superellipse(50, 40, 30, 15, 2.6)
    shaded(svg, cap, WOOD)
    for x in range(28, 74, 8):
        svg.add(line((x, 30), (x + 5, 51), stroke=WOOD["dark"], stroke_width=1.3, stroke_opacity=0.6))
    stem(svg, [(50, 26), (53, 14)], 5, "#4e2c10")
    glint(svg, 38, 60, 5, 8, -10, 0.6)


def c_bell(svg):
    bell = [(50, 14)]
    pts = []
    for k in range(41):
        t = k / 40
        y = 20 + 58 * t
        half = 9 + 28 * (t ** 1.6) + 6 * math.sin(math.pi * t) * 0.6
        pts.append((50 + half, y))
    right = pts
    left = [(100 - x, y) for x, y in reversed(pts)]
    outline = left + [(13, 80), (87, 80)][:0] + right
    outline = [(50 - 9, 19)] + [(50 + 9, 19)] + right + [(88, 82), (12, 82)] + left
    del bell
    svg.add(circle(50, 86, 7, fill="#c8860e", stroke=GOLD["line"], stroke_width=2.6))
    shaded(svg, rounded_poly(outline, 3, 4), GOLD)
    svg.add(rect(13, 74, 74, 9, 4.5, fill=GOLD["dark"], stroke=GOLD["line"], stroke_width=2.4))
    svg.add(circle(50, 14, 5, fill="none", stroke=GOLD["line"], stroke_width=3.2))
    glint(svg, 38, 40, 5, 13, -12, 0.75)
    svg.add(path([(36, 16), (64, 16), (70, 24), (30, 24)], fill="#e8404a", stroke="#8a0e1a", stroke_width=1.8, stroke_linejoin="round"))


def c_key(svg):
    svg.add(line((40, 48), (84, 82), stroke=GOLD["line"], stroke_width=13, stroke_linecap="round"))
    svg.add(line((40, 48), (84, 82), stroke=GOLD["main"], stroke_width=8, stroke_linecap="round"))
    for a, b in (((70, 71), (62, 82)), ((79, 78), (71, 89))):
        svg.add(line(a, b, stroke=GOLD["line"], stroke_width=11, stroke_linecap="butt"))
        svg.add(line(a, b, stroke=GOLD["main"], stroke_width=6.5, stroke_linecap="butt"))
    ring = circle_poly(34, 38, 23)
    shaded(svg, ring, GOLD)
    svg.add(circle(34, 38, 9.5, fill="#7a4a12", fill_opacity=0.35, stroke=GOLD["line"], stroke_width=2.8))
    for a in range(0, 360, 60):
        x = 34 + 16 * math.cos(math.radians(a))
        y = 38 + 16 * math.sin(math.radians(a))
        svg.add(circle(x, y, 2.2, fill=GOLD["light"]))
    glint(svg, 26, 26, 6, 3)


def c_apple(svg):
    pts = []
    for k in range(160):
        t = 2 * math.pi * k / 160
        r = 36 * (1 - 0.12 * math.cos(2 * t) - 0.06 * math.sin(t))
        x, y = r * math.cos(t), r * math.sin(t)
        # The dimple at the top where the stem sits.
        dip = 7 * math.exp(-((t - 1.5 * math.pi) ** 2) / 0.12)
        pts.append((50 + x * 1.08, 56 + y + dip))
    shaded(svg, pts, H("#e8ffb0", "#8cd44a", "#4c9a22", "#2e6a14"))
    stem(svg, [(50, 28), (53, 12)], 4.5)
    leaf(svg, 53, 20, 22, -25)
    glint(svg, 34, 42, 7, 4)


def c_pear(svg):
    pts = []
    for k in range(160):
        t = 2 * math.pi * k / 160
        y = -math.cos(t)
        x = math.sin(t)
        width = 20 + 14 * (y + 1) / 2 * (1 if y > -0.2 else 0.6)
        r_y = 38
        w = 17 + 17 * ((1 + y) / 2) ** 1.5
        pts.append((50 + x * w, 54 + y * r_y * 0.95 + (4 if y < 0 else 0) * 0))
        del width
    shaded(svg, pts, H("#fbffc8", "#d6df52", "#98a424", "#66701a"))
    stem(svg, [(50, 20), (46, 8)], 4.2)
    leaf(svg, 49, 13, 18, -5)
    glint(svg, 42, 60, 5, 9, -15, 0.6)


def c_mushroom(svg):
    stalk = rounded_rect_poly(37, 50, 26, 40, 10)
    shaded(svg, stalk, H("#ffffff", "#fbefdc", "#dcc2a0", "#9a7a56"))
    cap = []
    for k in range(0, 181):
        a = math.radians(180 + k)
        cap.append((50 + 42 * math.cos(a), 56 + 42 * math.sin(a) * 0.95))
    cap = rounded_poly(cap[::6] + [(92, 56), (8, 56)], 3, 4)
    shaded(svg, cap, REDF)
    for x, y, r in ((34, 34, 6), (56, 26, 5), (72, 40, 5), (48, 46, 4), (22, 48, 3.5)):
        svg.add(ellipse(x, y, r, r * 0.85, fill="#ffffff", fill_opacity=0.95))
    glint(svg, 30, 24, 7, 3.5, -28, 0.5)


def c_crown(svg):
    pts = [(12, 82), (12, 34), (31, 54), (50, 22), (69, 54), (88, 34), (88, 82)]
    shaded(svg, rounded_poly(pts, [4, 4, 4, 4, 4, 4, 4], 4), GOLD)
    svg.add(rect(12, 70, 76, 13, 3, fill=GOLD["dark"], stroke=GOLD["line"], stroke_width=2.4))
    for x, y in ((12, 32), (50, 19), (88, 32)):
        svg.add(circle(x, y, 5, fill=GOLD["main"], stroke=GOLD["line"], stroke_width=2.2))
    for x, c in ((30, "#3c8cf0"), (50, "#e8303c"), (70, "#3cbf6a")):
        svg.add(circle(x, 76.5, 4.2, fill=c, stroke="#5a2a06", stroke_width=1.4))
    svg.add(circle(50, 52, 6, fill="#e8303c", stroke="#7a0b15", stroke_width=1.6))
    glint(svg, 26, 50, 4, 9, -10, 0.6)


def c_coin(svg):
    shaded(svg, circle_poly(50, 50, 38), GOLD)
    svg.add(circle(50, 50, 29, fill="none", stroke=GOLD["dark"], stroke_width=2.6))
    star = rounded_poly(star_vertices(50, 51, 19, 8.5, 5), 1.5, 3)
    svg.add(path(star, fill=GOLD["light"], stroke=GOLD["line"], stroke_width=2, stroke_linejoin="round"))
    glint(svg, 35, 30, 9, 4.5)


def c_ring(svg):
    svg.add(ellipse(50, 62, 30, 26, fill="none", stroke=GOLD["line"], stroke_width=13))
    svg.add(ellipse(50, 62, 30, 26, fill="none", stroke=GOLD["main"], stroke_width=8))
    svg.add(ellipse(50, 62, 30, 26, fill="none", stroke=GOLD["light"], stroke_width=2.2, stroke_opacity=0.7, transform="translate(-1 -1.5)"))
    svg.add(path(rounded_poly([(36, 30), (64, 30), (56, 40), (44, 40)], 2, 3), fill=GOLD["dark"], stroke=GOLD["line"], stroke_width=2.2))
    gem = [(34, 22), (42, 12), (58, 12), (66, 22), (50, 38)]
    gem_h = H("#ffe0f0", "#ff70b0", "#c02a70", "#7a1046")
    shaded(svg, gem, gem_h, stroke=2.6)
    svg.add(path([(42, 12), (46, 22), (54, 22), (58, 12)], fill="#ffffff", fill_opacity=0.35))
    svg.add(line((34, 22), (66, 22), stroke=gem_h["line"], stroke_width=1.4, stroke_opacity=0.6))
    sparkle(svg, 70, 12, 7, "#ffffff")


def c_clover(svg):
    hue = H("#d4f8b0", "#5cc24c", "#2c8a2a", "#1e5e1c")
    stem(svg, [(50, 54), (57, 74), (68, 90)], 5.5, "#2e7a24")
    for a in (-135, -45, 45, 135):
        r = math.radians(a)
        cx, cy = 50 + 17 * math.cos(r), 48 + 17 * math.sin(r)
        # A heart-shaped leaflet with its point at the middle of the clover.
        h = transform(heart_poly(0, 0, 34), 1.0, cx=0, cy=0, rot=a + 90)
        shaded(svg, [(x + cx, y + cy) for x, y in h], hue, stroke=2.6)
        svg.add(line((50 + 5 * math.cos(r), 48 + 5 * math.sin(r)), (50 + 22 * math.cos(r), 48 + 22 * math.sin(r)), stroke=hue["dark"], stroke_width=1.4, stroke_opacity=0.6, stroke_linecap="round"))
    svg.add(circle(50, 48, 3.5, fill=hue["dark"]))
    glint(svg, 30, 28, 5, 3)


def c_shell(svg):
    hue = PINK
    pts = [(50, 86)]
    for k in range(0, 181, 6):
        a = math.radians(180 + k)
        pts.append((50 + 40 * math.cos(a), 50 + 36 * math.sin(a)))
    shaded(svg, rounded_poly(pts, 3, 3), hue)
    for k in range(1, 8):
        a = math.radians(180 + k * 22.5)
        svg.add(line((50, 84), (50 + 37 * math.cos(a), 50 + 33 * math.sin(a)), stroke=hue["dark"], stroke_width=1.8, stroke_opacity=0.6))
    svg.add(path(rounded_poly([(38, 80), (62, 80), (58, 92), (42, 92)], 3, 3), fill=hue["main"], stroke=hue["line"], stroke_width=2.6))
    glint(svg, 36, 26, 8, 3.5, -20)


def c_carrot(svg):
    body_ = [(34, 30), (66, 30), (54, 90)]
    shaded(svg, rounded_poly(body_, [10, 10, 4], 8), H("#ffd8a0", "#ff9530", "#d8600a", "#9a3e04"))
    for y, x0, x1 in ((42, 38, 50), (56, 48, 60), (68, 43, 52)):
        svg.add(line((x0, y), (x1, y), stroke="#b84e08", stroke_width=1.8, stroke_opacity=0.7, stroke_linecap="round"))
    for ang in (-125, -95, -65):
        leaf(svg, 50, 30, 22, ang, width=0.42)
    glint(svg, 43, 40, 3, 8, -15, 0.6)


def c_cupcake(svg):
    cup = [(24, 56), (76, 56), (68, 90), (32, 90)]
    shaded(svg, rounded_poly(cup, 3, 3), H("#bfe8ff", "#62b8ea", "#2a7ab2", "#1a5480"))
    for x in (36, 44, 52, 60, 68):
        svg.add(line((x - 2 + (x - 50) * 0.1, 59), (x - 2 + (x - 50) * -0.15 + 2, 87), stroke="#1a5480", stroke_width=1.4, stroke_opacity=0.5))
    cream = []
    for k in range(0, 181, 4):
        a = math.radians(180 + k)
        r = 30 + 3.5 * math.cos(math.radians(k * 7))
        cream.append((50 + r * math.cos(a) * 1.05, 56 + r * math.sin(a) * 0.9))
    shaded(svg, cream + [(82, 58), (18, 58)], PINK)
    svg.add(rawpath("M26 50 Q38 44 50 50 Q62 56 74 48", fill="none", stroke="#ffffff", stroke_width=2.2, stroke_opacity=0.6, stroke_linecap="round"))
    shaded(svg, circle_poly(52, 24, 8), REDF, stroke=2.4)
    stem(svg, [(52, 17), (58, 8)], 2.6)
    for x, y, c in ((36, 40, "#ffe24a"), (60, 38, "#62d0a0"), (46, 32, "#9a6ae0"), (68, 46, "#ffffff")):
        svg.add(line((x - 2, y - 1), (x + 2, y + 1), stroke=c, stroke_width=2.4, stroke_linecap="round"))
    glint(svg, 34, 66, 3, 7, -10, 0.5)


def c_teapot(svg):
    hue = H("#ffffff", "#dff1fb", "#9ec4dc", "#45708c")
    svg.add(rawpath("M72 46 Q92 40 88 60 Q84 72 70 72", fill="none", stroke=hue["line"], stroke_width=8.5, stroke_linecap="round"))
    svg.add(rawpath("M72 46 Q92 40 88 60 Q84 72 70 72", fill="none", stroke=hue["main"], stroke_width=4, stroke_linecap="round"))
    spout = [(30, 58), (12, 40), (8, 42), (18, 70), (32, 76)]
    shaded(svg, rounded_poly(spout, 2, 3), hue, stroke=3)
    pot = superellipse(50, 64, 28, 24, 2.4)
    shaded(svg, pot, hue)
    svg.add(path(superellipse(50, 40, 20, 5, 2.2), fill=hue["dark"], stroke=hue["line"], stroke_width=2.6))
    svg.add(circle(50, 33, 5, fill="#f2445a", stroke="#951024", stroke_width=2))
    svg.add(rawpath("M26 64 Q50 72 74 64", fill="none", stroke="#f2445a", stroke_width=3.4, stroke_linecap="round"))
    for x in (38, 50, 62):
        svg.add(circle(x, 76, 2.2, fill="#48b0f5"))
    glint(svg, 36, 52, 6, 4)


def c_moon(svg):
    hue = H("#fffbe0", "#ffe680", "#e6b830", "#a87c10")
    outer = circle_poly(48, 52, 38, 180)
    # The crescent: the outer disc minus a shifted disc, traced along both arcs.
    cx2, cy2, r2 = 64, 40, 31
    pts = []
    for x, y in outer:
        if math.hypot(x - cx2, y - cy2) >= r2:
            pts.append((x, y))
    # Find where the two circles cross and walk the inner arc back.
    ang = [math.degrees(math.atan2(y - cy2, x - cx2)) for x, y in pts]
    a_start = math.atan2(pts[-1][1] - cy2, pts[-1][0] - cx2)
    a_end = math.atan2(pts[0][1] - cy2, pts[0][0] - cx2)
    del ang
    ordered = sorted(pts, key=lambda p: math.atan2(p[1] - 52, p[0] - 48) % (2 * math.pi))
    # Rotate the list so that it starts right after the cut.
    best = 0
    for k in range(len(ordered)):
        if math.dist(ordered[k - 1], ordered[k]) > 4:
            best = k
    ordered = ordered[best:] + ordered[:best]
    a0 = math.atan2(ordered[-1][1] - cy2, ordered[-1][0] - cx2)
    a1 = math.atan2(ordered[0][1] - cy2, ordered[0][0] - cx2)
    if a1 > a0:
        a1 -= 2 * math.pi
    inner = [(cx2 + r2 * math.cos(a0 + (a1 - a0) * k / 40), cy2 + r2 * math.sin(a0 + (a1 - a0) * k / 40)) for k in range(41)]
    del a_start, a_end
    shaded(svg, ordered + inner, hue)
    svg.add(circle(28, 56, 3, fill=hue["dark"], fill_opacity=0.4))
    svg.add(circle(36, 74, 2.2, fill=hue["dark"], fill_opacity=0.4))
    svg.add(path(rounded_poly(star_vertices(74, 70, 12, 5, 5), 1.2, 3), fill=GOLD["main"], stroke=GOLD["line"], stroke_width=2, stroke_linejoin="round"))
    sparkle(svg, 80, 20, 7, "#ffffff")
    glint(svg, 22, 42, 3, 9, -5, 0.6)


def c_ladybug(svg):
    svg.add(circle(50, 22, 13, fill="#2a2230", stroke="#120c18", stroke_width=3))
    for x in (44, 56):
        svg.add(circle(x, 19, 3, fill="#ffffff"))
        svg.add(line((x, 12), (x + (x - 50) * 1.6, 4), stroke="#120c18", stroke_width=2.4, stroke_linecap="round"))
    shaded(svg, circle_poly(50, 56, 34), REDF)
    svg.add(line((50, 24), (50, 90), stroke="#120c18", stroke_width=3))
    for x, y, r in ((34, 46, 6), (66, 46, 6), (32, 66, 5), (68, 66, 5), (43, 80, 4), (57, 80, 4)):
        svg.add(circle(x, y, r, fill="#1e1624"))
    glint(svg, 34, 34, 6, 3.5)


def c_honey(svg):
    hue = H("#ffe8a0", "#f2a81e", "#c06a08", "#7a3e04")
    jar = superellipse(50, 62, 32, 28, 2.6)
    shaded(svg, jar, hue)
    svg.add(rect(24, 22, 52, 16, 6, fill="#d8905a", stroke="#6a3a16", stroke_width=3))
    svg.add(rect(20, 34, 60, 8, 4, fill="#f2e0c0", stroke="#8a6040", stroke_width=2))
    svg.add(rawpath("M30 40 Q30 52 36 52 Q40 52 40 44 Q42 56 48 56 Q54 56 54 44 Q58 50 62 44 Q64 52 70 40 Z", fill=hue["main"], stroke=hue["line"], stroke_width=2, stroke_linejoin="round"))
    svg.add(ellipse(50, 68, 13, 10, fill="#fff0c8", stroke="#a86a20", stroke_width=2))
    # A little bee on the label, drawn as stripes.
    svg.add(ellipse(50, 68, 6, 4.5, fill="#ffd42e", stroke="#3a2208", stroke_width=1.4))
    svg.add(line((48.5, 64), (48.5, 72), stroke="#3a2208", stroke_width=1.6))
    svg.add(line((52, 64), (52, 72), stroke="#3a2208", stroke_width=1.6))
    glint(svg, 32, 58, 4, 9, -10, 0.6)


def c_gift(svg):
    box = rounded_rect_poly(16, 42, 68, 46, 6)
    shaded(svg, box, H("#c8f0ff", "#4cc0e8", "#1e88b8", "#125e82"))
    lid = rounded_rect_poly(11, 32, 78, 14, 5)
    shaded(svg, lid, H("#d8f6ff", "#6cd0f0", "#2a98c8", "#125e82"))
    for x0, y0, x1, y1 in ((50, 32, 50, 88),):
        svg.add(line((x0, y0), (x1, y1), stroke="#951024", stroke_width=12))
        svg.add(line((x0, y0), (x1, y1), stroke="#f2445a", stroke_width=8))
    for side in (-1, 1):
        loop = [(50, 30), (50 + side * 26, 12), (50 + side * 28, 28)]
        svg.add(path(rounded_poly(loop, [1, 6, 6], 5), fill="#f2445a", stroke="#951024", stroke_width=2.6, stroke_linejoin="round"))
    svg.add(circle(50, 30, 6, fill="#f2445a", stroke="#951024", stroke_width=2.4))
    glint(svg, 28, 56, 5, 8, -10, 0.5)


COLLECTIBLES = [
    c_cherry, c_strawberry, c_acorn, c_bell, c_key, c_apple, c_pear, c_mushroom, c_crown, c_coin,
    c_ring, c_clover, c_shell, c_carrot, c_cupcake, c_teapot, c_moon, c_ladybug, c_honey, c_gift,
]


def collectibles():
    for k, draw in enumerate(COLLECTIBLES, 1):
        svg = Svg()
        shadow(svg, cy=92, rx=28, ry=5, op=0.2)
        draw(svg)
        save("Prefabs/Items/collectible_%d" % k, svg)
    save("Prefabs/Items/collectible_box", basket())


def basket():
    """The collection box: a small wicker basket. The picture is cell-sized but is placed 0.76 units
    below its cell, so the basket is drawn in its lower part, its rim just under the board's frame."""
    svg = Svg()
    wicker = H("#f6d49a", "#d9a458", "#a8702e", "#6a4012")
    svg.add(ellipse(50, 93, 30, 4, fill=SHADOW, fill_opacity=0.22))
    body_ = [(14, 44), (86, 44), (76, 90), (24, 90)]
    shaded(svg, rounded_poly(body_, [3, 3, 8, 8], 4), wicker)
    for y in (54, 64, 74, 84):
        t = (y - 44) / 46
        x0, x1 = 14 + 10 * t + 3, 86 - 10 * t - 3
        svg.add(line((x0, y), (x1, y), stroke=wicker["dark"], stroke_width=1.6, stroke_opacity=0.7))
    for k in range(1, 8):
        xt, xb = 14 + 72 * k / 8, 24 + 52 * k / 8
        svg.add(line((xt, 46), (xb, 88), stroke=wicker["line"], stroke_width=1.2, stroke_opacity=0.45))
    # The open rim, dark inside, so things can fall in.
    svg.add(ellipse(50, 42, 38, 7, fill="#5a3210", stroke=wicker["line"], stroke_width=3))
    svg.add(ellipse(50, 41, 38, 7, fill="none", stroke=wicker["light"], stroke_width=2.6, stroke_opacity=0.85))
    # A ribbon bow on the front.
    for side in (-1, 1):
        svg.add(path(rounded_poly([(50, 64), (50 + side * 13, 56), (50 + side * 13, 72)], 2, 3), fill="#f2445a", stroke="#951024", stroke_width=2))
    svg.add(circle(50, 64, 3.6, fill="#f2445a", stroke="#951024", stroke_width=1.8))
    # Lower and a little smaller, so the rim clears the frame's outer edge (about y 38 here).
    svg.body = [group(svg.body, transform="translate(0 5.5) translate(50 70) scale(0.92) translate(-50 -70)")]
    return svg


# --- cell layers -----------------------------------------------------------------------------

WAFFLE_TONES = [
    H("#fff0c0", "#f3cf7e", "#d9a54a", "#b07a2a"),
    H("#fde0a0", "#e4aa4e", "#bd7c26", "#8a5416"),
    H("#f2c27a", "#c98532", "#96561a", "#63360c"),
]


def waffle(n):
    svg = Svg()
    hue = WAFFLE_TONES[n - 1]
    # Deeper waffles show their lower layers as stacked edges at the bottom right.
    for k in range(n - 1, 0, -1):
        o = 2.6 * k
        svg.add(rect(3 + o, 3 + o, 94 - 2.6 * (n - 1), 94 - 2.6 * (n - 1), 13, fill=darken(hue["dark"], 0.12 * k), stroke=hue["line"], stroke_width=2))
    size = 94 - 2.6 * (n - 1)
    x0 = y0 = 3
    fill = svg.linear([(0, hue["light"]), (100, hue["main"])], x1="0%", y1="0%", x2="100%", y2="100%")
    svg.add(rect(x0, y0, size, size, 13, fill=fill, stroke=hue["line"], stroke_width=2.6))
    # Square pockets of the grid, each shaded as a dent: dark at the top left, light at the bottom right.
    cells = 4
    pitch = (size - 8) / cells
    for r in range(cells):
        for c in range(cells):
            px, py = x0 + 4 + c * pitch + 3.2, y0 + 4 + r * pitch + 3.2
            w = pitch - 6.4
            svg.add(rect(px, py, w, w, 3.2, fill=hue["dark"]))
            svg.add(rect(px + 1.8, py + 1.8, w - 1.8, w - 1.8, 2.6, fill=hue["main"]))
            svg.add(rect(px + 1.8, py + 1.8, w - 3.6, w - 3.6, 2.2, fill=mix(hue["dark"], hue["main"], 0.45)))
    svg.add(rect(x0 + 2.5, y0 + 2.5, size - 5, size - 5, 11, fill="none", stroke="#ffffff", stroke_width=1.4, stroke_opacity=0.45))
    return svg


def cage():
    svg = Svg()
    frame = rounded_rect_poly(5, 5, 90, 90, 13)
    red, white, line_ = "#e8303c", "#fffaf4", "#8a1420"
    bars = []
    for k in (-1, 0, 1):
        for d in ((1, 1), (1, -1)):
            p0 = (50 + k * 34, 50)
            sg = chord_through(frame, p0, d, 0)
            if sg:
                bars.append(sg)
    svg.add(path(frame, fill="#ffffff", fill_opacity=0.08))
    for a, b in bars:
        svg.add(line(a, b, stroke=line_, stroke_width=7.2, stroke_opacity=0.8))
    for a, b in bars:
        svg.add(line(a, b, stroke=white, stroke_width=5))
        svg.add(line(a, b, stroke=red, stroke_width=5, stroke_dasharray="6 6"))
        # A glossy line along each bar makes it read as a round candy stick.
        svg.add(line(a, b, stroke="#ffffff", stroke_width=1.3, stroke_opacity=0.6, transform="translate(-0.8 -0.8)"))
    # Rivets where the bars cross.
    for k in (-1, 0, 1):
        for m in (-1, 0, 1):
            # Bars x - y = 34k and x + y = 100 + 34m cross here.
            x = 50 + 17 * (k + m)
            y = 50 + 17 * (m - k)
            if 9 < x < 91 and 9 < y < 91:
                svg.add(circle(x, y, 3.4, fill="#ffe6a0", stroke=line_, stroke_width=1.4))
    svg.add(path(frame, fill="none", stroke=line_, stroke_width=8.5, stroke_linejoin="round"))
    svg.add(path(frame, fill="none", stroke=white, stroke_width=6))
    svg.add(path(frame, fill="none", stroke=red, stroke_width=6, stroke_dasharray="7 7"))
    svg.add(path(transform(frame, 0.99, dx=-0.6, dy=-0.6), fill="none", stroke="#ffffff", stroke_width=1.2, stroke_opacity=0.7))
    return svg


def tiles():
    base = "Prefabs/PlayScene/TileLayer/"
    for name, fill, op, edge in (("LightTile", "#fff6e6", 0.62, "#ffffff"), ("DarkTile", "#f1d6b4", 0.66, "#fbe8cf")):
        svg = Svg()
        svg.add(rect(0.6, 0.6, 98.8, 98.8, 8, fill=fill, fill_opacity=op))
        # A faint lit edge at the top left so each cell feels pressed into the tray.
        svg.add(rawpath("M4 70 L4 12 Q4 4 12 4 L70 4", fill="none", stroke=edge, stroke_width=2, stroke_opacity=0.35, stroke_linecap="round"))
        save(base + name, svg)
    # Holes and pass-through cells show nothing.
    save(base + "NoneTile", Svg())
    svg = Svg()
    svg.add(rect(0, 0, 100, 100, 8, fill="#ffffff"))
    save("Prefabs/PlayScene/Mask", svg)


# --- the frame around the board --------------------------------------------------------------
#
# Each border piece is a 1 x 1 unit picture centred 0.55 units from its tile's centre towards its
# side. The frame is drawn in tile-centred units of 0.01 (the tile's edge at 48, y up) as a few
# solid bands at fixed distances d from the tile edge, so the pieces of neighbouring cells, drawn
# separately, meet without seams: straight runs end at the tile's own width, outer corners are
# split with the side piece of the same tile along the tile's diagonal, and inner corners (bevels)
# with the piece of the diagonal neighbour along the line through the shared tile corner.

HALF = 48.0  # tile edge from the tile centre
REACH = 16.0  # outer edge of the frame from the tile edge
CORNER = 13.0  # centre of an outer corner's arcs, on the tile's diagonal
FILLET = 9.0  # rounding of the hole's corner at an inner corner
# Each piece draws a little past its share. Where two pieces continue a straight run their bands
# are the same, so the upper bands reach further than the lower ones and the soft edge of a lower
# band always lies under an upper band: the join never shows a hairline. Where pieces meet at a
# corner the bands turn, so every band stops just past the mitre line.
OVERLAP = 0.3
OVERLAP_STEP = 0.9
MITRE_OVERLAP = 0.5

# (d from, d to, colour), drawn in order.
FRAME_BANDS = [
    (-2.0, REACH, "#74391a"),
    (0.4, REACH - 2.0, "#d38f48"),
    (0.4, 3.6, "#b06c2e"),
    (6.0, 12.2, "#f2c083"),
    (7.6, 10.4, "#fff0d4"),
]


def end_points(kind, d1, d2, e):
    """The right-hand end of a top band: (outer boundary towards the end, inner boundary back)."""
    h = HALF
    if kind == "straight":
        return [(h + e, h + d2)], [(h + e, h + d1)]
    if kind == "corner":
        e = MITRE_OVERLAP
        c = CORNER
        r2, r1 = h + d2 - c, h + d1 - c
        a_end2 = 45 - math.degrees(e / r2)
        a_end1 = 45 - math.degrees(e / r1)
        outer = [(c, h + d2)] + [(c + r2 * math.cos(math.radians(a)), c + r2 * math.sin(math.radians(a))) for a in _steps(90, a_end2)]
        inner = [(c + r1 * math.cos(math.radians(a)), c + r1 * math.sin(math.radians(a))) for a in _steps(a_end1, 90)] + [(c, h + d1)]
        return outer, inner
    # An inner corner: the band runs on to the line x + y = 2h through the shared tile corner;
    # the hole's corner is rounded about P, and the lowest bands stay square on the tray side to meet
    # the tiles.
    e = MITRE_OVERLAP
    px, py = h - REACH - FILLET, h + REACH + FILLET
    ro = REACH + FILLET - d2
    a_cut = -45 + math.degrees(math.asin(min(1.0, e / (ro * math.sqrt(2)))))
    outer = [(px, h + d2)] + [(px + ro * math.cos(math.radians(a)), py + ro * math.sin(math.radians(a))) for a in _steps(-90, a_cut)]
    if d1 < 1.0:
        inner = [(h - d1 + e, h + d1)]
    else:
        ri = REACH + FILLET - d1
        a_in = -45 + math.degrees(math.asin(min(1.0, e / (ri * math.sqrt(2)))))
        inner = [(px + ri * math.cos(math.radians(a)), py + ri * math.sin(math.radians(a))) for a in _steps(a_in, -90)]
    return outer, inner


def _steps(a0, a1, step=3.0):
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [a0 + (a1 - a0) * k / (n - 1) for k in range(n)]


def top_band(left, right, d1, d2, e):
    o_r, i_r = end_points(right, d1, d2, e)
    o_l, i_l = end_points(left, d1, d2, e)
    mirror = lambda pts: [(-x, y) for x, y in pts]  # noqa: E731
    return list(reversed(mirror(o_l))) + o_r + i_r + list(reversed(mirror(i_l)))


ROTATE = {
    "top": lambda x, y: (x, y),
    "right": lambda x, y: (y, -x),
    "left": lambda x, y: (-y, x),
    "bottom": lambda x, y: (-x, -y),
}


def border_piece(side, first, second):
    """side is top, bottom, left or right; first and second are the ends in the order the piece's
    name gives them (left then right for top and bottom, top then bottom for left and right)."""
    # Which end of the top band each named end becomes after rotating the band onto its side.
    left, right = {"top": (first, second), "right": (first, second), "left": (second, first), "bottom": (second, first)}[side]
    rot = ROTATE[side]
    cx, cy = rot(0, HALF + 7)
    svg = Svg()
    for k, (d1, d2, col) in enumerate(FRAME_BANDS):
        pts = [rot(x, y) for x, y in top_band(left, right, d1, d2, OVERLAP + OVERLAP_STEP * k)]
        svg.add(path([(50 + x - cx, 50 - (y - cy)) for x, y in pts], fill=col))
    return svg


def borders():
    names = {
        "top": (("left_bevel_", "top_", "left_corner_"), ("right_bevel", "top", "right_corner")),
        "bottom": (("left_bevel_", "bottom_", "left_corner_"), ("right_bevel", "bottom", "right_corner")),
        "left": (("top_bevel_", "left_", "top_corner_"), ("bottom_bevel", "left", "bottom_corner")),
        "right": (("top_bevel_", "right_", "top_corner_"), ("bottom_bevel", "right", "bottom_corner")),
    }
    kinds = ("bevel", "straight", "corner")
    for side, (firsts, seconds) in names.items():
        for a, ka in zip(firsts, kinds):
            for b, kb in zip(seconds, kinds):
                save("Prefabs/PlayScene/TileLayer/%s/%s_%s%s" % (side.capitalize(), side, a, b), border_piece(side, ka, kb))


# --- interface and effects -------------------------------------------------------------------


def star_gold():
    svg = Svg()
    gold = H("#fff8c0", "#ffcc2a", "#e79400", "#a85f00")
    svg.add(ellipse(50, 93, 30, 4.5, fill=SHADOW, fill_opacity=0.18))
    star = rounded_poly(star_vertices(50, 54, 47, 22, 5), [6, 3] * 5, 6)
    fill = svg.radial([(0, gold["light"]), (50, gold["main"]), (100, gold["dark"])], cx="36%", cy="30%", r="75%")
    svg.add(path(star, fill=fill, stroke=gold["line"], stroke_width=4, stroke_linejoin="round"))
    # A raised inner star and one white glint.
    inner = rounded_poly(star_vertices(50, 55, 27, 13, 5), [3, 2] * 5, 5)
    svg.add(path(inner, fill=gold["light"], fill_opacity=0.5))
    g = svg.linear([(0, "#ffffff", 0.95), (100, "#ffffff", 0.1)])
    svg.add(ellipse(37, 38, 9, 4.5, fill=g, transform="rotate(-35 37 38)"))
    sparkle(svg, 70, 22, 13, "#ffffff")
    svg.add(circle(70, 22, 2.4, fill="#ffffff"))
    save("Prefabs/PlayScene/UI/StarGold", svg)


def glow(svg, col, r=46, op=0.45, cx=50, cy=50):
    g = svg.radial([(0, col, op), (100, col, 0)], cx="50%", cy="50%", r="50%")
    svg.add(circle(cx, cy, r, fill=g))


def blob_poly(rnd, cx, cy, r, jitter, n=9):
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.2, 0.2)
        rr = r * (1 + rnd.uniform(-jitter, jitter))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return rounded_poly(pts, 7, 5)


def particles():
    base = "Effects/Particles/"
    for k, c in enumerate(COLOURS):
        hue = HUES[c]
        svg = Svg()
        glow(svg, hue["light"], 48, 0.5)
        rnd = random.Random(11 + k)
        shaded(svg, blob_poly(rnd, 50, 52, 28, 0.22), hue, stroke=3.5)
        glint(svg, 40, 40, 8, 4)
        save(base + "crumb_" + c, svg)

        # A bright beam: a soft coloured glow, a brighter core and a white heart, each fading out
        # at both ends.
        svg = Svg(400, 50)
        layers = ((48, hue["main"], 0.16), (40, hue["main"], 0.2), (32, hue["main"], 0.3), (25, mix(hue["main"], hue["light"], 0.5), 0.45),
                  (18, hue["light"], 0.6), (12, "#ffffff", 0.7), (6, "#ffffff", 0.9))
        for h_, col, op in layers:
            fill = svg.linear([(0, col, 0), (16, col, op), (84, col, op), (100, col, 0)], x1="0%", y1="0%", x2="100%", y2="0%")
            svg.add(rect(1, 25 - h_ / 2, 398, h_, h_ / 2, fill=fill))
        save(base + "beam_" + c, svg)

    svg = Svg()
    ring = svg.radial([(0, "#fff6d8", 0), (62, "#fff6d8", 0), (78, "#ffffff", 0.95), (88, "#ffe9a8", 0.6), (100, "#ffd070", 0)], cx="50%", cy="50%", r="50%")
    svg.add(circle(50, 50, 49, fill=ring))
    save(base + "ring", svg)

    svg = Svg()
    glow(svg, "#ffffff", 46, 0.55)
    sparkle(svg, 50, 50, 44, "#ffffff")
    sparkle(svg, 50, 50, 24, "#fff8d8")
    svg.add(circle(50, 50, 6, fill="#ffffff"))
    save(base + "sparkle", svg)

    svg = Svg()
    glow(svg, "#fff4b0", 48, 0.5)
    st = rounded_poly(star_vertices(50, 53, 40, 18, 5), [4, 2] * 5, 5)
    fill = svg.radial([(0, "#ffffff"), (55, "#fff2a0"), (100, "#ffcc30")], cx="45%", cy="40%", r="60%")
    svg.add(path(st, fill=fill, stroke="#f0a800", stroke_width=2.5, stroke_linejoin="round"))
    save(base + "star", svg)

    svg = Svg()
    for cx, cy, r in ((38, 56, 26), (62, 54, 24), (50, 40, 26)):
        g = svg.radial([(0, "#ffffff", 0.9), (55, "#f4ece6", 0.55), (100, "#e8ddd6", 0)], cx="50%", cy="50%", r="50%")
        svg.add(circle(cx, cy, r + 10, fill=g))
    save(base + "smoke", svg)

    svg = Svg()
    rnd = random.Random(5)
    chunk = blob_poly(rnd, 50, 52, 32, 0.25, 6)
    shaded(svg, chunk, CHOC, stroke=3)
    svg.add(path([(36, 40), (56, 32), (62, 46), (44, 54)], fill=CHOC["light"], fill_opacity=0.7))
    glint(svg, 42, 38, 7, 3, op=0.5)
    save(base + "chocolate_chunk", svg)

    svg = Svg()
    glow(svg, "#ffffff", 48, 0.4)
    puffs = ((38, 56, 18), (60, 58, 17), (50, 42, 19))
    for cx, cy, r in puffs:
        svg.add(circle(cx, cy, r + 3, fill="#d8bccb"))
    for cx, cy, r in puffs:
        fill = svg.radial([(0, "#ffffff"), (70, "#fbf2f6"), (100, "#ead8e2")], cx="40%", cy="35%", r="70%")
        svg.add(circle(cx, cy, r, fill=fill))
    glint(svg, 44, 34, 7, 3.5)
    save(base + "marshmallow_puff", svg)

    svg = Svg()
    glow(svg, "#ffffff", 46, 0.4)
    shard = [(50, 8), (76, 46), (58, 92), (28, 62)]
    pale = H("#ffffff", "#e8f4ff", "#b8cce0", "#7c94ac")
    shaded(svg, shard, pale, stroke=2.6)
    svg.add(path([(50, 8), (58, 92), (28, 62)], fill="#ffffff", fill_opacity=0.55))
    svg.add(line((50, 10), (58, 90), stroke=pale["dark"], stroke_width=1.2, stroke_opacity=0.7))
    sparkle(svg, 66, 28, 9, "#ffffff")
    save(base + "candy_shard", svg)

    svg = Svg()
    hue = WAFFLE_TONES[1]
    bit = transform(rounded_rect_poly(24, 24, 52, 52, 8), 1.0, rot=18)
    shaded(svg, bit, hue, stroke=3)
    for dx in (-11, 11):
        for dy in (-11, 11):
            sq = transform(rounded_rect_poly(50 + dx - 7, 50 + dy - 7, 14, 14, 3), 1.0, rot=18)
            svg.add(path(sq, fill=hue["dark"], fill_opacity=0.75))
    save(base + "waffle_crumb", svg)

    svg = Svg()
    a, b = (22, 70), (78, 30)
    svg.add(line(a, b, stroke="#8a1420", stroke_width=16, stroke_linecap="round"))
    svg.add(line(a, b, stroke="#fffaf4", stroke_width=11, stroke_linecap="round"))
    svg.add(line(a, b, stroke="#e8303c", stroke_width=11, stroke_dasharray="7 7"))
    svg.add(line((26, 64), (70, 33), stroke="#ffffff", stroke_width=2.4, stroke_opacity=0.7, stroke_linecap="round"))
    save(base + "cage_bit", svg)


# --- pictures only the level editor shows ----------------------------------------------------


def editor():
    svg = Svg()
    box = rounded_rect_poly(3, 3, 94, 94, 10)
    svg.add(path(box, fill="#3c3236", stroke="#1e1618", stroke_width=3))
    for k in range(-4, 5):
        sg = chord_through(box, (50 + k * 14, 50), (1, 1), 2)
        if sg:
            svg.add(line(sg[0], sg[1], stroke="#8c7c82", stroke_width=4))
    save("none_tile", svg, EDITOR)

    svg = Svg()
    svg.add(rect(5, 5, 90, 90, 10, fill="#fff6e6", fill_opacity=0.25, stroke="#fff6e6", stroke_width=4, stroke_dasharray="9 7"))
    svg.add(line((50, 22), (50, 66), stroke="#fff6e6", stroke_width=9, stroke_linecap="round"))
    svg.add(path([(30, 56), (50, 80), (70, 56)], closed=False, fill="none", stroke="#fff6e6", stroke_width=9, stroke_linecap="round", stroke_linejoin="round"))
    svg.add(line((50, 22), (50, 66), stroke="#6a7a8c", stroke_width=4.5, stroke_linecap="round"))
    svg.add(path([(30, 56), (50, 80), (70, 56)], closed=False, fill="none", stroke="#6a7a8c", stroke_width=4.5, stroke_linecap="round", stroke_linejoin="round"))
    save("pass_through_tile", svg, EDITOR)

    svg = Svg()
    shadow(svg)
    grey = H("#f4f4f4", "#b8b8bc", "#7a7a80", "#4e4e54")
    shaded(svg, circle_poly(50, 50, 40), grey, stroke=4)
    spiral = []
    for k in range(90):
        t = k / 89
        a = 5.2 * math.pi * t
        r = 4 + 26 * t
        spiral.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    svg.add(path(spiral, closed=False, fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round", stroke_linejoin="round"))
    gloss(svg, "blue", strength=0.6)
    save("random_item", svg, EDITOR)


def main():
    pieces()
    blockers()
    generic_icons()
    collectibles()
    save("Prefabs/Items/waffle_1", waffle(1))
    save("Prefabs/Items/waffle_2", waffle(2))
    save("Prefabs/Items/waffle_3", waffle(3))
    save("Prefabs/Items/cage_1", cage())
    tiles()
    borders()
    star_gold()
    particles()
    editor()
    print("wrote %d pictures" % len(WRITTEN))


if __name__ == "__main__":
    main()
