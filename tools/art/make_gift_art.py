#!/usr/bin/env python3
"""make_gift_art.py: draws the pictures of the map's two gift dialogs and writes them under assets/
at their resource paths: the daily reward calendar's tile, the gifts of its seven days and the glow
behind today's gift (assets/UI/DailyRewards/), the lucky spin's wheel, pointer, hub, stand and the
countdown's kitchen timer (assets/UI/LuckySpin/), and the pictures of the five in-level boosters the
wheel gives away (assets/UI/booster_*). Run it from anywhere; it rewrites all of them. The helpers
are artlib.py's.

    python3 tools/art/make_gift_art.py

The wheel is drawn with sector 1 at the top and sectors 2 to 12 following clockwise, 30 degrees
apart, as the game's FortuneWheelManager reads it; the prizes themselves are the game's own
pictures laid over the wheel, so only the sector colours are here. Everything on the wheel is lit
from its centre, since the wheel turns: a light from the upper left would turn with it.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import *  # noqa: E402,F403

SHADOW = "#3b1e0c"
CHOCOLATE = "#6e3b22"
GOLD_DARK = "#a85f00"


save = save_asset


def gloss(svg, x, y, rx, ry, rot=-30, op=0.75):
    svg.add(ellipse(x, y, rx, ry, fill="#ffffff", fill_opacity=op, transform="rotate(%s %s %s)" % (f(rot), f(x), f(y))))


# --- coins ---------------------------------------------------------------------------------------


def coin_face(svg, cx, cy, r):
    """A gold coin seen from the front, with the plum blossom of the game's coin stamped in it."""
    body = svg.radial([(0, "#fff8c0"), (50, "#ffcc2a"), (100, "#e79400")], cx="36%", cy="30%", r="75%")
    svg.add(circle(cx, cy + r * 0.1, r, fill=GOLD_DARK))
    svg.add(circle(cx, cy, r, fill=GOLD_DARK))
    svg.add(circle(cx, cy, r * 0.9, fill=body))
    svg.add(circle(cx, cy, r * 0.69, fill="none", stroke="#c07a00", stroke_width=f(max(1.2, r * 0.07)), stroke_opacity=0.7))
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        svg.add(circle(cx + r * 0.21 * math.cos(a), cy + r * 0.21 * math.sin(a), r * 0.17, fill="#e79400", fill_opacity=0.8))
    svg.add(circle(cx, cy, r * 0.12, fill="#fff3a0"))
    gloss(svg, cx - r * 0.33, cy - r * 0.38, r * 0.22, r * 0.1, -35, 0.8)


def coin_stack(svg, cx, base, r, count, lean=0.0):
    """count coins lying flat, one on the other, the lowest resting at base; seen a little from above."""
    ry, h = r * 0.36, r * 0.2
    top = svg.radial([(0, "#fff6b0"), (60, "#ffcc2a"), (100, "#f0a400")], cx="40%", cy="35%", r="70%")
    side = svg.linear([(0, "#e79400"), (100, "#b86a00")], x2="100%", y2="0%")
    for k in range(count):
        y = base - k * h
        x = cx + lean * k
        svg.add(ellipse(x, y, r, ry, fill="#8a4e00"))
        svg.add(rect(x - r, y - h, 2 * r, h, 0, fill=side))
        svg.add(ellipse(x, y - h, r, ry, fill=top, stroke=GOLD_DARK, stroke_width=1.6))
        # The milled edge: a few darker ticks on the band.
        for t in (-0.7, -0.35, 0, 0.35, 0.7):
            svg.add(line((x + r * t, y - h * 0.2), (x + r * t, y - h * 0.8), stroke="#9a5a00", stroke_width=1.2, stroke_opacity=0.6))
    y = base - count * h
    svg.add(ellipse(cx + lean * (count - 1), y, r * 0.55, ry * 0.5, fill="none", stroke="#c07a00", stroke_width=1.5, stroke_opacity=0.7))
    gloss(svg, cx + lean * (count - 1) - r * 0.35, y - ry * 0.25, r * 0.22, ry * 0.22, -10, 0.7)


def shadow(svg, cx, cy, rx, ry=5, op=0.2):
    svg.add(ellipse(cx, cy, rx, ry, fill=SHADOW, fill_opacity=op))


def sparkles(svg, points):
    for x, y, r in points:
        sparkle(svg, x, y, r, "#ffffff", 0.95)


def gift(day):
    svg = Svg(100, 100)
    if day == 1:
        shadow(svg, 50, 90, 28)
        coin_face(svg, 50, 50, 36)
    elif day == 2:
        shadow(svg, 50, 90, 36)
        coin_face(svg, 36, 56, 28)
        coin_face(svg, 62, 44, 30)
    elif day == 3:
        shadow(svg, 50, 90, 38)
        coin_stack(svg, 38, 86, 25, 4)
        coin_face(svg, 68, 58, 25)
    elif day == 4:
        shadow(svg, 50, 90, 42)
        coin_stack(svg, 30, 86, 22, 4)
        coin_stack(svg, 68, 88, 22, 6)
    elif day == 5:
        shadow(svg, 50, 91, 44)
        coin_stack(svg, 24, 86, 19, 5)
        coin_stack(svg, 74, 86, 19, 4)
        coin_stack(svg, 49, 90, 20, 7)
        sparkles(svg, [(80, 22, 7)])
    elif day == 6:
        money_bag(svg)
    else:
        chest(svg)
    save("UI/DailyRewards/gift_%d" % day, svg)


def money_bag(svg):
    """A cloth sack tied with a plum ribbon, the coin's blossom on it, coins spilling at its foot."""
    shadow(svg, 50, 91, 42)
    sack = [(50, 30), (66, 34), (82, 52), (86, 72), (78, 86), (50, 90), (22, 86), (14, 72), (18, 52), (34, 34)]
    poly = rounded_poly(sack, 12, 8)
    svg.add(path(transform(poly, dy=2.5), fill="#7a4a20"))
    svg.add(path(poly, fill="#7a4a20"))
    cloth = svg.radial([(0, "#f6dcae"), (60, "#dcae6e"), (100, "#b8824a")], cx="38%", cy="38%", r="70%")
    svg.add(path(transform(poly, sx=0.92, cy=62), fill=cloth))
    neck = rounded_poly([(36, 12), (64, 12), (58, 30), (42, 30)], 5, 6)
    svg.add(path(neck, fill=cloth, stroke="#7a4a20", stroke_width=3.5))
    svg.add(rect(36, 26, 28, 9, 4.5, fill="#9a45a3", stroke="#4f1d55", stroke_width=2.5))
    svg.add(circle(50, 64, 13, fill="#ffcc2a", stroke=GOLD_DARK, stroke_width=2.5))
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        svg.add(circle(50 + 4.5 * math.cos(a), 64 + 4.5 * math.sin(a), 3.2, fill="#e79400"))
    gloss(svg, 33, 50, 8, 4, -40, 0.55)
    coin_stack(svg, 20, 92, 12, 2)
    coin_face(svg, 82, 84, 11)


def chest(svg):
    """The last day: an open treasure chest heaped with coins, sparkling."""
    shadow(svg, 50, 92, 44)
    wood = svg.linear([(0, "#c9783a"), (100, "#8a4a1e")])
    lid = svg.linear([(0, "#d88a48"), (100, "#a25a26")])
    # The lid, thrown open behind the heap.
    svg.add(path(rounded_poly([(14, 40), (22, 14), (78, 14), (86, 40)], 6, 6), fill=lid, stroke="#5a2c10", stroke_width=3.5))
    svg.add(rect(46, 14, 8, 26, 2, fill="#ffcc2a", stroke=GOLD_DARK, stroke_width=1.5))
    # The heap of coins.
    for x, y, r in [(30, 46, 13), (50, 40, 15), (70, 46, 13), (40, 50, 12), (60, 50, 12)]:
        coin_face(svg, x, y, r)
    # The box.
    svg.add(path(rounded_poly([(12, 50), (88, 50), (84, 88), (16, 88)], 6, 6), fill=wood, stroke="#5a2c10", stroke_width=3.5))
    for x in (24, 76):
        svg.add(rect(x - 4, 51, 8, 36, 2, fill="#ffcc2a", stroke=GOLD_DARK, stroke_width=1.5))
    svg.add(rect(42, 58, 16, 16, 4, fill="#ffcc2a", stroke=GOLD_DARK, stroke_width=2))
    svg.add(circle(50, 65, 2.6, fill="#5a2c10"))
    svg.add(rect(18, 54, 64, 5, 2.5, fill="#ffffff", fill_opacity=0.22))
    sparkles(svg, [(86, 14, 8), (14, 22, 6), (62, 26, 4)])


def glow():
    """A warm glow with soft rays, behind the gift that may be claimed today."""
    svg = Svg(100, 100)
    g = svg.radial([(0, "#fff6c8", 0.95), (45, "#ffd86a", 0.55), (100, "#ffb43a", 0)], cx="50%", cy="50%", r="50%")
    for k in range(12):
        a = math.radians(15 + 30 * k)
        b = math.radians(15 + 30 * k + 12)
        svg.add(path([(50, 50), (50 + 50 * math.cos(a), 50 + 50 * math.sin(a)), (50 + 50 * math.cos(b), 50 + 50 * math.sin(b))],
                     fill="#ffe08a", fill_opacity=0.35))
    svg.add(circle(50, 50, 50, fill=g))
    save("UI/DailyRewards/glow", svg)


def tile():
    """A day's card, light enough for the game to tint by its state (claimed, today, to come)."""
    w, h = 132, 172
    svg = Svg(w, h)
    svg.add(rect(4, 8, w - 8, h - 10, 20, fill=SHADOW, fill_opacity=0.22))
    svg.add(rect(3, 3, w - 6, h - 10, 20, fill="#c98d52"))
    body = svg.linear([(0, "#ffffff"), (100, "#fbe6c4")])
    svg.add(rect(7, 7, w - 14, h - 18, 16, fill=body))
    band = svg.linear([(0, "#f6d7a6"), (100, "#f0c98a")])
    svg.add(rect(7, 7, w - 14, 34, 16, fill=band))
    svg.add(rect(7, 30, w - 14, 11, 0, fill=band))
    svg.add(line((12, 41), (w - 12, 41), stroke="#c98d52", stroke_width=2, stroke_opacity=0.6))
    svg.add(rect(14, 10, w - 28, 10, 5, fill="#ffffff", fill_opacity=0.45))
    save("UI/DailyRewards/tile", svg)


# --- the wheel -----------------------------------------------------------------------------------

# The six hues of the pieces, soft, twice round the wheel.
SECTORS = ["#ff9fb0", "#ffe27a", "#a6e9bd", "#a3d9ff", "#dfb0f2", "#ffc492"]


def polar(cx, cy, r, deg):
    """The point at r from the centre, deg clockwise from the top."""
    a = math.radians(deg)
    return (cx + r * math.sin(a), cy - r * math.cos(a))


def wheel():
    n, c = 600, 300
    svg = Svg(n, n)
    svg.add(circle(c, c, 298, fill=CHOCOLATE))
    rim = svg.radial([(0, "#fff3a0"), (86, "#fff3a0"), (92, "#ffc233"), (100, "#d98a10")], cx="50%", cy="50%", r="50%")
    svg.add(circle(c, c, 290, fill=rim))
    svg.add(circle(c, c, 254, fill=CHOCOLATE))
    for k in range(12):
        mid = 30 * k
        pts = [(c, c)] + [polar(c, c, 248, mid - 15 + 30 * t / 12) for t in range(13)]
        svg.add(path(pts, fill=SECTORS[k % 6]))
    # One light from the axle over all of them: pale at the middle, deeper towards the rim.
    light = svg.radial([(0, "#ffffff", 0.75), (45, "#ffffff", 0.2), (80, "#ffffff", 0), (100, "#5a2c10", 0.22)], cx="50%",
                       cy="50%", r="50%")
    svg.add(circle(c, c, 248, fill=light))
    # Icing lines between the sectors, and a sugar pearl where each meets the rim.
    for k in range(12):
        a = 30 * k + 15
        svg.add(line(polar(c, c, 58, a), polar(c, c, 246, a), stroke="#ffffff", stroke_width=6, stroke_linecap="round"))
    svg.add(circle(c, c, 248, fill="none", stroke="#ffffff", stroke_width=5))
    for k in range(24):
        x, y = polar(c, c, 272, 7.5 + 15 * k)
        big = k % 2 == 1
        svg.add(circle(x, y, 9 if big else 6, fill="#8c4512" if big else "#b86a00", fill_opacity=0.5))
        svg.add(circle(x, y, 7.5 if big else 4.5, fill="#ffffff" if big else "#fff8d0"))
    svg.add(circle(c, c, 62, fill="#ffffff"))
    save("UI/LuckySpin/wheel", svg)


def pointer():
    """A cherry drop at the top of the wheel, its tip pointing down at the sector won."""
    w, h = 84, 100
    svg = Svg(w, h)
    drop = []
    for k in range(49):
        a = math.radians(-210 + 240 * k / 48)
        drop.append((42 + 30 * math.cos(a), 36 + 30 * math.sin(a)))
    drop = [(42, 95)] + drop
    svg.add(path(transform(drop, dy=3, cx=42, cy=50), fill="#3b1e0c", fill_opacity=0.3))
    svg.add(path(drop, fill="#7c1d34"))
    body = svg.radial([(0, "#ff9aa3"), (55, "#e8435c"), (100, "#b0233d")], cx="38%", cy="28%", r="75%")
    svg.add(path(transform(drop, sx=0.84, cx=42, cy=44), fill=body))
    svg.add(circle(42, 36, 9, fill="#7c1d34"))
    svg.add(circle(42, 35, 6.5, fill="#fff2d6"))
    gloss(svg, 30, 22, 8, 4.5, -35, 0.8)
    save("UI/LuckySpin/pointer", svg)


def hub():
    """The cap at the wheel's centre: a plum candy with a gold star in a gold ring."""
    svg = Svg(100, 100)
    shadow(svg, 50, 92, 26, 4, 0.18)
    svg.add(circle(50, 52, 46, fill=CHOCOLATE))
    ring = svg.radial([(0, "#fff3a0"), (60, "#ffc233"), (100, "#d98a10")], cx="38%", cy="30%", r="75%")
    svg.add(circle(50, 50, 44, fill=ring))
    body = svg.radial([(0, "#f1a9e8"), (55, "#b24fb9"), (100, "#7a2d82")], cx="38%", cy="30%", r="75%")
    svg.add(circle(50, 50, 34, fill="#4f1d55"))
    svg.add(circle(50, 50, 31, fill=body))
    star = rounded_poly(star_vertices(50, 51, 20, 9, 5), 2, 3)
    svg.add(path(transform(star, dy=1.5), fill="#4f1d55", fill_opacity=0.5))
    svg.add(path(star, fill="#ffd54a", stroke="#a85f00", stroke_width=2))
    gloss(svg, 37, 33, 10, 5, -30, 0.6)
    save("UI/LuckySpin/hub", svg)


def stand():
    """The caramel stand the wheel turns on: two legs from its axle and a plinth."""
    w, h = 380, 200
    svg = Svg(w, h)
    shadow(svg, w / 2, h - 8, 170, 8, 0.22)
    wood = svg.linear([(0, "#e0a060"), (100, "#a4622c")], x2="100%", y2="0%")
    for x0, x1 in ((w / 2 - 18, 70), (w / 2 + 18, w - 70)):
        leg = [(x0 - 16, 8), (x0 + 16, 8), (x1 + 20, h - 40), (x1 - 20, h - 40)]
        svg.add(path(rounded_poly(leg, 6, 4), fill=wood, stroke="#5a2c10", stroke_width=4))
    plinth = svg.linear([(0, "#f0b878"), (100, "#b06a30")])
    svg.add(rect(22, h - 54, w - 44, 38, 16, fill=plinth, stroke="#5a2c10", stroke_width=4))
    svg.add(rect(36, h - 48, w - 72, 10, 5, fill="#ffffff", fill_opacity=0.3))
    save("UI/LuckySpin/stand", svg)


def kitchen_timer():
    """The countdown's mark: a round kitchen timer with a bell on top."""
    svg = Svg(100, 100)
    shadow(svg, 50, 93, 28)
    svg.add(rect(44, 6, 12, 12, 4, fill="#ffc233", stroke="#8c4512", stroke_width=3))
    svg.add(circle(50, 56, 38, fill="#1b4c86"))
    svg.add(circle(50, 53, 38, fill="#1b4c86"))
    body = svg.radial([(0, "#c2ecff"), (55, "#5fb4ee"), (100, "#2f7ccc")], cx="38%", cy="30%", r="75%")
    svg.add(circle(50, 53, 34, fill=body))
    svg.add(circle(50, 54, 25, fill="#fffaf0", stroke="#1b4c86", stroke_width=2.5))
    for k in range(12):
        p = polar(50, 54, 21, 30 * k)
        q = polar(50, 54, 24 if k % 3 else 26, 30 * k)
        svg.add(line(p, q, stroke="#1b4c86", stroke_width=2 if k % 3 else 3, stroke_linecap="round"))
    svg.add(line((50, 54), polar(50, 54, 16, 0), stroke="#e03f59", stroke_width=4, stroke_linecap="round"))
    svg.add(line((50, 54), polar(50, 54, 11, 100), stroke="#1b4c86", stroke_width=4, stroke_linecap="round"))
    svg.add(circle(50, 54, 3.5, fill="#1b4c86"))
    gloss(svg, 33, 33, 8, 4, -35, 0.7)
    save("UI/LuckySpin/clock", svg)


# --- the in-level boosters -----------------------------------------------------------------------


def booster_single():
    """Breaks one piece: a candy mallet with a striped head on a wooden handle."""
    svg = Svg(100, 100)
    shadow(svg, 50, 93, 30)
    handle = svg.linear([(0, "#e9b27a"), (100, "#a8652e")], x2="100%", y2="0%")
    items = [rect(44, 40, 12, 52, 6, fill=handle, stroke="#5a2c10", stroke_width=3.5)]
    head = svg.linear([(0, "#ffb3c8"), (100, "#e8435c")])
    items.append(rect(12, 12, 76, 36, 16, fill="#7c1d34"))
    items.append(rect(16, 15, 68, 29, 13, fill=head))
    for x in (30, 50, 70):
        items.append(rect(x - 4, 15, 8, 29, 0, fill="#ffffff", fill_opacity=0.75))
    items.append(rect(22, 18, 56, 7, 3.5, fill="#ffffff", fill_opacity=0.5))
    svg.add(group(items, transform="rotate(-30 50 52)"))
    save("UI/booster_single", svg)


def rolling_pin(svg, vertical):
    """A rolling pin with an arrow beyond each end, along a row or down a column."""
    def place(pts):
        return [(p[1], p[0]) for p in pts] if vertical else pts

    shadow(svg, 50, 93, 30)
    along = ("0%", "0%", "100%", "0%") if vertical else ("0%", "0%", "0%", "100%")
    wood = svg.linear([(0, "#f4c890"), (55, "#d99050"), (100, "#a4622c")], x1=along[0], y1=along[1], x2=along[2], y2=along[3])
    for a, b in ((4, 20), (80, 96)):
        svg.add(path(place(rounded_rect_poly(a, 43, b - a, 14, 6)), fill=wood, stroke="#5a2c10", stroke_width=3))
    svg.add(path(place(rounded_rect_poly(20, 34, 60, 32, 12)), fill=wood, stroke="#5a2c10", stroke_width=3.5))
    svg.add(path(place(rounded_rect_poly(26, 38, 48, 7, 3.5)), fill="#ffffff", fill_opacity=0.45))
    for tip, back in ((2, 14), (98, 86)):
        arrow = [(tip, 50), (back, 40), (back, 60)]
        svg.add(path(place(transform(arrow, sx=1.0, dy=0)), fill="#3996e4", stroke="#1b4c86", stroke_width=2.5, stroke_linejoin="round"))


def booster_row():
    svg = Svg(100, 100)
    rolling_pin(svg, False)
    save("UI/booster_row", svg)


def booster_column():
    svg = Svg(100, 100)
    rolling_pin(svg, True)
    save("UI/booster_column", svg)


def booster_rainbow():
    """Clears a colour: a swirl lollipop in the six hues of the pieces."""
    svg = Svg(100, 100)
    shadow(svg, 50, 93, 26)
    svg.add(rect(46, 54, 8, 38, 4, fill="#fffaf0", stroke="#c98d52", stroke_width=2.5))
    svg.add(circle(50, 42, 36, fill="#6e3b22"))
    hues = ["#3996e4", "#41b449", "#f2892e", "#9a45a3", "#e03f59", "#ffc233"]
    for k, hue in enumerate(hues):
        r = 32 - 5 * k
        svg.add(circle(50 + 1.2 * k, 42 - 0.6 * k, r, fill=hue))
    svg.add(circle(56.5, 39, 3.5, fill="#ffffff"))
    gloss(svg, 36, 26, 10, 5, -35, 0.7)
    save("UI/booster_rainbow", svg)


def booster_oven():
    """Swaps two pieces: a little oven with a glowing window and its dials."""
    svg = Svg(100, 100)
    shadow(svg, 50, 93, 36)
    body = svg.linear([(0, "#ffffff"), (100, "#e8d2bc")])
    svg.add(rect(12, 14, 76, 76, 14, fill="#8c5a3a"))
    svg.add(rect(15, 17, 70, 70, 11, fill=body))
    for k, x in enumerate((30, 50, 70)):
        svg.add(circle(x, 28, 5.5, fill="#e8607d" if k == 2 else "#c9b29a", stroke="#8c5a3a", stroke_width=2))
    glow_fill = svg.radial([(0, "#ffe9a8"), (70, "#ffb347"), (100, "#e0782a")], cx="50%", cy="60%", r="70%")
    svg.add(rect(23, 40, 54, 40, 8, fill="#6e3b22"))
    svg.add(rect(27, 44, 46, 32, 6, fill=glow_fill))
    svg.add(rect(34, 60, 32, 12, 4, fill="#ffb3c8", stroke="#9a4a6a", stroke_width=2))
    svg.add(rect(30, 47, 18, 5, 2.5, fill="#ffffff", fill_opacity=0.5))
    svg.add(rect(24, 34, 52, 4, 2, fill="#8c5a3a", fill_opacity=0.8))
    save("UI/booster_oven", svg)


def main():
    tile()
    glow()
    for day in range(1, 8):
        gift(day)
    wheel()
    pointer()
    hub()
    stand()
    kitchen_timer()
    booster_single()
    booster_row()
    booster_column()
    booster_rainbow()
    booster_oven()


if __name__ == "__main__":
    main()
