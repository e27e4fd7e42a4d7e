#!/usr/bin/env python3
"""compose.py: pastes the game's SVG pictures into bigger SVGs and rasterises them with svg2png (the
game's own SVG loader), to look at the art as a player would: contact sheets of all pieces and
items, test boards laid out exactly as the board builder places tiles, border pieces, waffles,
pieces, cages and collection boxes, and the level editor's tile pictures.

    python3 tools/art/compose.py sheets [OUTDIR]     contact sheets and test boards (default out/art)
    python3 tools/art/compose.py tiles               assets/Levels/tiles/*.png for the level editor
    python3 tools/art/compose.py check               every picture exists and rasterises

svg2png is built from svg2png.c into build/ when it is missing.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
EDITOR = os.path.join(HERE, "editor")
SVG2PNG = os.path.join(ROOT, "build", "svg2png")

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]

CELL = 0.96  # world units of one cell
BORDER = 0.55  # distance of a border piece from its tile's centre
BORDER_BOX = 1.0  # world size of a border piece's picture
BOX_DROP = 0.76  # a collection box sits this far below its cell


def svg2png():
    if not os.path.exists(SVG2PNG):
        os.makedirs(os.path.dirname(SVG2PNG), exist_ok=True)
        flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], text=True).split()
        subprocess.check_call(["gcc", os.path.join(HERE, "svg2png.c"), "-o", SVG2PNG] + flags)
    return SVG2PNG


def rasterise(svg_file, png_file, w, h=None):
    subprocess.check_call([svg2png(), svg_file, png_file, str(w), str(h or w)])


class Paster:
    """Builds one big SVG out of pasted pictures, keeping gradient ids unique per paste."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.items = []
        self.n = 0

    def raw(self, s):
        self.items.append(s)

    def paste_file(self, file, x, y, size, size_h=None, opacity=None):
        with open(file) as fh:
            text = fh.read()
        m = re.search(r'viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"', text)
        vw, vh = float(m.group(3)), float(m.group(4))
        inner = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S)
        inner = re.sub(r"</svg>\s*$", "", inner)
        self.n += 1
        pre = "p%d_" % self.n
        inner = re.sub(r'id="([^"]+)"', lambda mm: 'id="%s%s"' % (pre, mm.group(1)), inner)
        inner = re.sub(r"url\(#([^)]+)\)", lambda mm: "url(#%s%s)" % (pre, mm.group(1)), inner)
        sx = size / vw
        sy = (size_h if size_h else size * vh / vw) / vh
        op = ' opacity="%s"' % opacity if opacity is not None else ""
        self.items.append('<g transform="translate(%.3f %.3f) scale(%.5f %.5f)"%s>%s</g>' % (x, y, sx, sy, op, inner))

    def paste(self, rel, x, y, size, **kw):
        self.paste_file(os.path.join(ASSETS, rel + ".svg"), x, y, size, **kw)

    def write(self, file):
        with open(file, "w") as fh:
            fh.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n' % (self.w, self.h, self.w, self.h))
            fh.write("\n".join(self.items))
            fh.write("\n</svg>\n")


def background(p, colour_top="#f7c59f", colour_bottom="#d98d66"):
    p.raw(
        '<defs><linearGradient id="bg" x1="0%%" y1="0%%" x2="0%%" y2="100%%"><stop offset="0%%" stop-color="%s"/>'
        '<stop offset="100%%" stop-color="%s"/></linearGradient></defs><rect width="%d" height="%d" fill="url(#bg)"/>'
        % (colour_top, colour_bottom, p.w, p.h)
    )


# --- contact sheets ------------------------------------------------------------------------------


def piece_names():
    rows = []
    for c in COLOURS:
        rows.append(["Prefabs/Cookies/%s%s" % (c, s) for s in ("", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker")])
    return rows


def item_names():
    it = "Prefabs/Items/"
    rows = [
        ["Prefabs/Cookies/rainbow", it + "marshmallow", it + "column_row_breaker", it + "generic_bomb_breaker", it + "generic_x_breaker", it + "gingerbread_generic", it + "rock_candy_generic"],
        [it + "gingerbread_%d" % k for k in range(1, 7)],
        [it + "chocolate_%d" % k for k in range(1, 7)],
        [it + "rock_candy_%d" % k for k in range(1, 7)],
        [it + "collectible_%d" % k for k in range(1, 11)],
        [it + "collectible_%d" % k for k in range(11, 21)],
        [it + "waffle_1", it + "waffle_2", it + "waffle_3", it + "cage_1", it + "collectible_box", "Prefabs/PlayScene/Mask", "Prefabs/PlayScene/UI/StarGold"],
    ]
    return rows


def effect_names():
    e = "Effects/Particles/"
    return [
        [e + "crumb_" + c for c in COLOURS],
        [e + n for n in ("ring", "sparkle", "star", "smoke", "chocolate_chunk", "marshmallow_puff", "candy_shard", "waffle_crumb", "cage_bit")],
    ]


def sheet(rows, size, out, pad=None, tray=True):
    pad = size // 4 if pad is None else pad
    cols = max(len(r) for r in rows)
    w = cols * (size + pad) + pad
    h = len(rows) * (size + pad) + pad
    p = Paster(w, h)
    background(p)
    for r, row in enumerate(rows):
        for c, name in enumerate(row):
            x, y = pad + c * (size + pad), pad + r * (size + pad)
            if tray:
                p.paste("Prefabs/PlayScene/TileLayer/" + ("LightTile" if (r + c) % 2 == 0 else "DarkTile"), x, y, size)
            p.paste(name, x, y, size)
    svg = out + ".svg"
    p.write(svg)
    rasterise(svg, out + ".png", w, h)


def beams(out):
    w, h = 460, 6 * 60 + 20
    p = Paster(w, h)
    background(p, "#5a3a2a", "#3a2418")
    for k, c in enumerate(COLOURS):
        p.paste("Effects/Particles/beam_" + c, 30, 10 + k * 60, 400)
    p.write(out + ".svg")
    rasterise(out + ".svg", out + ".png", w, h)


# --- test boards ---------------------------------------------------------------------------------


def parse_board(text):
    """A board drawn in text: '.' a hole, '#' a playable cell, ':' a pass-through cell. A letter
    after a cell marks extras: w/W/V waffle 1/2/3, c a cage, b a collection box."""
    grid = []
    for line_text in text.strip("\n").splitlines():
        row = []
        k = 0
        s = line_text.strip()
        while k < len(s):
            ch = s[k]
            extras = ""
            k += 1
            while k < len(s) and s[k] not in ".#:":
                extras += s[k]
                k += 1
            row.append((ch, extras))
        grid.append(row)
    return grid


def playable(grid, i, j):
    return 0 <= i < len(grid) and 0 <= j < len(grid[i]) and grid[i][j][0] == "#"


def border_names(grid, i, j):
    """The border pieces of one playable cell, named the way the board builder names them."""
    P = lambda di, dj: playable(grid, i + di, j + dj)  # noqa: E731
    out = []
    if not P(-1, 0):
        a = "left_bevel_" if P(-1, -1) else "top_" if P(0, -1) else "left_corner_"
        b = "right_bevel" if P(-1, 1) else "top" if P(0, 1) else "right_corner"
        out.append(("Top", "top_" + a + b, (0, BORDER)))
    if not P(1, 0):
        a = "left_bevel_" if P(1, -1) else "bottom_" if P(0, -1) else "left_corner_"
        b = "right_bevel" if P(1, 1) else "bottom" if P(0, 1) else "right_corner"
        out.append(("Bottom", "bottom_" + a + b, (0, -BORDER)))
    if not P(0, -1):
        a = "top_bevel_" if P(-1, -1) else "left_" if P(-1, 0) else "top_corner_"
        b = "bottom_bevel" if P(1, -1) else "left" if P(1, 0) else "bottom_corner"
        out.append(("Left", "left_" + a + b, (-BORDER, 0)))
    if not P(0, 1):
        a = "top_bevel_" if P(-1, 1) else "right_" if P(-1, 0) else "top_corner_"
        b = "bottom_bevel" if P(1, 1) else "right" if P(1, 0) else "bottom_corner"
        out.append(("Right", "right_" + a + b, (BORDER, 0)))
    return out


def board_svg(grid, px_per_unit, pieces=True, seed=1):
    """Lays a board out in world units (row 0 on top, y up) and maps it to picture pixels."""
    import random

    rnd = random.Random(seed)
    H, W = len(grid), max(len(r) for r in grid)
    margin = 1.2
    wu, hu = W * CELL + 2 * margin, H * CELL + 2 * margin
    w, h = int(wu * px_per_unit), int(hu * px_per_unit)
    p = Paster(w, h)
    background(p)

    def to_px(x, y):  # world (centre of cell (0,0) at origin) to picture pixels
        return (margin + CELL / 2 + x) * px_per_unit, (margin + CELL / 2 - y) * px_per_unit

    def put(rel, x, y, size):
        cx, cy = to_px(x, y)
        s = size * px_per_unit
        p.paste(rel, cx - s / 2, cy - s / 2, s)

    cells = [(i, j, grid[i][j]) for i in range(H) for j in range(len(grid[i]))]
    names = ["Prefabs/Cookies/" + c for c in COLOURS]
    specials = [
        "Prefabs/Cookies/%s_%s" % (rnd.choice(COLOURS), k) for k in ("column_breaker", "row_breaker", "bomb_breaker", "x_breaker")
    ] + ["Prefabs/Cookies/rainbow", "Prefabs/Items/marshmallow", "Prefabs/Items/chocolate_3", "Prefabs/Items/rock_candy_2", "Prefabs/Items/gingerbread_4", "Prefabs/Items/collectible_1"]
    # Same order as the board builder: tiles, borders, waffles, pieces, cages, boxes.
    for i, j, (ch, ex) in cells:
        if ch == "#":
            put("Prefabs/PlayScene/TileLayer/" + ("LightTile" if (i + j) % 2 == 0 else "DarkTile"), j * CELL, -i * CELL, CELL)
    for i, j, (ch, ex) in cells:
        if ch == "#":
            for side, name, (dx, dy) in border_names(grid, i, j):
                put("Prefabs/PlayScene/TileLayer/%s/%s" % (side, name), j * CELL + dx, -i * CELL + dy, BORDER_BOX)
    for i, j, (ch, ex) in cells:
        for mark, rel in (("w", "waffle_1"), ("W", "waffle_2"), ("V", "waffle_3")):
            if mark in ex:
                put("Prefabs/Items/" + rel, j * CELL, -i * CELL, CELL)
    for i, j, (ch, ex) in cells:
        if ch == "#" and pieces and "e" not in ex:
            pick = rnd.random()
            rel = rnd.choice(specials) if pick < 0.12 else rnd.choice(names)
            put(rel, j * CELL, -i * CELL, CELL)
    for i, j, (ch, ex) in cells:
        if "c" in ex:
            put("Prefabs/Items/cage_1", j * CELL, -i * CELL, CELL)
    for i, j, (ch, ex) in cells:
        if "b" in ex:
            put("Prefabs/Items/collectible_box", j * CELL, -i * CELL - BOX_DROP, CELL)
    return p


BOARDS = {
    "full": "\n".join(["#########"] * 9),
    "holes": """
#########
###..####
###..####
#########
##.###.##
#########
#.#####.#
###.#.###
#b#b#b#b#b#b#b#b#b
""",
    "plus": """
...###...
...#w#w#...
...#W#c#...
#########
#w#W#V#c#c#V#W#w#
#########
...#V#c#...
...###...
...#b##b#...
""",
    "lone": """
.....
.#...
...#.
..#..
""",
    "ell": """
###....
#w##...
###....
#W#####
#V#c####
#######b
""",
    "ring": """
#######
#.....#
#.###.#
#.#.#.#
#.###.#
#.....#
#######
""",
    "diagonal": """
#.#.
.#.#
#.#.
.##.
""",
}


def sheets(out):
    os.makedirs(out, exist_ok=True)
    sheet(piece_names(), 48, os.path.join(out, "pieces48"))
    sheet(piece_names(), 40, os.path.join(out, "pieces40"))
    sheet(piece_names(), 140, os.path.join(out, "pieces140"), tray=False)
    sheet(item_names(), 48, os.path.join(out, "items48"))
    sheet(item_names(), 110, os.path.join(out, "items110"), tray=False)
    sheet(effect_names(), 64, os.path.join(out, "effects64"), tray=False)
    beams(os.path.join(out, "beams"))
    sheet([["Cakes/cake_%d_%d" % (n, s) for s in range(1, 5)] for n in range(1, 11)], 120, os.path.join(out, "cakes120"), tray=False)
    sheet([["UI/" + n for n in ("moves_badge", "star_empty", "tick", "coin", "settings")]], 96, os.path.join(out, "play_ui96"), tray=False)
    for name, text in BOARDS.items():
        grid = parse_board(text)
        p = board_svg(grid, 57.3)
        p.write(os.path.join(out, "board_%s.svg" % name))
        rasterise(os.path.join(out, "board_%s.svg" % name), os.path.join(out, "board_%s.png" % name), p.w, p.h)
        if name in ("ring", "holes", "diagonal"):
            q = board_svg(grid, 57.3, pieces=False)
            q.write(os.path.join(out, "board_%s_empty.svg" % name))
            rasterise(os.path.join(out, "board_%s_empty.svg" % name), os.path.join(out, "board_%s_empty.png" % name), q.w, q.h)


# --- level editor tiles --------------------------------------------------------------------------


def editor_tiles():
    """Base name of every level-editor tile with the picture it shows: (file, underlay) where the
    underlay is a warm square for the see-through tray cells, so they read in the editor."""
    it, ck = "Prefabs/Items/", "Prefabs/Cookies/"
    out = {
        "none_tile": (os.path.join(EDITOR, "none_tile.svg"), False),
        "pass_through_tile": (os.path.join(EDITOR, "pass_through_tile.svg"), True),
        "light_tile": (os.path.join(ASSETS, "Prefabs/PlayScene/TileLayer/LightTile.svg"), True),
        "dark_tile": (os.path.join(ASSETS, "Prefabs/PlayScene/TileLayer/DarkTile.svg"), True),
        "cage_1": (os.path.join(ASSETS, it + "cage_1.svg"), False),
        "random_item": (os.path.join(EDITOR, "random_item.svg"), False),
        "rainbow": (os.path.join(ASSETS, ck + "rainbow.svg"), False),
        "marshmallow": (os.path.join(ASSETS, it + "marshmallow.svg"), False),
        "generic_gingerbread": (os.path.join(ASSETS, it + "gingerbread_generic.svg"), False),
        "generic_rock_candy": (os.path.join(ASSETS, it + "rock_candy_generic.svg"), False),
    }
    for n in (1, 2, 3):
        out["waffle_%d" % n] = (os.path.join(ASSETS, it + "waffle_%d.svg" % n), False)
    for k, c in enumerate(COLOURS, 1):
        out[c] = (os.path.join(ASSETS, ck + c + ".svg"), False)
        for s in ("_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"):
            out[c + s] = (os.path.join(ASSETS, ck + c + s + ".svg"), False)
        out[c + "_gingerbread"] = (os.path.join(ASSETS, it + "gingerbread_%d.svg" % k), False)
        out[c + "_rock_candy"] = (os.path.join(ASSETS, it + "rock_candy_%d.svg" % k), False)
    for n in range(1, 7):
        out["chocolate_%d" % n] = (os.path.join(ASSETS, it + "chocolate_%d.svg" % n), False)
    for n in range(1, 21):
        out["collectible_%d" % n] = (os.path.join(ASSETS, it + "collectible_%d.svg" % n), False)
    return out


def tiles(size=64):
    import tempfile

    dest = os.path.join(ASSETS, "Levels", "tiles")
    os.makedirs(dest, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (file, underlay) in sorted(editor_tiles().items()):
            p = Paster(100, 100)
            if underlay:
                p.raw('<rect width="100" height="100" fill="#d9926a"/>')
            p.paste_file(file, 0, 0, 100)
            svg = os.path.join(tmp, name + ".svg")
            p.write(svg)
            rasterise(svg, os.path.join(dest, name + ".png"), size)
    print("wrote %d tile pictures to %s" % (len(editor_tiles()), os.path.relpath(dest, ROOT)))


# --- check ---------------------------------------------------------------------------------------


def expected_pictures():
    """Every picture the game asks for by path, by the same rules the game names them."""
    out = []
    for c in COLOURS:
        out += ["Prefabs/Cookies/" + c + s for s in ("", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker")]
        out += ["Effects/Particles/crumb_" + c, "Effects/Particles/beam_" + c]
    out.append("Prefabs/Cookies/rainbow")
    it = "Prefabs/Items/"
    out += [it + "marshmallow", it + "gingerbread_generic", it + "rock_candy_generic", it + "collectible_box", it + "cage_1"]
    out += [it + n for n in ("column_row_breaker", "generic_bomb_breaker", "generic_x_breaker")]
    out += [it + "gingerbread_%d" % k for k in range(1, 7)] + [it + "rock_candy_%d" % k for k in range(1, 7)]
    out += [it + "chocolate_%d" % k for k in range(1, 7)] + [it + "collectible_%d" % k for k in range(1, 21)]
    out += [it + "waffle_%d" % k for k in range(1, 4)]
    tl = "Prefabs/PlayScene/TileLayer/"
    out += [tl + "LightTile", tl + "DarkTile", tl + "NoneTile", "Prefabs/PlayScene/Mask", "Prefabs/PlayScene/UI/StarGold"]
    # Every border piece a board can ask for: each playable cell's neighbours in all 256 patterns.
    names = set()
    for mask in range(256):
        grid = [["#" if mask >> b & 1 else "." for b in r] for r in ((0, 1, 2), (3, 8, 4), (5, 6, 7))]
        grid[1][1] = "#"
        grid = [[(ch, "") for ch in row] for row in grid]
        for side, name, _ in border_names(grid, 1, 1):
            names.add("%s%s/%s" % (tl, side, name))
    out += sorted(names)
    e = "Effects/Particles/"
    out += [e + n for n in ("ring", "sparkle", "star", "smoke", "chocolate_chunk", "marshmallow_puff", "candy_shard", "waffle_crumb", "cage_bit")]
    out += ["Cakes/cake_%d_%d" % (n, s) for n in range(1, 11) for s in range(1, 5)]
    out += ["UI/" + n for n in ("moves_badge", "progress_track", "progress_fill", "star_empty", "tick", "coin", "settings")]
    # The level map (make_map_art.py).
    out += ["Map/Backgrounds/" + n for n in ("start", "meadow_1", "meadow_2", "horizon", "sky_1", "sky_2", "top")]
    out += ["Map/" + n for n in ("level_opened", "level_current", "level_locked", "level_soon", "lock", "path_dot", "person",
                                 "classic_stall", "hud_pill", "hud_shade", "bonus_plate", "soon")]
    out += ["UI/" + n for n in ("heart", "add", "booster_moves")]
    out += ["UI/glyph_" + n for n in ("calendar", "wheel", "gift", "friends", "letter", "thumb", "arrow", "plus")]
    return out


def check():
    import tempfile

    bad = 0
    pics = expected_pictures()
    with tempfile.TemporaryDirectory() as tmp:
        for rel in pics:
            f = os.path.join(ASSETS, rel + ".svg")
            if not os.path.exists(f):
                print("missing", rel)
                bad += 1
                continue
            with open(f) as fh:
                text = fh.read()
            for word in ("<filter", "<mask", "<clipPath", "<use", "<text", "<image", "<style", 'x1="0"', 'x2="1"', 'y2="1"'):
                if word in text:
                    print("%s: uses %s, which the game's rasteriser does not read" % (rel, word))
                    bad += 1
            try:
                rasterise(f, os.path.join(tmp, "x.png"), 64)
            except subprocess.CalledProcessError:
                print("does not rasterise", rel)
                bad += 1
        for name in editor_tiles():
            if not os.path.exists(os.path.join(ASSETS, "Levels", "tiles", name + ".png")):
                print("missing editor tile", name)
                bad += 1
    print("%d pictures checked, %d problems" % (len(pics), bad))
    return bad == 0


def main():
    cmd = sys.argv[1] if len(sys.argv) > 1 else "sheets"
    if cmd == "sheets":
        sheets(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "out", "art"))
    elif cmd == "tiles":
        tiles()
    elif cmd == "check":
        sys.exit(0 if check() else 1)
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
