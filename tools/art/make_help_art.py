#!/usr/bin/env python3
"""make_help_art.py: draws the pictures of the tutorial's overlays and writes them under assets/ at
their resource paths (assets/Prefabs/PlayScene/Help/): the baker's glove whose finger shows the swap
to make, and the candy arrow that bobs over a button. Run it from anywhere; it rewrites both. The
helpers are artlib.py's.

    python3 tools/art/make_help_art.py

The game places the glove by its fingertip, (30, 7) of its 100 x 124 view box (HelpOverlays.cpp
keeps the same numbers), and the arrow by its tip, the middle of the bottom edge of its 100 x 100
view box. The shade with its lit window and the window's frame are drawn by the game at the size of
what they light, like the dialogs' panels.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import *  # noqa: E402,F403

CHOCOLATE = "#6e3b22"
SHADOW = "#3b1e0c"


def glove():
    """A white baker's glove pointing up with its index finger, a plum cuff at its wrist."""
    svg = Svg(100, 124)
    white = svg.linear([(0, "#ffffff"), (70, "#fbf1e4"), (100, "#eed9c0")], x1="0%", y1="0%", x2="100%", y2="100%")
    cuff = svg.linear([(0, "#e590dc"), (100, "#8a3a94")])
    finger = rounded_rect_poly(21, 3, 19, 62, 9.5)
    palm = rounded_rect_poly(17, 44, 62, 56, 20)
    knuckles = [circle_poly(49, 52, 10.5), circle_poly(63, 55, 10), circle_poly(75, 61, 9)]
    thumb = transform(rounded_rect_poly(2, 62, 30, 17, 8.5), rot=-32, cx=17, cy=70)
    wrist = rounded_rect_poly(22, 92, 54, 28, 9)
    shapes = [finger, palm, thumb] + knuckles
    # A soft shadow to the lower right, so the glove reads over any piece.
    for s in shapes + [wrist]:
        svg.add(path(transform(s, dx=4, dy=5, cx=0, cy=0), fill=SHADOW, fill_opacity=0.22))
    # One outline around the whole glove: every part stroked wide first, then filled on top.
    for s in shapes:
        svg.add(path(s, fill=CHOCOLATE, stroke=CHOCOLATE, stroke_width=8, stroke_linejoin="round"))
    svg.add(path(wrist, fill=CHOCOLATE, stroke=CHOCOLATE, stroke_width=8, stroke_linejoin="round"))
    for s in shapes:
        svg.add(path(s, fill=white))
    # The curled fingers' creases and the thumb's edge.
    for p, q in (((49, 62), (49, 70)), ((62, 65), (62, 72)), ((40, 61), (40, 69))):
        svg.add(line(p, q, stroke="#c9a888", stroke_width=2.5, stroke_linecap="round"))
    svg.add(path(wrist, fill=cuff))
    svg.add(line((28, 101), (70, 101), stroke="#ffffff", stroke_opacity=0.45, stroke_width=3, stroke_linecap="round"))
    svg.add(line((28, 112), (70, 112), stroke="#5e1f66", stroke_opacity=0.5, stroke_width=2.5, stroke_linecap="round"))
    # Gloss on the finger and the back of the hand.
    svg.add(ellipse(27, 22, 3.2, 11, fill="#ffffff", fill_opacity=0.9))
    svg.add(ellipse(30, 56, 7, 4, fill="#ffffff", fill_opacity=0.7, transform="rotate(-20 30 56)"))
    return svg


def arrow():
    """A chunky candy arrow pointing down, tip at the middle of the bottom edge."""
    svg = Svg(100, 100)
    body = svg.linear([(0, "#fff0a8"), (45, "#ffc94a"), (100, "#f08a24")])
    points = [(33, 6), (67, 6), (67, 46), (88, 46), (50, 94), (12, 46), (33, 46)]
    shape = rounded_poly(points, [6, 6, 3, 6, 5, 6, 3], steps=6)
    svg.add(path(transform(shape, dx=3, dy=4, cx=0, cy=0), fill=SHADOW, fill_opacity=0.25))
    svg.add(path(shape, fill=body, stroke=CHOCOLATE, stroke_width=5, stroke_linejoin="round"))
    # The gloss down the shaft and along the head's upper left edge.
    svg.add(path(rounded_poly([(38, 11), (46, 11), (46, 44), (38, 44)], 4, steps=4), fill="#ffffff", fill_opacity=0.55))
    svg.add(path(rounded_poly([(20, 50), (33, 50), (44, 63), (40, 66)], 3, steps=4), fill="#ffffff", fill_opacity=0.4))
    return svg


def main():
    save_asset("Prefabs/PlayScene/Help/hand", glove())
    save_asset("Prefabs/PlayScene/Help/arrow", arrow())


if __name__ == "__main__":
    main()
