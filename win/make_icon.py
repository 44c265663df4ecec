#!/usr/bin/env python3
"""Draws the program's icon (a mast sending waves over a log sheet) and writes
it as a Windows .ico of 16, 24, 32, 48 and 256 pixels, each a PNG image, and,
with --png DIR, as PNG files of the usual sizes.

    make_icon.py OUT.ico [--png DIR]
"""
import math
import struct
import sys
import zlib

BACKGROUND = (31, 78, 121)
SHEET = (245, 245, 240)
LINES = (150, 160, 175)
MAST = (40, 40, 48)
WAVES = (240, 160, 30)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def on_segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2


def colour_at(x, y):
    """The colour at (x, y) in the unit square, or None outside the icon."""
    if not inside_rounded(x, y, 0.02, 0.02, 0.98, 0.98, 0.18):
        return None
    colour = BACKGROUND
    if inside_rounded(x, y, 0.14, 0.40, 0.66, 0.90, 0.04):  # the log sheet
        colour = SHEET
        for row in range(4):
            if abs(y - (0.52 + row * 0.1)) < 0.018 and 0.2 < x < 0.6:
                colour = LINES
    # the mast: two legs and a top
    if on_segment(x, y, 0.72, 0.22, 0.62, 0.88, 0.05) or on_segment(x, y, 0.72, 0.22, 0.82, 0.88, 0.05):
        colour = MAST
    if (x - 0.72) ** 2 + (y - 0.22) ** 2 <= 0.05 ** 2:
        colour = WAVES
    # the waves going out from its top
    distance = math.hypot(x - 0.72, y - 0.22)
    angle = math.atan2(y - 0.22, x - 0.72)
    for radius in (0.11, 0.18):
        if abs(distance - radius) < 0.025 and (abs(angle) < 0.7 or abs(angle - math.pi) < 0.7 or abs(angle + math.pi) < 0.7):
            colour = WAVES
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


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in image(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    sizes = [16, 24, 32, 48, 256]
    images = [png(s) for s in sizes]
    offset = 6 + 16 * len(sizes)
    header = struct.pack("<HHH", 0, 1, len(sizes))
    entries = b""
    for s, data in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(images))
    if "--png" in sys.argv:
        folder = sys.argv[sys.argv.index("--png") + 1]
        for s in (16, 32, 48, 64, 128, 256):
            with open(f"{folder}/torvane-{s}.png", "wb") as f:
                f.write(png(s))


if __name__ == "__main__":
    main()
