#!/usr/bin/python3
"""Draws the loading picture, assets/Loading/loading_0.svg: a golden chocolate-chip cookie with an
uneven rim, chips scattered unevenly so its slow turn reads, and a ring of sugar dots that grow
and brighten around it like a spinner.

    /usr/bin/python3 tools/art/make_loading.py > assets/Loading/loading_0.svg
"""
import math
import random

random.seed(7)
rim = []
for k in range(36):
    a = 2 * math.pi * k / 36
    r = 80 + (4 if k % 2 else 0) + random.uniform(-1.5, 1.5)
    rim.append((100 + r * math.cos(a), 100 + r * math.sin(a)))
d = f"M{rim[0][0]:.1f} {rim[0][1]:.1f}"
for k in range(36):
    p, q = rim[k], rim[(k + 1) % 36]
    d += f" Q{p[0]:.1f} {p[1]:.1f} {(p[0] + q[0]) / 2:.1f} {(p[1] + q[1]) / 2:.1f}"
d += " Z"
chips = [(66, 70, 15, 20), (124, 58, 13, -30), (142, 106, 16, 60), (98, 108, 14, 10), (60, 124, 13, -50),
         (110, 148, 15, 35), (148, 146, 9, 0)]
out = ['<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">',
       '  <defs>',
       '    <radialGradient id="dough" cx="38%" cy="32%" r="75%">',
       '      <stop offset="0%" stop-color="#ffe3a8"/>',
       '      <stop offset="60%" stop-color="#e9a85a"/>',
       '      <stop offset="100%" stop-color="#b8712e"/>',
       '    </radialGradient>',
       '  </defs>']
for k in range(12):
    a = 2 * math.pi * k / 12
    out.append(f'  <circle cx="{100 + 96 * math.cos(a):.1f}" cy="{100 + 96 * math.sin(a):.1f}" r="{2 + 2.2 * k / 11:.1f}" '
               f'fill="#fff3d6" fill-opacity="{0.25 + 0.7 * k / 11:.2f}"/>')
out.append(f'  <path d="{d}" fill="#7a4320" stroke="#7a4320" stroke-width="10" stroke-linejoin="round"/>')
out.append(f'  <path d="{d}" fill="url(#dough)"/>')
for x, y, r, t in chips:
    out.append(f'  <ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.75:.1f}" fill="#4a2414" transform="rotate({t} {x} {y})"/>')
    out.append(f'  <ellipse cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" rx="{r * 0.35:.1f}" ry="{r * 0.2:.1f}" '
               f'fill="#ffffff" fill-opacity="0.35" transform="rotate({t} {x} {y})"/>')
out.append('  <ellipse cx="70" cy="52" rx="20" ry="9" fill="#ffffff" fill-opacity="0.45" transform="rotate(-30 70 52)"/>')
out.append('</svg>')
print("\n".join(out))
