"""artlib.py: small helpers for writing the game's SVG art: colours, sampled outlines, paths and
gradients that the game's SVG rasteriser reads (gradient coordinates in percentages, no filters,
masks, clip paths, <use> or text). make_art.py draws the pictures with them; compose.py pastes
them into contact sheets and test boards.
"""

import math
import os

# The game's assets folder, where every picture lies at its resource path plus ".svg".
ASSETS = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

# --- colours -------------------------------------------------------------------------------------


def rgb(hexs):
    hexs = hexs.lstrip("#")
    return tuple(int(hexs[i : i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """Blend colour a towards colour b by t (0 gives a, 1 gives b)."""
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# --- numbers and points --------------------------------------------------------------------------


def f(v):
    """A short number for an attribute."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pathd(points, closed=True):
    out = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return out + (" Z" if closed else "")


def arc_points(cx, cy, r, a0, a1, step_deg=4.0):
    """Points on a circle from angle a0 to a1 (degrees, y down, 0 along +x), both ends included."""
    n = max(2, int(abs(a1 - a0) / step_deg) + 1)
    return [
        (cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / (n - 1))), cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / (n - 1))))
        for k in range(n)
    ]


def circle_poly(cx, cy, r, n=96):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n)]


def rounded_poly(vertices, radius, steps=8):
    """A polygon with each corner replaced by a circular-ish fillet (a quadratic through the vertex).
    radius is the cut length along each edge; a list gives one per vertex."""
    n = len(vertices)
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    out = []
    for i in range(n):
        p0, p1, p2 = vertices[i - 1], vertices[i], vertices[(i + 1) % n]
        r = radii[i]
        d0 = math.dist(p0, p1)
        d2 = math.dist(p2, p1)
        r = min(r, d0 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * r / d0, p1[1] + (p0[1] - p1[1]) * r / d0)
        b = (p1[0] + (p2[0] - p1[0]) * r / d2, p1[1] + (p2[1] - p1[1]) * r / d2)
        for k in range(steps + 1):
            t = k / steps
            x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0]
            y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]
            out.append((x, y))
    return out


def rounded_rect_poly(x, y, w, h, r, steps=8):
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        pts += arc_points(cx, cy, r, a0, a0 + 90, 90 / steps)
    return pts


def star_vertices(cx, cy, outer, inner, points, rot=-90):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(rot + 180.0 * k / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def transform(points, sx=1, sy=None, dx=0, dy=0, cx=50, cy=50, rot=0):
    """Scale about (cx, cy), rotate (degrees) about it, then move by (dx, dy)."""
    sy = sx if sy is None else sy
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for x, y in points:
        x, y = (x - cx) * sx, (y - cy) * sy
        x, y = x * c - y * s, x * s + y * c
        out.append((x + cx + dx, y + cy + dy))
    return out


def chords(poly, p0, direction, inset):
    """The segments of the line through p0 along direction that lie inside poly, each shortened by
    inset at both ends; returned as (start, end) point pairs, longest first."""
    dx, dy = direction
    ln = math.hypot(dx, dy)
    dx, dy = dx / ln, dy / ln
    ts = []
    n = len(poly)
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        den = dx * ey - dy * ex
        if abs(den) < 1e-9:
            continue
        t = ((ax - p0[0]) * ey - (ay - p0[1]) * ex) / den
        u = ((ax - p0[0]) * dy - (ay - p0[1]) * dx) / den
        if 0 <= u < 1:
            ts.append(t)
    ts.sort()
    # A line through a vertex meets both edges there; count it once.
    dedup = []
    for t in ts:
        if not dedup or t - dedup[-1] > 1e-6:
            dedup.append(t)
    ts = dedup
    segs = []
    for k in range(0, len(ts) - 1, 2):
        a, b = ts[k] + inset, ts[k + 1] - inset
        if b > a:
            segs.append(((p0[0] + dx * a, p0[1] + dy * a), (p0[0] + dx * b, p0[1] + dy * b)))
    segs.sort(key=lambda s: -math.dist(s[0], s[1]))
    return segs


def chord_through(poly, p0, direction, inset):
    """The inside segment of the line that contains p0, or the longest one."""
    segs = chords(poly, p0, direction, inset)
    for s in segs:
        lo = min(s[0][0], s[1][0]) - 1e-6, min(s[0][1], s[1][1]) - 1e-6
        hi = max(s[0][0], s[1][0]) + 1e-6, max(s[0][1], s[1][1]) + 1e-6
        if lo[0] <= p0[0] <= hi[0] and lo[1] <= p0[1] <= hi[1]:
            return s
    return segs[0] if segs else None


# --- decorations ---------------------------------------------------------------------------------


def sparkle(svg, x, y, r, col="#ffffff", op=1.0):
    """A four-pointed glint (eight points, the short ones between) of radius r at (x, y)."""
    pts = []
    for k in range(8):
        a = math.radians(-90 + 45 * k)
        rr = r if k % 2 == 0 else r * 0.22
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    svg.add(path(pts, fill=col, fill_opacity=op))


def green_candy(svg, mark, width, **line):
    """A round green candy (100 x 100) with a white mark drawn on it over its own shade."""
    svg.add(circle(50, 54, 44, fill="#1e6a2c"))
    svg.add(circle(50, 50, 44, fill="#1e6a2c"))
    body = svg.radial([(0, "#b9f28a"), (55, "#41b449"), (100, "#2a8a3a")], cx="38%", cy="30%", r="75%")
    svg.add(circle(50, 50, 39, fill=body))
    g = svg.linear([(0, "#ffffff", 0.6), (100, "#ffffff", 0.05)])
    svg.add(ellipse(50, 30, 25, 12, fill=g))
    svg.add(rawpath(mark, fill="none", stroke="#1e6a2c", stroke_opacity=0.45, stroke_width=width + 2, stroke_linecap="round", **line, transform="translate(0 3)"))
    svg.add(rawpath(mark, fill="none", stroke="#ffffff", stroke_width=width, stroke_linecap="round", **line))


def save_asset(rel, svg):
    """Writes a picture to assets/ at its resource path."""
    full = os.path.join(ASSETS, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(svg.text())


# --- documents -----------------------------------------------------------------------------------


class Svg:
    """One picture being written: a defs list and a body list, with ids unique inside the file."""

    def __init__(self, w=100, h=100):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def gid(self, stem):
        self.n += 1
        return "%s%d" % (stem, self.n)

    def add(self, s):
        self.body.append(s)
        return self

    def radial(self, stops, cx="35%", cy="30%", r="75%", extra=""):
        i = self.gid("r")
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (i, cx, cy, r, extra, _stops(stops))
        )
        return "url(#%s)" % i

    def linear(self, stops, x1="0%", y1="0%", x2="0%", y2="100%", extra=""):
        i = self.gid("l")
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (i, x1, y1, x2, y2, extra, _stops(stops))
        )
        return "url(#%s)" % i

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %s %s" width="%s" height="%s">' % (self.w, self.h, self.w, self.h)
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts += self.body
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else None
        out.append(
            '<stop offset="%s%%" stop-color="%s"%s/>' % (f(off), col, "" if op is None else ' stop-opacity="%s"' % f(op))
        )
    return "".join(out)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, float) else v))
    return " ".join(out)


def path(points, closed=True, **kw):
    return '<path d="%s" %s/>' % (pathd(points, closed), attrs(**kw))


def rawpath(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def line(p, q, **kw):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (f(p[0]), f(p[1]), f(q[0]), f(q[1]), attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(rx), attrs(**kw))


def group(items, transform=None, **kw):
    t = ' transform="%s"' % transform if transform else ""
    a = attrs(**kw)
    return "<g%s%s>%s</g>" % (t, (" " + a) if a else "", "".join(items))
