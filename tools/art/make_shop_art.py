#!/usr/bin/env python3
"""make_shop_art.py: draws the pictures of the coin economy that the other scripts do not: the
glyph of a rewarded video (a screen with a play mark) and the glyph of sharing a result (three
dots joined), white with a translucent drop like the map's other glyphs (make_map_art.py's glyph
helper draws them the same way). Run it from anywhere; it rewrites both.

    python3 tools/art/make_shop_art.py

The shop's coin heaps are the daily gifts' (make_gift_art.py), its boosters the lucky spin's.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_map_art import glyph  # noqa: E402


def main():
    white = {"fill": "#ffffff"}
    stroke = {"fill": "none", "stroke": "#ffffff", "stroke_width": 8, "stroke_linecap": "round", "stroke_linejoin": "round"}
    glyph("video", [
        ("r", (12, 22, 76, 54, 10), white),
        ("p", [(42, 36), (62, 49), (42, 62)], {"fill": "#f2892e", "stroke": "#f2892e", "stroke_width": 4, "stroke_linejoin": "round"}),
        ("d", "M34 88 L66 88 M50 76 L50 88", stroke),
    ])
    glyph("share", [
        ("d", "M30 50 L68 28 M30 50 L68 72", dict(stroke, stroke_width=7)),
        ("c", (28, 50, 13), white),
        ("c", (70, 27, 13), white),
        ("c", (70, 73, 13), white),
    ])


if __name__ == "__main__":
    main()
