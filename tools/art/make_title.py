#!/usr/bin/python3
"""Draws the start screen's logo, assets/StartScene/title.svg.

The letters are Comfortaa Bold (Debian's fonts-comfortaa) turned into outlines with fontTools
(python3-fonttools), because the game's SVG rasteriser draws no text. Each letter is set on a
gentle arch with a little tilt of its own and painted in layers: a soft shadow, a deep plum
outline, a cream rim, a plum gradient body and a white gloss over its upper half. A glossy
plum with a leaf sits on top.

    apt-get install python3-fonttools fonts-comfortaa
    /usr/bin/python3 tools/art/make_title.py > assets/StartScene/title.svg
"""
import math

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
WORD = "Plumvale"
WIDTH, HEIGHT = 760, 470
SCALE = 0.150          # pixels per font unit
TRACKING = 18          # font units between letters
BASELINE = 400
ARCH = 34              # how much higher the middle of the word sits than its ends
TILTS = [-6, 3, -2, 4, -3, 2, -4, 5]
HOPS = [0, -6, 5, -4, 6, -3, 4, -2]


def letters():
    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    names = [cmap[ord(c)] for c in WORD]
    advances = [font["hmtx"][n][0] for n in names]
    total = (sum(advances) + TRACKING * (len(names) - 1)) * SCALE
    x = (WIDTH - total) / 2
    out = []
    for k, (name, adv) in enumerate(zip(names, advances)):
        w = adv * SCALE
        cx = x + w / 2
        u = (cx - WIDTH / 2) / (total / 2)            # -1 .. 1 across the word
        lift = ARCH * (1 - u * u)
        tilt = math.radians(TILTS[k] + u * 6)          # the arch leans the ends outwards
        by = BASELINE - lift + HOPS[k]
        c, s = math.cos(tilt), math.sin(tilt)
        # Font units (y up) around the letter's centre bottom, to the picture (y down), tilted.
        ox = -adv / 2
        a, b = SCALE * c, SCALE * s
        cc, d = SCALE * s, -SCALE * c
        e = cx + a * ox
        f = by + b * ox
        pen = SVGPathPen(glyphs)
        glyphs[name].draw(TransformPen(pen, (a, b, cc, d, e, f)))
        out.append(pen.getCommands())
        x += w + TRACKING * SCALE
    return out


def plum(cx, cy, r):
    return f"""
  <g>
    <ellipse cx="{cx + 6}" cy="{cy + r * 0.95}" rx="{r * 0.9}" ry="{r * 0.16}" fill="#5a1f3d" fill-opacity="0.25"/>
    <path d="M{cx} {cy - r * 0.78} C {cx + r * 0.55} {cy - r * 1.1} {cx + r * 1.12} {cy - r * 0.55} {cx + r * 1.0} {cy + r * 0.12}
             C {cx + r * 0.92} {cy + r * 0.72} {cx + r * 0.45} {cy + r * 0.98} {cx} {cy + r * 0.98}
             C {cx - r * 0.45} {cy + r * 0.98} {cx - r * 0.92} {cy + r * 0.72} {cx - r * 1.0} {cy + r * 0.12}
             C {cx - r * 1.12} {cy - r * 0.55} {cx - r * 0.55} {cy - r * 1.1} {cx} {cy - r * 0.78} Z"
          fill="url(#plumBody)" stroke="#4a1248" stroke-width="7" stroke-linejoin="round"/>
    <path d="M{cx + r * 0.05} {cy - r * 0.7} C {cx + r * 0.32} {cy - r * 0.2} {cx + r * 0.3} {cy + r * 0.4} {cx + r * 0.12} {cy + r * 0.85}"
          fill="none" stroke="#5b1a5a" stroke-opacity="0.55" stroke-width="6" stroke-linecap="round"/>
    <ellipse cx="{cx - r * 0.45}" cy="{cy - r * 0.3}" rx="{r * 0.22}" ry="{r * 0.34}" fill="#ffffff" fill-opacity="0.75"
             transform="rotate(28 {cx - r * 0.45} {cy - r * 0.3})"/>
    <circle cx="{cx - r * 0.2}" cy="{cy - r * 0.62}" r="{r * 0.07}" fill="#ffffff" fill-opacity="0.8"/>
    <path d="M{cx} {cy - r * 0.74} C {cx - 2} {cy - r * 1.05} {cx + 6} {cy - r * 1.25} {cx + 14} {cy - r * 1.38}"
          fill="none" stroke="#6b3b22" stroke-width="9" stroke-linecap="round"/>
    <path d="M{cx + 10} {cy - r * 1.26} C {cx + r * 0.55} {cy - r * 1.75} {cx + r * 1.25} {cy - r * 1.55} {cx + r * 1.45} {cy - r * 1.22}
             C {cx + r * 1.0} {cy - r * 0.92} {cx + r * 0.4} {cy - r * 0.95} {cx + 10} {cy - r * 1.26} Z"
          fill="url(#leaf)" stroke="#2d6a2a" stroke-width="5" stroke-linejoin="round"/>
    <path d="M{cx + 16} {cy - r * 1.25} C {cx + r * 0.6} {cy - r * 1.38} {cx + r * 1.0} {cy - r * 1.32} {cx + r * 1.35} {cy - r * 1.23}"
          fill="none" stroke="#2d6a2a" stroke-opacity="0.6" stroke-width="3" stroke-linecap="round"/>
  </g>"""


def sparkle(x, y, r, opacity=0.95):
    q = r * 0.28
    return (f'  <path d="M{x} {y - r} Q{x + q} {y - q} {x + r} {y} Q{x + q} {y + q} {x} {y + r} '
            f'Q{x - q} {y + q} {x - r} {y} Q{x - q} {y - q} {x} {y - r} Z" fill="#fffbe8" fill-opacity="{opacity}"/>\n')


def main():
    paths = letters()
    print(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">')
    print("""  <defs>
    <linearGradient id="body" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#ff9fd6"/>
      <stop offset="45%" stop-color="#e0529f"/>
      <stop offset="100%" stop-color="#8f2477"/>
    </linearGradient>
    <linearGradient id="gloss" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#ffffff" stop-opacity="0.85"/>
      <stop offset="42%" stop-color="#ffffff" stop-opacity="0.25"/>
      <stop offset="48%" stop-color="#ffffff" stop-opacity="0"/>
      <stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>
    </linearGradient>
    <radialGradient id="plumBody" cx="35%" cy="30%" r="75%">
      <stop offset="0%" stop-color="#e58ee0"/>
      <stop offset="45%" stop-color="#a63d9c"/>
      <stop offset="100%" stop-color="#5e1a5e"/>
    </radialGradient>
    <linearGradient id="leaf" x1="0%" y1="0%" x2="100%" y2="100%">
      <stop offset="0%" stop-color="#a9e67a"/>
      <stop offset="100%" stop-color="#4aa347"/>
    </linearGradient>
  </defs>""")
    print(plum(WIDTH / 2 + 8, 168, 78))
    for d in paths:
        print(f'  <path d="{d}" transform="translate(0 10)" fill="#5a1f3d" fill-opacity="0.35" stroke="#5a1f3d" '
              f'stroke-opacity="0.35" stroke-width="30" stroke-linejoin="round"/>')
    for d in paths:
        print(f'  <path d="{d}" fill="#5b1a48" stroke="#5b1a48" stroke-width="26" stroke-linejoin="round"/>')
    for d in paths:
        print(f'  <path d="{d}" fill="#fff2dc" stroke="#fff2dc" stroke-width="11" stroke-linejoin="round"/>')
    for d in paths:
        print(f'  <path d="{d}" fill="url(#body)"/>')
        print(f'  <path d="{d}" fill="url(#gloss)"/>')
    print(sparkle(96, 236, 20) + sparkle(676, 222, 16) + sparkle(640, 120, 11, 0.8) + sparkle(130, 140, 9, 0.8), end="")
    print("</svg>")


main()
