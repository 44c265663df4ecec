#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
"""Draws the program's icon: a mast sending waves over a log sheet. The
drawing is one list of shapes, written as an SVG, rendered into PNGs of the
usual sizes and into a Windows .ico (16, 24, 32, 48 and 256 pixels, each a
PNG image).

    make_icon.py [--ico OUT.ico] [--png DIR] [--svg OUT.svg]

--png writes DIR/torvane-N.png for N in 16, 22, 24, 32, 48, 64, 128, 256.
"""
import functools
import math
import struct
import sys
import zlib

BACKGROUND = (31, 78, 121)
SHEET = (245, 245, 240)
LINES = (150, 160, 175)
MAST = (40, 40, 48)
WAVES = (240, 160, 30)

PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 256)

# The shapes in the unit square, later ones over earlier ones; the first is
# the icon's outline, outside which nothing is drawn.
MAST_TOP = (0.72, 0.22)
SHAPES = (
    [("rounded", BACKGROUND, (0.02, 0.02, 0.98, 0.98, 0.18)),
     ("rounded", SHEET, (0.14, 0.40, 0.66, 0.90, 0.04))]
    + [("rect", LINES, (0.2, 0.52 + row * 0.1 - 0.018, 0.6, 0.52 + row * 0.1 + 0.018)) for row in range(4)]
    + [("segment", MAST, (*MAST_TOP, 0.62, 0.88, 0.05)),  # the mast: two legs and a top
       ("segment", MAST, (*MAST_TOP, 0.82, 0.88, 0.05)),
       ("circle", WAVES, (*MAST_TOP, 0.05))]
    # the waves going out from its top, to the right and to the left
    + [("arc", WAVES, (*MAST_TOP, radius, middle, 0.7, 0.05)) for radius in (0.11, 0.18) for middle in (0.0, math.pi)]
)


def inside(kind, p, x, y):
    if kind == "rounded":
        x0, y0, x1, y1, r = p
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "rect":
        x0, y0, x1, y1 = p
        return x0 < x < x1 and y0 < y < y1
    if kind == "segment":  # a line with round ends
        ax, ay, bx, by, width = p
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
    if kind == "circle":
        cx, cy, r = p
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "arc":  # a band of `width` around the circle, `half` radians either side of `middle`
        cx, cy, r, middle, half, width = p
        turn = (math.atan2(y - cy, x - cx) - middle + math.pi) % (2 * math.pi) - math.pi
        return abs(math.hypot(x - cx, y - cy) - r) < width / 2 and abs(turn) < half
    raise ValueError(kind)


def colour_at(x, y):
    """The colour at (x, y) in the unit square, or None outside the icon."""
    colour = None
    for n, (kind, shape_colour, p) in enumerate(SHAPES):
        if inside(kind, p, x, y):
            colour = shape_colour
        elif n == 0:
            return None
    return colour


def image(size):
    """RGBA rows of the icon at `size` pixels, 4x4 samples a pixel."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(4):
                for sx in range(4):
                    c = colour_at((px + (sx + 0.5) / 4) / size, (py + (sy + 0.5) / 4) / size)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            row += bytes((r // a, g // a, b // a, a * 255 // 16)) if a else bytes(4)
        rows.append(bytes(row))
    return rows


@functools.cache
def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in image(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico():
    images = [png(s) for s in ICO_SIZES]
    offset = 6 + 16 * len(ICO_SIZES)
    entries = b""
    for s, data in zip(ICO_SIZES, images):
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(ICO_SIZES)) + entries + b"".join(images)


def svg():
    def n(value):  # a coordinate of the 256-unit drawing
        return f"{value * 256:.2f}".rstrip("0").rstrip(".")

    def fill(colour):
        return "#%02x%02x%02x" % colour

    body = []
    for kind, colour, p in SHAPES:
        if kind in ("rounded", "rect"):
            x0, y0, x1, y1 = p[:4]
            r = f' rx="{n(p[4])}"' if kind == "rounded" else ""
            body.append(f'<rect x="{n(x0)}" y="{n(y0)}" width="{n(x1 - x0)}" height="{n(y1 - y0)}"{r} '
                        f'fill="{fill(colour)}"/>')
        elif kind == "segment":
            ax, ay, bx, by, width = p
            body.append(f'<line x1="{n(ax)}" y1="{n(ay)}" x2="{n(bx)}" y2="{n(by)}" stroke="{fill(colour)}" '
                        f'stroke-width="{n(width)}" stroke-linecap="round"/>')
        elif kind == "circle":
            cx, cy, r = p
            body.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="{fill(colour)}"/>')
        elif kind == "arc":
            cx, cy, r, middle, half, width = p
            start = (cx + r * math.cos(middle - half), cy + r * math.sin(middle - half))
            end = (cx + r * math.cos(middle + half), cy + r * math.sin(middle + half))
            body.append(f'<path d="M{n(start[0])} {n(start[1])}A{n(r)} {n(r)} 0 0 1 {n(end[0])} {n(end[1])}" '
                        f'fill="none" stroke="{fill(colour)}" stroke-width="{n(width)}"/>')
    kind, _, (x0, y0, x1, y1, r) = SHAPES[0]
    outline = f'<rect x="{n(x0)}" y="{n(y0)}" width="{n(x1 - x0)}" height="{n(y1 - y0)}" rx="{n(r)}"/>'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            f'<clipPath id="outline">{outline}</clipPath>\n'
            '<g clip-path="url(#outline)">\n' + "\n".join(body) + "\n</g>\n</svg>\n")


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2 or any(a not in ("--ico", "--png", "--svg") for a in args[::2]):
        sys.exit(__doc__)
    for option, target in zip(args[::2], args[1::2]):
        if option == "--ico":
            with open(target, "wb") as f:
                f.write(ico())
        elif option == "--png":
            for s in PNG_SIZES:
                with open(f"{target}/torvane-{s}.png", "wb") as f:
                    f.write(png(s))
        else:
            with open(target, "w", encoding="utf-8") as f:
                f.write(svg())


if __name__ == "__main__":
    main()
