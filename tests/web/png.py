"""Reads a PNG picture (8-bit grey, RGB or RGBA, not interlaced: what the browser's screenshots
and `plumvale shot` write) into rows of pixels, and compares pictures coarsely. Plain Python 3."""

import struct
import zlib


class Picture:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        row, at = self.rows[y], x * self.channels
        if self.channels < 3:
            return (row[at],) * 3
        return tuple(row[at:at + 3])

    def grid(self, box, columns, lines):
        """Mean colours of a grid of columns x lines cells over box (x, y, w, h), sampled."""
        x0, y0, w, h = box
        cells = []
        for gy in range(lines):
            for gx in range(columns):
                total, count = [0, 0, 0], 0
                for sy in range(4):
                    for sx in range(4):
                        x = int(x0 + (gx + (sx + 0.5) / 4) * w / columns)
                        y = int(y0 + (gy + (sy + 0.5) / 4) * h / lines)
                        if 0 <= x < self.width and 0 <= y < self.height:
                            p = self.pixel(x, y)
                            total = [t + c for t, c in zip(total, p)]
                            count += 1
                cells.append(tuple(t / max(1, count) for t in total))
        return cells


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG picture")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(path + ": only 8-bit, non-interlaced grey, RGB and RGBA pictures are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return Picture(width, height, channels, rows)


def difference(a, b):
    """Mean absolute difference of two grids of colours, 0 to 255."""
    total = sum(abs(x - y) for ca, cb in zip(a, b) for x, y in zip(ca, cb))
    return total / (3 * len(a))
